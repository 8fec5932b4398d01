/*
 * Turns a ChartSpec into a view by mapping data values to chart positions and painting the marks
 * in one canvas. Both layout and painting go through chartProxy, which reserves the label space,
 * picks the domains and gives the scales; annotations and the overlay are placed with the layout's
 * proxy, marks with one made from the canvas's size. The axis label, bar and line functions return
 * plain geometry that the drawing code then paints. The spec is shared and constant, so a built
 * chart does not follow later changes to the caller's copy.
 */
#include "Platform/UI/Charts/Chart.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Scroll.h"

namespace platform::ui::charts {

namespace {

std::string shortest(double v) {
  char text[32];
  // Values within 1e-12 of zero print as "0", which also avoids "-0" and rounding residue such as
  // 1e-17. %g keeps six significant digits and drops trailing zeros: 0.50 gives "0.5", 1234567
  // gives "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", std::abs(v) < 1e-12 ? 0.0 : v);
  return text;
}

// Every mark's values on one axis, for the automatic domains.
void collect(const ChartSpec& spec, std::vector<double>& xs, std::vector<double>& ys) {
  for (const auto& m : spec.lines)
    for (const auto& p : m.points) xs.push_back(p.x), ys.push_back(p.y);
  for (const auto& m : spec.areas)
    for (const auto& p : m.points) xs.push_back(p.x), ys.push_back(p.y);
  for (const auto& m : spec.bars) xs.push_back(m.x), ys.push_back(m.y);
  for (const auto& m : spec.points) xs.push_back(m.x), ys.push_back(m.y);
  // A rule widens the x domain alone, since it has no y value. Annotations are not collected, so
  // one beyond the marks does not stretch the chart.
  for (const auto& m : spec.rules) xs.push_back(m.x);
}

// One series' points in chart positions, in x order.
std::vector<Point> positioned(const std::vector<Point>& values, const ChartProxy& proxy, bool interpolated) {
  std::vector<Point> out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(proxy.position(v));
  // Sorting comes after the mapping, so the order is left to right on screen even when a domain
  // runs backwards. monotoneCubic needs that order, and the stable sort keeps points of equal x as
  // they were given.
  std::stable_sort(out.begin(), out.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  return interpolated ? monotoneCubic(out) : out;
}

// Joins the points of marks that share a series, keeping series in order of first appearance:
// marks A, B, A give A with the points of the first and third, then B. drawChart counts on this
// order to pair lines with their styles.
template <class Mark>
std::vector<std::pair<std::string, std::vector<Point>>> bySeries(const std::vector<Mark>& marks) {
  std::vector<std::pair<std::string, std::vector<Point>>> out;
  for (const auto& m : marks) {
    auto it = std::find_if(out.begin(), out.end(), [&](const auto& s) { return s.first == m.series; });
    if (it == out.end()) it = out.insert(out.end(), {m.series, {}});
    it->second.insert(it->second.end(), m.points.begin(), m.points.end());
  }
  return out;
}

QPainterPath polyline(const std::vector<Point>& points) {
  QPainterPath path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0) path.moveTo(points[i].x, points[i].y);
    else path.lineTo(points[i].x, points[i].y);
  }
  return path;
}

void drawAxes(GraphicsContext& g, const ChartSpec& spec, const ChartProxy& proxy, Size size) {
  const Rect& plot = proxy.plotFrame;
  if (!spec.yAxis.hidden && spec.yAxis.grid) {
    for (double v : axisValues(spec.yAxis, proxy.y.domain)) {
      const double y = proxy.yPosition(v);
      QPainterPath line;
      line.moveTo(plot.x, y);
      line.lineTo(plot.maxX(), y);
      g.stroke(line, spec.yAxis.gridColor, 0.5);
    }
  }
  // No check for a hidden axis is needed here, as yAxisLabels returns an empty list for one. The
  // frames already hold the final top-left corner, so the anchor is {0, 0}.
  for (const auto& label : yAxisLabels(spec, proxy, size))
    g.draw(label.text, label.frame.origin(), spec.yAxis.labelFont, spec.yAxis.labelColor, UnitPoint{0, 0});
  if (!spec.xAxis.hidden) {
    for (double v : axisValues(spec.xAxis, proxy.x.domain)) {
      const double x = proxy.xPosition(v);
      if (spec.xAxis.grid) {
        QPainterPath line;
        line.moveTo(x, plot.y);
        line.lineTo(x, plot.maxY());
        g.stroke(line, spec.xAxis.gridColor, 0.5);
      }
    }
    for (const auto& label : xAxisLabels(spec, proxy, size))
      g.draw(label.text, label.frame.origin(), spec.xAxis.labelFont, spec.xAxis.labelColor, UnitPoint{0, 0});
  }
}

// Later marks cover earlier ones: background, grid and labels, areas, rules, bars, lines, then
// point symbols.
void drawChart(GraphicsContext& g, const ChartSpec& spec, Size size) {
  const ChartProxy proxy = chartProxy(spec, size);
  const Rect& plot = proxy.plotFrame;
  if (spec.plotBackground) g.fill(Rectangle().path(plot), *spec.plotBackground);
  drawAxes(g, spec, proxy, size);
  // Areas close at zero, or at the nearest plot edge when zero is outside the domain. With a y
  // domain of 50 to 100 zero would lie below the plot, so the areas end at its bottom edge.
  const double zero = std::clamp(proxy.yPosition(0), plot.y, plot.maxY());
  for (const auto& m : spec.areas) {
    const auto points = positioned(m.points, proxy, m.interpolated);
    // A single point encloses no area, and an empty list would make back() and front() below
    // invalid.
    if (points.size() < 2) continue;
    QPainterPath area = polyline(points);
    area.lineTo(points.back().x, zero);
    area.lineTo(points.front().x, zero);
    area.closeSubpath();
    g.fill(area, m.fill);
  }
  for (const auto& rule : spec.rules) {
    QPainterPath line;
    const double x = proxy.xPosition(rule.x);
    line.moveTo(x, plot.y);
    line.lineTo(x, plot.maxY());
    g.stroke(line, rule.color, rule.stroke);
  }
  // barRects returns one rectangle for each bar in the spec's order, so the index i serves both
  // lists.
  const auto bars = barRects(spec, proxy);
  for (std::size_t i = 0; i < bars.size(); ++i)
    g.fill(RoundedRectangle(spec.bars[i].cornerRadius).path(bars[i]),
           spec.bars[i].style ? *spec.bars[i].style : ShapeStyle(spec.bars[i].color));
  // Each line keeps the style of its series' first mark.
  const auto lines = linePolylines(spec, proxy);
  std::vector<std::string> seen;
  // Advances once for each series not seen before, which matches the order of linePolylines.
  // Counting marks instead would read the wrong polyline as soon as a series has two marks.
  std::size_t next = 0;
  for (const auto& m : spec.lines) {
    if (std::find(seen.begin(), seen.end(), m.series) != seen.end()) continue;
    seen.push_back(m.series);
    g.stroke(polyline(lines[next++]), m.style ? *m.style : ShapeStyle(m.color), m.stroke);
  }
  for (const auto& m : spec.points) {
    // The size is an area, so 36 gives a symbol 6 across; a negative size is taken as 0 to keep
    // the root valid.
    const double side = std::sqrt(std::max(0.0, m.symbolSize));
    const Point c = proxy.position({m.x, m.y});
    g.fill(Circle().path(Rect(c.x - side / 2, c.y - side / 2, side, side)), m.color);
  }
}

}  // namespace

