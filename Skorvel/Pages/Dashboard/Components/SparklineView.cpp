#include "Skorvel/Pages/Dashboard/Components/SparklineView.h"

#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/KeyedPicture.h"

namespace skorvel {

namespace ui = platform::ui;

std::vector<ui::Point> SparklineView::normalizedPoints(const std::vector<double>& data, ui::Size size) {
  if (data.size() < 2) return {};
  if (!std::ranges::all_of(data, [](double v) { return std::isfinite(v); })) return {};
  const auto [lo, hi] = std::ranges::minmax(data);
  const double range = hi - lo;
  std::vector<ui::Point> points;
  points.reserve(data.size());
  const double n = double(data.size() - 1);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const double g = range > 0 ? (data[i] - lo) / range : 0.5;
    points.push_back({double(i) * size.width / n, (1 - g) * size.height});
  }
  return points;
}

std::string SparklineView::accessibilityTrendLabel(const std::vector<double>& data) {
  if (data.empty()) return "Trend: no data";
  const auto [lo, hi] = std::ranges::minmax(data);
  const double delta = data.back() - data.front();
  const double threshold = (hi - lo) * 0.05;
  if (delta > threshold) return "Trend: increasing";
  if (delta < -threshold) return "Trend: decreasing";
  return "Trend: stable";
}

namespace {

QPainterPath catmullRom(const std::vector<ui::Point>& p) {
  QPainterPath path;
  if (p.empty()) return path;
  path.moveTo(p[0].x, p[0].y);
  for (std::size_t k = 0; k + 1 < p.size(); ++k) {
    const ui::Point p0 = k == 0 ? p[k] : p[k - 1];
    const ui::Point p1 = p[k], p2 = p[k + 1];
    const ui::Point p3 = k + 2 < p.size() ? p[k + 2] : p.back();
    path.cubicTo(p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6,
                 p2.x, p2.y);
  }
  return path;
}

// The Catmull-Rom cubic from p[k] to p[k + 1] as its four control points.
std::array<ui::Point, 4> segmentAt(const std::vector<ui::Point>& p, std::size_t k) {
  const ui::Point p0 = k == 0 ? p[k] : p[k - 1];
  const ui::Point p1 = p[k], p2 = p[k + 1];
  const ui::Point p3 = k + 2 < p.size() ? p[k + 2] : p.back();
  return {p1, ui::Point{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6}, ui::Point{p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6},
          p2};
}

}  // namespace

std::vector<ui::Point> SparklineView::flattenedCurve(const std::vector<ui::Point>& p, double flatness) {
  std::vector<ui::Point> out;
  if (p.empty()) return out;
  out.push_back(p[0]);
  for (std::size_t k = 0; k + 1 < p.size(); ++k) {
    const auto [a, b, c, d] = segmentAt(p, k);
    // n equal steps of the parameter stray at most 3/4 * M / n^2 from the cubic, M the larger
    // second difference of its control points.
    const double m = std::max(std::hypot(a.x - 2 * b.x + c.x, a.y - 2 * b.y + c.y), std::hypot(b.x - 2 * c.x + d.x, b.y - 2 * c.y + d.y));
    const int n = std::clamp(int(std::ceil(std::sqrt(0.75 * m / flatness))), 1, 64);
    for (int i = 1; i < n; ++i) {
      const double t = double(i) / n, u = 1 - t;
      const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
      out.push_back({w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y});
    }
    out.push_back(d);
  }
  return out;
}

