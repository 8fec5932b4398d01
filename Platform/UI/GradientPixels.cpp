#include "Platform/UI/GradientPixels.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

#include "Platform/UI/KeptByKey.h"
#include "Platform/UI/ShapeStyle.h"
#include "Platform/UI/ThreadCache.h"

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
  // A design paints the same gradients over and over (a starfield's glows, each panel's fill): the
  // tables made last are kept, more than a design paints in one frame.
  struct KeptTable {
    Table table;
    bool opaque;
  };
  thread_local ThreadCache<KeptByKey<std::string, KeptTable, 512>> kept;
  std::string key(stops.size() * 5 * sizeof(double), '\0');
  for (size_t i = 0; i < stops.size(); ++i) {
    const double values[5] = {stops[i].location, colours[i][0], colours[i][1], colours[i][2], colours[i][3]};
    std::memcpy(key.data() + i * sizeof(values), values, sizeof(values));
  }
  if (const KeptTable* found = kept->find(key)) {
    opaque = found->opaque;
    return found->table;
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
  kept->keep(std::move(key), KeptTable{t, opaque});
  return t;
}

// A linear gradient's table step at a device pixel in fixed point, 32 bits below the step: an
// integer sum of a pixel's column and row, so a row is stepped along from wherever it starts and
// each pixel still gets the step it would get alone.
struct FixedSteps {
  static constexpr int kFraction = 32;
  std::int64_t across = 0, down = 0, origin = 0;  // a column's, a row's, and pixel (0, 0)'s

  // Made where every pixel's value keeps well inside 64 bits.
  static std::optional<FixedSteps> of(double a, double b, double c, const QRect& area) {
    const double unit = double(kSteps - 1) * double(std::int64_t(1) << kFraction);
    const double across = a * unit, down = b * unit, origin = ((a + b) * 0.5 + c) * unit + 0.5 * double(std::int64_t(1) << kFraction);
    const double most = double(std::int64_t(1) << 46);
    const auto small = [&](double v, double limit) { return std::isfinite(v) && std::abs(v) < limit; };
    const int farthest = std::max({std::abs(area.left()), std::abs(area.right()), std::abs(area.top()), std::abs(area.bottom())});
    if (!small(across, most) || !small(down, most) || !small(origin, most * 16) || farthest >= (1 << 15)) return std::nullopt;
    return FixedSteps{std::llround(across), std::llround(down), std::llround(origin)};
  }

  static int stepOf(std::int64_t v) { return int(std::clamp<std::int64_t>(v >> kFraction, 0, kSteps - 1)); }

  // Columns `left` to `right` of row `y`, `row` indexed by column: stepped along, exactly.
  void fill(QRgb* row, int left, int right, int y, const Table& table) const {
    std::int64_t value = origin + down * y + across * left;
    for (int x = left; x <= right; ++x, value += across) row[x] = table[size_t(stepOf(value))];
  }
};

// The device pixels the brush may paint: where it is known to paint (`within`) and an antialiased
// edge's pixels around it, else the bounds and their reach, within the painter's clip.
QRect reachedPixels(const QPainter& painter, const QTransform& toDevice, const Rect& bounds, const std::optional<Rect>& within) {
  const Rect& r = within ? *within : bounds;
  const int reach = within ? 2 : kReach;
  QRect area = toDevice.mapRect(QRectF(r.x, r.y, r.width, r.height)).toAlignedRect();
  area.adjust(-reach, -reach, reach, reach);
  if (painter.hasClipping()) area &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
  if (const QPaintDevice* device = painter.device())
    area &= QRect(0, 0, int(std::ceil(device->width() * device->devicePixelRatio())),
                  int(std::ceil(device->height() * device->devicePixelRatio())));
  return area;
}

// Pictures laid lately, each with what made it: a window painted whole again (a design built
// anew, the paint check's whole repaint) lays the same gradients on the same pixels (a card's
// fill, a tile's wash), and a radial one costs a square root a pixel. Only those of a few thousand
// pixels or more are kept, a few window's worth.
constexpr qint64 kLeastKeptPixels = 1 << 12;
constexpr qint64 kMostKeptPixels = 4 << 20;
constexpr std::size_t kMostKept = 64;
// Where the table begins in what made a picture: after its area, its opacity and its place, which
// tell two pictures of one gradient apart at their first values.
constexpr std::size_t kPlaceValues = 5;

struct KeptGradient {
  std::vector<double> made;  // the pixels' area, the gradient's place and its table, as doubles
  QImage pixels;
  QRect area;
  std::vector<double> place;
};

