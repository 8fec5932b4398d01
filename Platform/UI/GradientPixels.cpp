#include "Platform/UI/GradientPixels.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/UI/ShapeStyle.h"

namespace platform::ui {

namespace {

constexpr int kSteps = 1024;
// Device pixels around the bounds that a stroke's width, an antialiased edge or a glyph's overhang
// may still paint with the brush.
constexpr int kReach = 64;
// More pixels than this and the painter's own gradient paints it.
constexpr qint64 kMostPixels = 16 << 20;

using Table = std::array<QRgb, kSteps>;

// The gradient's colours at `kSteps` even steps from 0 to 1, premultiplied, stops clamped to the
// ends as a padded gradient spreads them.
Table tableOf(std::vector<GradientStop> stops, double opacity, bool& opaque) {
  std::stable_sort(stops.begin(), stops.end(), [](auto& a, auto& b) { return a.location < b.location; });
  Table t{};
  opaque = true;
  if (stops.empty()) stops.push_back({Color::clear(), 0});
  // Each stop's colour premultiplied, as the painter blends between its stops; worked out once.
  std::vector<std::array<double, 4>> colours;
  colours.reserve(stops.size());
  for (const GradientStop& s : stops) {
    const QColor q = s.color.opacity(opacity).toQColor();
    const double a = q.alphaF();
    colours.push_back({q.redF() * a, q.greenF() * a, q.blueF() * a, a});
  }
  size_t next = 0;
  for (int i = 0; i < kSteps; ++i) {
    const double at = double(i) / (kSteps - 1);
    while (next < stops.size() && stops[next].location <= at) ++next;
    std::array<double, 4> c;
    if (next == 0) c = colours.front();
    else if (next == stops.size()) c = colours.back();
    else {
      const GradientStop &a = stops[next - 1], &b = stops[next];
      const double span = b.location - a.location, f = span > 0 ? (at - a.location) / span : 1;
      const auto &ca = colours[next - 1], &cb = colours[next];
      for (int k = 0; k < 4; ++k) c[k] = ca[k] + (cb[k] - ca[k]) * f;
    }
    // Rounded half away from zero, as lround does, for these values that are never negative.
    const auto byte = [](double v) { return int(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    const int alpha = byte(c[3]);
    opaque = opaque && alpha == 255;
    t[size_t(i)] = qRgba(std::min(byte(c[0]), alpha), std::min(byte(c[1]), alpha), std::min(byte(c[2]), alpha), alpha);
  }
  return t;
}

// The device pixels the brush may paint: the bounds and their reach, within the painter's clip.
QRect reachedPixels(const QPainter& painter, const QTransform& toDevice, const Rect& bounds) {
  QRect area = toDevice.mapRect(QRectF(bounds.x, bounds.y, bounds.width, bounds.height)).toAlignedRect();
  area.adjust(-kReach, -kReach, kReach, kReach);
  if (painter.hasClipping()) area &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
  if (const QPaintDevice* device = painter.device())
    area &= QRect(0, 0, int(std::ceil(device->width() * device->devicePixelRatio())),
                  int(std::ceil(device->height() * device->devicePixelRatio())));
  return area;
}

// Paints, for each device pixel of the brush's area, the table's colour at `at(centre)`, then
// hands the picture over as a brush laid back on those very pixels.
template <class At>
std::optional<QBrush> laid(const QPainter& painter, const Rect& bounds, const Table& table, bool opaque, At&& at) {
  const QTransform toDevice = painter.combinedTransform();
  if (!toDevice.isAffine() || !toDevice.isInvertible()) return std::nullopt;
  const QRect area = reachedPixels(painter, toDevice, bounds);
  if (area.isEmpty()) return QBrush(Qt::NoBrush);
  if (qint64(area.width()) * area.height() > kMostPixels) return std::nullopt;
  const QTransform toLogical = toDevice.inverted();
  QImage pixels(area.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < area.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    const double dy = area.y() + y + 0.5;
    for (int x = 0; x < area.width(); ++x) {
      // From the pixel's own place, never stepped from its neighbour.
      const double dx = area.x() + x + 0.5;
      const double t = at(toLogical.m11() * dx + toLogical.m21() * dy + toLogical.dx(),
                          toLogical.m12() * dx + toLogical.m22() * dy + toLogical.dy());
      const int step = std::isfinite(t) ? int(std::clamp(t, 0.0, 1.0) * (kSteps - 1) + 0.5) : 0;
      row[x] = table[size_t(step)];
    }
  }
  QBrush brush(pixels);
  brush.setTransform(QTransform::fromTranslate(area.x(), area.y()) * toLogical);
  return brush;
}

}  // namespace

std::optional<QBrush> devicePixelGradient(const QPainter& painter, const Rect& bounds, const LinearGradient& gradient,
                                          double opacity) {
  bool opaque = false;
  const Table table = tableOf(gradient.gradient.stops, opacity, opaque);
  const Point s = gradient.startPoint.in(bounds), e = gradient.endPoint.in(bounds);
  const double ax = e.x - s.x, ay = e.y - s.y, length2 = ax * ax + ay * ay;
  // As the painter's own: a gradient of no length shows its first colour.
  return laid(painter, bounds, table, opaque, [&](double x, double y) {
    return length2 > 0 ? ((x - s.x) * ax + (y - s.y) * ay) / length2 : 0.0;
  });
}

std::optional<QBrush> devicePixelGradient(const QPainter& painter, const Rect& bounds, const RadialGradient& gradient,
                                          double opacity) {
  bool opaque = false;
  const double outer = std::max(gradient.endRadius, 0.001), inner = gradient.startRadius;
  const Table table = tableOf(gradient.gradient.stops, opacity, opaque);
  const Point c = gradient.center.in(bounds);
  // The stops lie on the band from the start radius to the end radius.
  const double band = outer - inner;
  return laid(painter, bounds, table, opaque, [&](double x, double y) {
    const double r = std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y));
    return band > 0 ? (r - inner) / band : (r < outer ? 0.0 : 1.0);
  });
}

}  // namespace platform::ui