SparklineView::Coverage SparklineView::lineCoverage(const std::vector<ui::Point>& line, double radius) {
  Coverage out;
  if (line.empty() || !(radius > 0)) return out;
  double left = line[0].x, right = left, top = line[0].y, bottom = top;
  for (const auto& q : line) {
    left = std::min(left, q.x), right = std::max(right, q.x);
    top = std::min(top, q.y), bottom = std::max(bottom, q.y);
  }
  const double reach = radius + 0.5;
  out.x = int(std::floor(left - reach)), out.y = int(std::floor(top - reach));
  out.width = int(std::ceil(right + reach)) - out.x, out.height = int(std::ceil(bottom + reach)) - out.y;
  out.values.assign(std::size_t(out.width) * std::size_t(out.height), 0.f);
  const double reach2 = reach * reach;
  auto piece = [&](ui::Point a, ui::Point b) {
    const int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - reach)) - out.x);
    const int x1 = std::min(out.width, int(std::ceil(std::max(a.x, b.x) + reach)) - out.x);
    const int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - reach)) - out.y);
    const int y1 = std::min(out.height, int(std::ceil(std::max(a.y, b.y) + reach)) - out.y);
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double inverse = length2 > 0 ? 1 / length2 : 0;
    for (int j = y0; j < y1; ++j) {
      float* row = out.values.data() + std::size_t(j) * std::size_t(out.width);
      const double cy = out.y + j + 0.5 - a.y;
      for (int i = x0; i < x1; ++i) {
        // The squared distance from the pixel's centre to the piece; the root only near it.
        const double cx = out.x + i + 0.5 - a.x;
        const double t = std::clamp((cx * dx + cy * dy) * inverse, 0.0, 1.0);
        const double ex = cx - t * dx, ey = cy - t * dy, d2 = ex * ex + ey * ey;
        if (d2 >= reach2 || row[i] >= 1) continue;
        row[i] = std::max(row[i], float(std::min(1.0, reach - std::sqrt(d2))));
      }
    }
  };
  if (line.size() == 1) piece(line[0], line[0]);
  for (std::size_t k = 0; k + 1 < line.size(); ++k) piece(line[k], line[k + 1]);
  return out;
}

namespace {

// `c` at opacity `a` (0 to 1), premultiplied and rounded to the nearest level.
QRgb premultiplied(const QColor& c, double a) {
  auto level = [](double v) { return int(v + 0.5); };  // v >= 0: rounds as std::lround does
  return qRgba(level(c.red() * a), level(c.green() * a), level(c.blue() * a), level(255 * a));
}

// The integral over y in [a, b] of how much of the row [top, top + h] lies below y (u in the row
// with u >= y), divided by b - a: the mean covered height of that row over a straight piece.
double meanRowCover(double a, double b, double top, double h) {
  auto cover = [&](double y) { return std::clamp(top + h - y, 0.0, h); };
  if (std::abs(b - a) < 1e-9) return cover(a);
  // Antiderivative of cover(y), continuous: h * (y - top) above the row, a parabola within it,
  // h * h / 2 below it.
  auto F = [&](double y) {
    if (y <= top) return h * (y - top);
    if (y >= top + h) return h * h / 2;
    const double d = y - top;
    return h * d - d * d / 2;
  };
  return (F(b) - F(a)) / (b - a);
}

}  // namespace