std::vector<double> madeOf(const Table& table, const QRect& area, bool opaque, const std::vector<double>& place) {
  std::vector<double> made;
  made.reserve(kPlaceValues + place.size() + table.size());
  for (int v : {area.x(), area.y(), area.width(), area.height(), int(opaque)}) made.push_back(v);
  made.insert(made.end(), place.begin(), place.end());
  for (QRgb c : table) made.push_back(double(c));
  return made;
}

std::deque<KeptGradient>& keptGradients() {
  thread_local ThreadCache<std::deque<KeptGradient>> kept;
  return *kept;
}

// The picture made as `made` says, the latest first; null when none is kept.
const QImage* keptGradient(const std::vector<double>& made) {
  auto& kept = keptGradients();
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->made.size() != made.size() || std::memcmp(it->made.data(), made.data(), made.size() * sizeof(double)) != 0) continue;
    if (it != kept.begin()) {
      KeptGradient hit = std::move(*it);
      kept.erase(it);
      kept.push_front(std::move(hit));
    }
    return &kept.front().pixels;
  }
  return nullptr;
}

// A kept picture of the same gradient laid over all of `area` (a small part of the window painted
// again after the whole): its pixels there are the very ones `area` would be given.
const KeptGradient* keptAround(const Table& table, bool opaque, const std::vector<double>& place, const QRect& area) {
  for (const KeptGradient& k : keptGradients()) {
    if (!k.area.contains(area) || k.place != place || (k.pixels.format() == QImage::Format_RGB32) != opaque) continue;
    const auto tableMade = k.made.begin() + std::ptrdiff_t(kPlaceValues + place.size());
    if (std::equal(table.begin(), table.end(), tableMade, [](QRgb c, double d) { return double(c) == d; })) return &k;
  }
  return nullptr;
}

void keepGradient(std::vector<double> made, const QImage& pixels, const QRect& area, std::vector<double> place) {
  auto& kept = keptGradients();
  kept.push_front({std::move(made), pixels, area, std::move(place)});
  qint64 total = 0;
  std::size_t count = 0;
  for (auto it = kept.begin(); it != kept.end(); ++it, ++count) {
    total += qint64(it->pixels.width()) * it->pixels.height();
    if (count >= kMostKept || (count > 0 && total > kMostKeptPixels)) {
      kept.erase(it, kept.end());
      break;
    }
  }
}

// Paints, for each device pixel of the brush's area, the table's colour at `at(x, y)`, the
// pixel's centre on the device, then hands the picture over as a brush laid back on those very
// pixels. `at` is handed the painter's device-to-logical transform first (`prepare`).
template <class At>
std::optional<QBrush> laid(const QPainter& painter, const Rect& bounds, const std::optional<Rect>& within, const Table& table,
                           bool opaque, At&& at) {
  const QTransform toDevice = painter.combinedTransform();
  if (!toDevice.isAffine() || !toDevice.isInvertible()) return std::nullopt;
  const QRect area = reachedPixels(painter, toDevice, bounds, within);
  if (area.isEmpty()) return QBrush(Qt::NoBrush);
  if (qint64(area.width()) * area.height() > kMostPixels) return std::nullopt;
  const QTransform toLogical = toDevice.inverted();
  at.prepare(toLogical);
  const auto brushOf = [&](const QImage& pixels, const QRect& laidOn) {
    QBrush brush(pixels);
    brush.setTransform(QTransform::fromTranslate(laidOn.x(), laidOn.y()) * toLogical);
    return brush;
  };
  std::vector<double> made;
  if (qint64(area.width()) * area.height() >= kLeastKeptPixels) {
    made = madeOf(table, area, opaque, at.place());
    if (const QImage* kept = keptGradient(made)) return brushOf(*kept, area);
  } else if (const KeptGradient* around = keptAround(table, opaque, at.place(), area)) {
    return brushOf(around->pixels, around->area);
  }
  QImage pixels(area.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  // Each pixel's colour, from its own place, never stepped from its neighbour: rounded half away
  // from zero, and a value that is not a number shows the first colour.
  auto colourAt = [&](double t) { return table[size_t(t > 0 ? (t < 1 ? int(t * (kSteps - 1) + 0.5) : kSteps - 1) : 0)]; };
  // Outside where the gradient changes every pixel shows its last colour.
  const QRect changing = at.changing(toDevice, area).intersected(area);
  if (changing != area) pixels.fill(table[kSteps - 1]);
  const std::optional<FixedSteps> steps = at.fixedSteps(changing);
  for (int y = changing.top(); y <= changing.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y - area.y()));
    const double dy = y + 0.5;
    if (at.alongRowsOnly()) {
      // The same value all along the row (the very sum each pixel would make).
      std::fill(row + (changing.left() - area.x()), row + (changing.right() + 1 - area.x()), colourAt(at(0, dy)));
      continue;
    }
    if (at.alongColumnsOnly() && y > changing.top()) {
      // The same values as the row above.
      std::copy_n(reinterpret_cast<const QRgb*>(pixels.constScanLine(y - 1 - area.y())) + (changing.left() - area.x()),
                  changing.width(), row + (changing.left() - area.x()));
      continue;
    }
    if (steps) {
      steps->fill(row - area.x(), changing.left(), changing.right(), y, table);
      continue;
    }
    for (int x = changing.left(); x <= changing.right(); ++x) row[x - area.x()] = colourAt(at(x + 0.5, dy));
  }
  if (!made.empty()) keepGradient(std::move(made), pixels, area, at.place());
  return brushOf(pixels, area);
}