std::vector<double> axisValues(const AxisStyle& axis, const ChartDomain& domain) {
  // Values given by the caller are kept in their own order, and those outside the domain are
  // dropped. The min and max let a domain with lower above upper work here, whereas niceValues
  // returns nothing for one.
  if (axis.values) {
    std::vector<double> inside;
    for (double v : *axis.values)
      if (v >= std::min(domain.lower, domain.upper) && v <= std::max(domain.lower, domain.upper)) inside.push_back(v);
    return inside;
  }
  return niceValues(domain.lower, domain.upper, axis.desiredCount);
}

std::vector<AxisLabel> xAxisLabels(const ChartSpec& spec, const ChartProxy& proxy, Size size) {
  std::vector<AxisLabel> out;
  if (spec.xAxis.hidden) return out;
  const QFontMetricsF metrics(spec.xAxis.labelFont.qfont());
  const double height = metrics.ascent() + metrics.descent();
  for (double v : axisValues(spec.xAxis, proxy.x.domain)) {
    std::string text = spec.xAxis.label ? spec.xAxis.label(v) : shortest(v);
    const double width = metrics.horizontalAdvance(QString::fromStdString(text));
    // A label 30 wide on a mark at 595 in a chart 600 wide would start at 580 and cross the edge,
    // so it starts at 570. The inner max keeps the upper limit from falling below 0, which
    // std::clamp does not allow, when the text is wider than the chart.
    const double x = std::clamp(proxy.xPosition(v) - width / 2, 0.0, std::max(0.0, size.width - width));
    out.push_back({std::move(text), Rect(x, proxy.plotFrame.maxY() + 3, width, height)});
  }
  return out;
}