SparklineView::Coverage SparklineView::areaCoverage(const std::vector<ui::Point>& line, double bottom) {
  Coverage out;
  if (line.size() < 2) return out;
  double left = line[0].x, right = left, top = line[0].y;
  for (const auto& q : line) left = std::min(left, q.x), right = std::max(right, q.x), top = std::min(top, q.y);
  if (!(top < bottom) || !(left < right)) return out;
  out.x = int(std::floor(left)), out.y = int(std::floor(top));
  out.width = int(std::ceil(right)) - out.x, out.height = int(std::ceil(bottom)) - out.y;
  out.values.assign(std::size_t(out.width) * std::size_t(out.height), 0.f);
  // Rows wholly below a piece take its whole width; a running sum down each column adds them.
  std::vector<double> below(std::size_t(out.width) * std::size_t(out.height + 1), 0.0);
  auto rowHeight = [&](int j) { return std::clamp(bottom - (out.y + j), 0.0, 1.0); };
  auto at = [&](int i, int j) -> float& { return out.values[std::size_t(j) * std::size_t(out.width) + std::size_t(i)]; };
  // One straight piece within one pixel column, from (xa, ya) to (xb, yb); signed by direction.
  auto piece = [&](int i, double xa, double ya, double xb, double yb) {
    const double w = xb - xa;
    if (w == 0) return;
    const double lo = std::min(ya, yb), hi = std::max(ya, yb);
    const int j0 = std::max(0, int(std::floor(lo)) - out.y);
    const int j1 = std::min(out.height, int(std::ceil(hi)) - out.y);  // rows [j0, j1) meet the piece
    for (int j = j0; j < j1; ++j) at(i, j) += float(w * meanRowCover(ya, yb, out.y + j, rowHeight(j)));
    below[std::size_t(std::min(out.height, std::max(j1, j0))) * std::size_t(out.width) + std::size_t(i)] += w;
  };
  for (std::size_t k = 0; k + 1 < line.size(); ++k) {
    ui::Point a = line[k], b = line[k + 1];
    if (a.x == b.x) continue;
    // Split at pixel column boundaries.
    const double step = b.x > a.x ? 1 : -1;
    double x = a.x, y = a.y;
    const double slope = (b.y - a.y) / (b.x - a.x);
    while ((b.x - x) * step > 0) {
      const double edge = step > 0 ? std::floor(x) + 1 : std::ceil(x) - 1;
      const double nx = step > 0 ? std::min(edge, b.x) : std::max(edge, b.x);
      const double ny = a.y + (nx - a.x) * slope;
      const int column = int(std::floor((x + nx) / 2)) - out.x;
      if (column >= 0 && column < out.width) piece(column, x, y, nx, ny);
      x = nx, y = ny;
    }
  }
  for (int i = 0; i < out.width; ++i) {
    double run = 0;
    for (int j = 0; j < out.height; ++j) {
      run += below[std::size_t(j) * std::size_t(out.width) + std::size_t(i)];
      float& v = at(i, j);
      v = std::clamp(float(v + run * rowHeight(j)), 0.f, 1.f);
    }
  }
  return out;
}

namespace {

// Strokes the curve through `points` 1.5 wide with round ends: the pixels the line covers are
// found from their distance to it and laid over at once, which costs a small part of what
// offsetting and filling each cubic costs and inks the same pixels. A painter that rotates or
// scales its axes apart strokes the path instead.
void strokeCurve(ui::GraphicsContext& g, const std::vector<ui::Point>& points, const QPainterPath& curve, ui::Color color) {
  QPainter& q = g.painter();
  const QTransform t = q.worldTransform();
  const ui::StrokeStyle style{1.5, ui::LineCap::round, ui::LineJoin::round, 10, {}, 0};
  if (q.viewTransformEnabled() || t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22()) {
    g.stroke(curve, color, style);
    return;
  }
  std::vector<ui::Point> device;
  device.reserve(points.size());
  for (const auto& p : points) device.push_back({t.m11() * p.x + t.dx(), t.m22() * p.y + t.dy()});
  const auto coverage = SparklineView::lineCoverage(SparklineView::flattenedCurve(device, 0.05), style.lineWidth / 2 * t.m11());
  if (coverage.values.empty()) return;
  const QColor c = color.toQColor();
  QImage image(coverage.width, coverage.height, QImage::Format_ARGB32_Premultiplied);
  for (int j = 0; j < coverage.height; ++j) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(j));
    for (int i = 0; i < coverage.width; ++i) {
      const double a = c.alphaF() * coverage.values[std::size_t(j) * std::size_t(coverage.width) + std::size_t(i)];
      row[i] = premultiplied(c, a);
    }
  }
  q.save();
  q.resetTransform();
  q.drawImage(QPoint(coverage.x, coverage.y), image);
  q.restore();
}

}  // namespace

std::vector<ui::Point> SparklineView::drawnPoints(std::vector<ui::Point> points, double columnWidth) {
  if (!(columnWidth > 0) || points.size() < 3) return points;
  const double span = points.back().x - points.front().x;
  const double columns = std::ceil(span / columnWidth) + 1;
  if (double(points.size()) <= 4 * columns) return points;
  std::vector<ui::Point> kept;
  kept.reserve(std::size_t(4 * columns) + 2);
  std::size_t i = 0;
  while (i < points.size()) {
    // One column: the run of points whose x falls into it.
    const double column = std::floor((points[i].x - points.front().x) / columnWidth);
    std::size_t end = i + 1, low = i, high = i;
    while (end < points.size() && std::floor((points[end].x - points.front().x) / columnWidth) == column) {
      if (points[end].y < points[low].y) low = end;
      if (points[end].y > points[high].y) high = end;
      ++end;
    }
    std::size_t picks[] = {i, std::min(low, high), std::max(low, high), end - 1};
    for (std::size_t k = 0; k < 4; ++k)
      if (k == 0 || picks[k] != picks[k - 1]) kept.push_back(points[picks[k]]);
    i = end;
  }
  return kept;
}