// Where a device pixel lies along a linear gradient: its logical place is an affine map of the
// device's, and so is its projection on the gradient's line, worked out once for the brush.
struct AlongLine {
  Point s, e;
  double a = 0, b = 0, c = 0;
  void prepare(const QTransform& toLogical) {
    const double ax = e.x - s.x, ay = e.y - s.y, length2 = ax * ax + ay * ay;
    // As the painter's own: a gradient of no length shows its first colour.
    if (!(length2 > 0)) return;
    a = (toLogical.m11() * ax + toLogical.m12() * ay) / length2;
    b = (toLogical.m21() * ax + toLogical.m22() * ay) / length2;
    c = ((toLogical.dx() - s.x) * ax + (toLogical.dy() - s.y) * ay) / length2;
  }
  double operator()(double x, double y) const { return a * x + (b * y + c); }
  QRect changing(const QTransform&, const QRect& area) const { return area; }
  // With no step across (or along) the rows, a * x (b * y) is zero for every pixel.
  std::vector<double> place() const { return {0, a, b, c}; }
  bool alongRowsOnly() const { return a == 0; }
  bool alongColumnsOnly() const { return b == 0; }
  std::optional<FixedSteps> fixedSteps(const QRect& area) const { return FixedSteps::of(a, b, c, area); }
};

// Where a device pixel lies on a radial gradient's band from its start radius to its end radius.
struct AcrossRadius {
  Point c;
  double inner = 0, outer = 0;
  QTransform toLogical;
  double perBand = 0;  // one over the band's width, worked out once rather than divided by at each pixel
  void prepare(const QTransform& t) {
    toLogical = t;
    perBand = outer > inner ? 1 / (outer - inner) : 0;
  }
  double operator()(double dx, double dy) const {
    const double x = toLogical.m11() * dx + (toLogical.m21() * dy + toLogical.dx()) - c.x;
    const double y = toLogical.m12() * dx + (toLogical.m22() * dy + toLogical.dy()) - c.y;
    const double r = std::sqrt(x * x + y * y);
    return perBand > 0 ? (r - inner) * perBand : (r < outer ? 0.0 : 1.0);
  }
  // The device pixels around the end circle, and one more: a pixel further lies further from the
  // centre than the end radius, at the band's end.
  QRect changing(const QTransform& toDevice, const QRect&) const {
    return toDevice.mapRect(QRectF(c.x - outer, c.y - outer, 2 * outer, 2 * outer)).toAlignedRect().adjusted(-1, -1, 1, 1);
  }
  std::vector<double> place() const {
    return {1, c.x, c.y, inner, outer, toLogical.m11(), toLogical.m12(), toLogical.m21(), toLogical.m22(), toLogical.dx(), toLogical.dy()};
  }
  bool alongRowsOnly() const { return false; }
  bool alongColumnsOnly() const { return false; }
  std::optional<FixedSteps> fixedSteps(const QRect&) const { return std::nullopt; }
};

}  // namespace

std::optional<QBrush> devicePixelGradient(const QPainter& painter, const Rect& bounds, const LinearGradient& gradient,
                                          double opacity, const std::optional<Rect>& within) {
  bool opaque = false;
  const Table table = tableOf(gradient.gradient.stops, opacity, opaque);
  return laid(painter, bounds, within, table, opaque, AlongLine{.s = gradient.startPoint.in(bounds), .e = gradient.endPoint.in(bounds)});
}

std::optional<QBrush> devicePixelGradient(const QPainter& painter, const Rect& bounds, const RadialGradient& gradient,
                                          double opacity, const std::optional<Rect>& within) {
  bool opaque = false;
  const Table table = tableOf(gradient.gradient.stops, opacity, opaque);
  // The stops lie on the band from the start radius to the end radius.
  return laid(painter, bounds, within, table, opaque,
              AcrossRadius{.c = gradient.center.in(bounds), .inner = gradient.startRadius, .outer = std::max(gradient.endRadius, 0.001)});
}

}  // namespace platform::ui