std::vector<AxisLabel> yAxisLabels(const ChartSpec& spec, const ChartProxy& proxy, Size size) {
  std::vector<AxisLabel> out;
  if (spec.yAxis.hidden) return out;
  const QFontMetricsF metrics(spec.yAxis.labelFont.qfont());
  const double height = metrics.ascent() + metrics.descent();
  const Rect& plot = proxy.plotFrame;
  for (double v : axisValues(spec.yAxis, proxy.y.domain)) {
    std::string text = spec.yAxis.label ? spec.yAxis.label(v) : shortest(v);
    const double width = metrics.horizontalAdvance(QString::fromStdString(text));
    // On the leading side the labels end 4 points before the plot and so align on their right
    // edges; on the trailing side they start 4 points after it.
    const double x = spec.yAxis.side == AxisSide::leading ? plot.x - 4 - width : plot.maxX() + 4;
    const double y = std::clamp(proxy.yPosition(v) - height / 2, 0.0, std::max(0.0, size.height - height));
    out.push_back({std::move(text), Rect(std::max(0.0, x), y, width, height)});
  }
  return out;
}

// A domain set in the spec is used exactly as given; an automatic one is widened to whole steps.
// With default axes a 600 by 220 chart gives 28 to each label space, leaving a plot of 572 by 192
// at the origin.
ChartProxy chartProxy(const ChartSpec& spec, Size size) {
  std::vector<double> xs, ys;
  collect(spec, xs, ys);
  const ChartDomain x = spec.xDomain ? *spec.xDomain : automaticDomain(xs, spec.xIncludesZero, spec.xAxis.desiredCount);
  const ChartDomain y = spec.yDomain ? *spec.yDomain : automaticDomain(ys, spec.yIncludesZero, spec.yAxis.desiredCount);
  const double column = spec.yAxis.hidden ? 0 : spec.yAxis.labelSpace;
  // The column narrows the plot on either side, but moves its left edge only when the labels are
  // leading.
  const double leading = spec.yAxis.side == AxisSide::leading ? column : 0;
  const double bottom = spec.xAxis.hidden ? 0 : spec.xAxis.labelSpace;
  const Rect plot(leading, 0, std::max(0.0, size.width - column), std::max(0.0, size.height - bottom));
  // The y range runs from the plot's bottom to its top, so larger values get smaller y positions.
  return {plot, {x, plot.x, plot.maxX()}, {y, plot.maxY(), plot.y}};
}

std::vector<std::vector<Point>> linePolylines(const ChartSpec& spec, const ChartProxy& proxy) {
  std::vector<std::vector<Point>> out;
  for (const auto& [series, values] : bySeries(spec.lines)) {
    // One interpolated mark is enough to curve the whole series, since its points are joined into
    // a single line.
    bool interpolated = false;
    for (const auto& m : spec.lines)
      if (m.series == series) interpolated = interpolated || m.interpolated;
    out.push_back(positioned(values, proxy, interpolated));
  }
  return out;
}

std::vector<Rect> barRects(const ChartSpec& spec, const ChartProxy& proxy) {
  std::vector<Rect> out;
  const double base = proxy.yPosition(0);
  for (const auto& bar : spec.bars) {
    const double x = proxy.xPosition(bar.x), top = proxy.yPosition(bar.y);
    // A bar may go up or down from zero. With zero at 100 and a negative value at 130, the
    // rectangle starts at 100 and is 30 high, never of negative height.
    out.push_back(Rect(x - bar.width / 2, std::min(top, base), bar.width, std::abs(base - top)));
  }
  return out;
}

View Chart(ChartSpec spec) {
  // The canvas's closure runs at paint time, after the layout closure has returned, so each holds
  // its own reference to the spec.
  auto shared = std::make_shared<const ChartSpec>(std::move(spec));
  return GeometryReader([shared](Size size) {
    const ChartProxy proxy = chartProxy(*shared, size);
    Views layers{Canvas([shared](GraphicsContext& g, Size s) { drawChart(g, *shared, s); })};
    for (const auto& note : shared->annotations) {
      // With a point at y 50 and a spacing of 4 the column below is 46 high, and the content rests
      // on its bottom edge. A point nearer the top than the spacing gets a column of height 0.
      const Point at = proxy.position({note.x, note.y});
      // A zero-width column down to the point: the content is centred on it, its bottom edge
      // `spacing` above the point.
      layers.push_back(note.content.fixedSize()
                           .frame(0, std::max(0.0, at.y - note.spacing), Alignment::bottom())
                           .offset(at.x, 0));
    }
    // The overlay comes last and so lies above the annotations. It receives a reference to a local
    // proxy: a closure that outlives the call has to copy it.
    if (shared->overlay) layers.push_back(shared->overlay(proxy));
    // Top-leading alignment puts the stack's origin at the chart's origin, which lets offsets and
    // overlays use chart positions directly.
    return ZStack(Alignment::topLeading(), std::move(layers)).frame(size.width, size.height, Alignment::topLeading());
  });
}

}  // namespace platform::ui::charts