// The pixels' share of the area is worked out directly from the flattened curve.
bool SparklineView::fillArea(QPainter& q, const std::vector<ui::Point>& points, const QRectF& bounds, double bottom, ui::Color top) {
  const QTransform t = q.worldTransform();
  if (q.viewTransformEnabled() || t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22()) return false;
  std::vector<ui::Point> device;
  device.reserve(points.size());
  for (const auto& p : points) device.push_back({t.m11() * p.x + t.dx(), t.m22() * p.y + t.dy()});
  const auto coverage = SparklineView::areaCoverage(SparklineView::flattenedCurve(device, 0.05), t.m22() * bottom + t.dy());
  if (coverage.values.empty()) return true;
  const QColor c = top.toQColor();
  const double gradientTop = t.m22() * bounds.top() + t.dy(), gradientHeight = t.m22() * bounds.height();
  QImage image(coverage.width, coverage.height, QImage::Format_ARGB32_Premultiplied);
  for (int j = 0; j < coverage.height; ++j) {
    const double centre = coverage.y + j + 0.5;
    const double fade = gradientHeight > 0 ? 1 - std::clamp((centre - gradientTop) / gradientHeight, 0.0, 1.0) : 1;
    const double alpha = c.alphaF() * fade;
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(j));
    for (int i = 0; i < coverage.width; ++i) {
      const double a = alpha * coverage.values[std::size_t(j) * std::size_t(coverage.width) + std::size_t(i)];
      row[i] = premultiplied(c, a);
    }
  }
  q.save();
  q.resetTransform();
  q.drawImage(QPoint(coverage.x, coverage.y), image);
  q.restore();
  return true;
}

void SparklineView::draw(ui::GraphicsContext& g, const std::vector<ui::Point>& points, ui::Size size, ui::Color color) {
  if (points.empty()) return;
  const QPainterPath curve = catmullRom(points);
  QPainterPath area = curve;
  area.lineTo(points.back().x, size.height);
  area.lineTo(points.front().x, size.height);
  area.closeSubpath();
  if (!fillArea(g.painter(), points, area.boundingRect(), size.height, color.opacity(0.09)))
    g.fill(area, ui::LinearGradient{ui::Gradient({{color.opacity(0.09), 0}, {ui::Color::clear(), 1}}), ui::UnitPoint::top(),
                                    ui::UnitPoint::bottom()});
  strokeCurve(g, points, curve, color);
}

namespace {

// Stands for what a sparkline shows: its values and its colour (FNV-1a over their bytes).
std::uint64_t sparklineKey(const std::vector<double>& data, ui::Color color) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](const void* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(bytes)[i]) * 0x100000001b3ull;
  };
  const std::size_t count = data.size();
  mix(&count, sizeof count);
  if (!data.empty()) mix(data.data(), data.size() * sizeof(double));
  mix(&color, sizeof color);
  return h;
}

}  // namespace

// The cards around a sparkline are built anew on every render of the page (a replay step);
// keyed by its values, an unchanged sparkline is neither compared nor drawn again.
ui::View SparklineView::body(ui::Context&) const {
  ui::View line = ui::Canvas([data = data, color = color](ui::GraphicsContext& g, ui::Size size) {
    const double scale = std::max(1.0, std::abs(g.painter().transform().m11()));
    draw(g, drawnPoints(normalizedPoints(data, size), 1 / scale), size, color);
  });
  return ui::keyedPicture(sparklineKey(data, color), std::move(line)).frame(52, 24).accessibilityLabel(accessibilityTrendLabel(data));
}

}  // namespace skorvel
