/*
 * Draws a series as a small smoothed line and describes its trend in words. On each paint the
 * canvas closure scales the raw values to the canvas size, thins the points to what the device's
 * pixel columns can show, and passes them to draw, which fills under the curve and then strokes
 * it. The accessibility label is worked out separately from the raw values, so it depends on
 * neither size nor thinning.
 */
#include "Skorvel/Dashboard/Components/SparklineView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Platform/UI/Canvas.h"

namespace skorvel {

namespace ui = platform::ui;

std::vector<ui::Point> SparklineView::normalizedPoints(const std::vector<double>& data, ui::Size size) {
  if (data.size() < 2) return {};
  if (!std::ranges::all_of(data, [](double v) { return std::isfinite(v); })) return {};
  const auto [lo, hi] = std::ranges::minmax(data);
  const double range = hi - lo;
  std::vector<ui::Point> points;
  points.reserve(data.size());
  // At least two values are left here, so n is not zero.
  const double n = double(data.size() - 1);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // For 10, 20, 15 in 52 by 24, g is 0, 1 and 0.5, giving (0, 24), (26, 0) and (52, 12): y grows
    // downwards, hence 1 - g. A flat series would divide by zero and takes 0.5 instead.
    const double g = range > 0 ? (data[i] - lo) / range : 0.5;
    points.push_back({double(i) * size.width / n, (1 - g) * size.height});
  }
  return points;
}

std::string SparklineView::accessibilityTrendLabel(const std::vector<double>& data) {
  if (data.empty()) return "Trend: no data";
  const auto [lo, hi] = std::ranges::minmax(data);
  const double delta = data.back() - data.front();
  // The change from first to last must exceed 5% of the spread to count. For 10, 30, 10.5 the
  // threshold is 1 and the change 0.5, so the trend is stable; a flat series or a single value
  // compares 0 with 0 and is stable too.
  const double threshold = (hi - lo) * 0.05;
  if (delta > threshold) return "Trend: increasing";
  if (delta < -threshold) return "Trend: decreasing";
  return "Trend: stable";
}

namespace {

// Each pair of neighbours becomes one cubic Bézier segment whose control points lean along the
// line between the points on either side, a sixth of that distance away. The curve therefore
// passes through every point. At both ends the absent neighbour is replaced by the end point
// itself.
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

}  // namespace

// Keeps at most four points per column: first, lowest, highest and last, so spikes survive and the
// line still joins up between columns. The points must be ordered by x, as a column is taken as
// one consecutive run.
std::vector<ui::Point> SparklineView::drawnPoints(std::vector<ui::Point> points, double columnWidth) {
  if (!(columnWidth > 0) || points.size() < 3) return points;
  const double span = points.back().x - points.front().x;
  const double columns = std::ceil(span / columnWidth) + 1;
  // A span of 52 with columns 1 wide gives 53 columns, so up to 212 points pass unchanged.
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
    // Taking min and max restores the drawing order, since the highest point may come before the
    // lowest. The picks never decrease, so comparing with the previous one is enough to drop
    // repeats; a column of one point keeps just that one.
    std::size_t picks[] = {i, std::min(low, high), std::max(low, high), end - 1};
    for (std::size_t k = 0; k < 4; ++k)
      if (k == 0 || picks[k] != picks[k - 1]) kept.push_back(points[picks[k]]);
    i = end;
  }
  return kept;
}

void SparklineView::draw(ui::GraphicsContext& g, const std::vector<ui::Point>& points, ui::Size size, ui::Color color) {
  if (points.empty()) return;
  const QPainterPath curve = catmullRom(points);
  // The fill reuses the curve, then runs down to the bottom edge and back under the first point to
  // close.
  QPainterPath area = curve;
  area.lineTo(points.back().x, size.height);
  area.lineTo(points.front().x, size.height);
  area.closeSubpath();
  g.fill(area, ui::LinearGradient{ui::Gradient({{color.opacity(0.09), 0}, {ui::Color::clear(), 1}}), ui::UnitPoint::top(),
                                  ui::UnitPoint::bottom()});
  g.stroke(curve, color, ui::StrokeStyle{1.5, ui::LineCap::round, ui::LineJoin::round, 10, {}, 0});
}

ui::View SparklineView::body(ui::Context&) const {
  return ui::Canvas([data = data, color = color](ui::GraphicsContext& g, ui::Size size) {
           // One device pixel is 1 / scale units wide: at a scale of 2, columns are 0.5 wide and
           // twice the detail is kept. The lower bound of 1 stops a shrunken painter from widening
           // them.
           const double scale = std::max(1.0, std::abs(g.painter().transform().m11()));
           draw(g, drawnPoints(normalizedPoints(data, size), 1 / scale), size, color);
         })
      .frame(52, 24)
      .accessibilityLabel(accessibilityTrendLabel(data));
}

}  // namespace skorvel
