#pragma once
// Charts: marks keyed by series over two linear axes, drawn in one canvas.
//   charts::ChartSpec spec;
//   spec.lines.push_back({.series = "p50", .points = latency, .color = accent, .interpolated = true});
//   spec.bars = ...;  spec.yAxis.desiredCount = 4;  spec.plotBackground = surface;
//   charts::Chart(spec).frame(600, 220)
// Lines of different series are never joined; marks of one series are. Areas run from zero under
// their line (unstacked), bars from the baseline at a fixed width, points are symbols whose size
// is an area in square points, rules span the plot's height, annotations sit above their point.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Charts/ChartScale.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/ShapeStyle.h"
#include "Platform/UI/View.h"

namespace platform::ui::charts {

struct LineMark {
  std::string series;
  std::vector<Point> points;  // data values, sorted by x
  Color color = Color::white();
  StrokeStyle stroke{.lineWidth = 1.5, .lineCap = LineCap::round, .lineJoin = LineJoin::round};
  bool interpolated = false;  // the monotone cubic through the points
  // Paints the line instead of `color` when set; a gradient spans the line's bounds.
  std::optional<ShapeStyle> style;
};

struct AreaMark {
  std::string series;
  std::vector<Point> points;
  // Painted between the line and zero; a vertical gradient runs from the line down to zero.
  ShapeStyle fill = Color::white().opacity(0.2);
  bool interpolated = false;
};

struct BarMark {
  std::string series;
  double x = 0, y = 0;  // from the baseline (zero) to y, centred on x
  double width = 6;     // points, whatever the chart's width
  double cornerRadius = 0;
  Color color = Color::white();
  // Fills the bar instead of `color` when set; a gradient spans the bar.
  std::optional<ShapeStyle> style;
};

struct PointMark {
  std::string series;
  double x = 0, y = 0;
  double symbolSize = 30;  // an area in square points: the symbol's side is its square root
  Color color = Color::white();
};

struct RuleMark {
  double x = 0;
  Color color = Color::white().opacity(0.4);
  StrokeStyle stroke{.lineWidth = 1, .dash = {3, 3}};
};

struct Annotation {
  double x = 0, y = 0;
  View content;  // centred horizontally, its bottom edge `spacing` above the point
  double spacing = 4;
};

// Where the y axis's labels stand: beside the plot's leading or trailing edge.
enum class AxisSide { leading, trailing };

struct AxisStyle {
  bool hidden = false;
  AxisSide side = AxisSide::trailing;  // the y axis's; the x axis's labels are always below
  std::optional<std::vector<double>> values;  // marks at these values; else nice ones
  int desiredCount = 5;
  bool grid = true;
  Color gridColor = Color::white().opacity(0.08);
  Font labelFont = Font::system(9);
  Color labelColor = Color::white().opacity(0.5);
  std::function<std::string(double)> label;  // the value's shortest text when unset
  double labelSpace = 28;  // the y axis's label column width, the x axis's label row height
};

struct ChartProxy;

struct ChartSpec {
  std::vector<AreaMark> areas;
  std::vector<LineMark> lines;
  std::vector<BarMark> bars;
  std::vector<PointMark> points;
  std::vector<RuleMark> rules;
  std::vector<Annotation> annotations;
  std::optional<ChartDomain> xDomain, yDomain;  // automatic when unset
  bool xIncludesZero = false, yIncludesZero = true;
  AxisStyle xAxis, yAxis;
  std::optional<Color> plotBackground;
  // Drawn over the plot with the proxy (hover, selection).
  std::function<View(const ChartProxy&)> overlay;
};

// Where the plot lies in the chart and how values map onto it; also what an overlay is given.
struct ChartProxy {
  Rect plotFrame;
  LinearScale x, y;
  // The x value at a horizontal position in the chart, inside the plot or beyond its edges.
  double xValue(double xPosition) const { return x.value(xPosition); }
  double xPosition(double value) const { return x.position(value); }
  double yPosition(double value) const { return y.position(value); }
  Point position(Point value) const { return {x.position(value.x), y.position(value.y)}; }
};

// The proxy for a chart of `size`: label space taken off, domains chosen.
ChartProxy chartProxy(const ChartSpec& spec, Size size);

// The lines in chart positions, one polyline per series (curved where interpolated).
std::vector<std::vector<Point>> linePolylines(const ChartSpec& spec, const ChartProxy& proxy);
// The bars' rectangles in chart positions.
std::vector<Rect> barRects(const ChartSpec& spec, const ChartProxy& proxy);
// The axis mark values.
std::vector<double> axisValues(const AxisStyle& axis, const ChartDomain& domain);

// One y-axis label as drawn: its text and its box in chart positions.
struct AxisLabel {
  std::string text;
  Rect frame;
};
// The y axis's labels for a chart of `size` (none when the axis is hidden): beside the plot on
// the axis's side, each centred on its mark but moved inside the chart where it would cross an edge.
std::vector<AxisLabel> yAxisLabels(const ChartSpec& spec, const ChartProxy& proxy, Size size);
// The x axis's labels below the plot, each centred on its mark but moved inside the chart where it
// would cross the leading or trailing edge.
std::vector<AxisLabel> xAxisLabels(const ChartSpec& spec, const ChartProxy& proxy, Size size);

View Chart(ChartSpec spec);

}  // namespace platform::ui::charts
