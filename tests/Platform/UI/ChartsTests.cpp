// The chart kit by tables: nice values, automatic domains, the monotone curve, series kept
// apart, fixed-width bars, and the proxy at and beyond the plot's edges.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/UI/Charts/Chart.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

namespace platform::ui::charts {
namespace {

// The step is a round number near the span divided by the count, and it may lie on either side of
// the quotient: 1284 / 6 = 214 gives 200, while 7 / 3 = 2.33 gives 2.5. The count is therefore a
// wish, not a promise.
TEST(ChartScale, NiceStepsAndValues) {
  struct Case {
    double lower, upper;
    int count;
    double step;
  };
  for (const Case& c : {Case{0.8, 1.2, 4, 0.1}, Case{0, 1284, 6, 200}, Case{0, 10, 5, 2}, Case{0, 1, 4, 0.25},
                        Case{0, 100, 2, 50}, Case{-3, 3, 6, 1}, Case{0, 7, 3, 2.5}}) {
    // The tolerance scales with the step, so 0.1 and 200 are held to the same relative precision.
    EXPECT_NEAR(niceStep(c.upper - c.lower, c.count), c.step, c.step * 1e-9) << c.lower << "…" << c.upper << " / " << c.count;
  }
  // With a step of 200 the values run 0, 200, … 1200. That is seven for a count of six, and 1400
  // is left out because it lies past 1284.
  const auto values = niceValues(0, 1284, 6);
  ASSERT_EQ(values.size(), 7u);
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values.back(), 1200);
  // Tenths have no exact binary form, so the size check makes sure that rounding does not lose the
  // last value, 1.2.
  const auto tenths = niceValues(0.8, 1.2, 4);
  ASSERT_EQ(tenths.size(), 5u);
  EXPECT_NEAR(tenths[0], 0.8, 1e-12);
  EXPECT_NEAR(tenths[4], 1.2, 1e-12);
  // An empty span has no usable step, so the result is no values rather than one repeated value.
  EXPECT_TRUE(niceValues(1, 1, 4).empty());
}

TEST(ChartScale, AutomaticDomainsWithAndWithoutZero) {
  const std::vector<double> values{0.83, 1.0, 1.17, 0.95};
  // Without zero the domain widens outwards to whole steps of a tenth: 0.83 goes down to 0.8 and
  // 1.17 up to 1.2.
  const ChartDomain free = automaticDomain(values, false, 4);
  EXPECT_NEAR(free.lower, 0.8, 1e-9);
  EXPECT_NEAR(free.upper, 1.2, 1e-9);
  const ChartDomain fromZero = automaticDomain(values, true, 4);
  EXPECT_EQ(fromZero.lower, 0);
  EXPECT_GE(fromZero.upper, 1.17);
  // The domain must keep a width even when the data has none, since positions are scaled by it: no
  // values give 0 to 1, and a lone 5 gets half a unit on either side.
  EXPECT_EQ(automaticDomain({}, true), (ChartDomain{0, 1}));
  EXPECT_EQ(automaticDomain({5}, false), (ChartDomain{4.5, 5.5}));
  // When all values are negative, including zero sets the upper bound instead of the lower one.
  EXPECT_EQ(automaticDomain({-4, -1}, true, 4).upper, 0);
}

TEST(ChartScale, TheMonotoneCurveNeverOvershoots) {
  const std::vector<std::vector<Point>> runs{
      {{0, 0}, {1, 1}, {2, 5}, {3, 5.5}, {4, 20}},           // rising
      {{0, 10}, {1, 2}, {2, 1.5}, {3, 0}},                   // falling
      {{0, 1}, {1, 3}, {2, 3}, {3, 3}, {4, 0}, {5, 8}},      // a flat run between turns
      {{0, 0}, {1, 10}, {2, 0}, {3, 10}},                    // zig-zag
  };
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const auto& points = runs[r];
    const auto curve = monotoneCubic(points, 16);
    // Neighbouring intervals share their end sample, so point i sits at index i * 16. Five points
    // give 4 * 16 + 1 = 65 samples.
    ASSERT_EQ(curve.size(), (points.size() - 1) * 16 + 1) << r;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const double lo = std::min(points[i].y, points[i + 1].y), hi = std::max(points[i].y, points[i + 1].y);
      // Both ends are included, so an inner point is checked against the bounds of the intervals
      // on both its sides.
      for (std::size_t k = i * 16; k <= (i + 1) * 16; ++k) {
        EXPECT_GE(curve[k].y, lo - 1e-12) << r << " interval " << i;
        EXPECT_LE(curve[k].y, hi + 1e-12) << r << " interval " << i;
        if (points[i].y == points[i + 1].y) {
          EXPECT_EQ(curve[k].y, points[i].y) << "flat run " << r;
        }
        // Within an interval the curve moves one way only.
        if (k > i * 16) {
          // The product is negative only when a sample moves against the interval's overall
          // direction. In a flat interval it is zero whatever the sample does, which is why the
          // exact comparison above is needed.
          const double step = curve[k].y - curve[k - 1].y;
          EXPECT_GE(step * (points[i + 1].y - points[i].y), -1e-12) << r << " interval " << i;
        }
      }
    }
  }
  EXPECT_EQ(monotoneCubic({{0, 0}, {1, 1}}).size(), 2u);  // two points: the straight line
}

ChartSpec twoSeries() {
  ChartSpec spec;
  // The marks of "a" stand on both sides of "b", so joining only adjacent marks would not pass:
  // they have to be grouped by series name.
  spec.lines = {{.series = "a", .points = {{0, 1}, {1, 2}}},
                {.series = "b", .points = {{0, 5}, {1, 6}}},
                {.series = "a", .points = {{2, 3}}}};
  spec.xAxis.hidden = true;
  spec.yAxis.hidden = true;
  return spec;
}

TEST(Chart, SeriesAreNeverJoinedAndMarksOfOneSeriesAre) {
  const ChartSpec spec = twoSeries();
  const ChartProxy proxy = chartProxy(spec, {300, 100});
  const auto lines = linePolylines(spec, proxy);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 3u);  // a: both of its marks
  EXPECT_EQ(lines[1].size(), 2u);  // b
  // y grows downwards, so larger values have smaller positions. All of b's values are above 4.5
  // and all of a's below, so a point of "a" in this line would fail.
  for (const Point& p : lines[1]) EXPECT_LT(p.y, proxy.yPosition(4.5));  // b's points only, all high
}

TEST(Chart, BarsKeepTheirWidthAtAnyChartWidth) {
  ChartSpec spec;
  // Heights cycle through 1 to 5; the added 1 keeps every bar from having zero height.
  for (int hour = 0; hour < 24; ++hour) spec.bars.push_back({.x = double(hour), .y = double(hour % 5 + 1), .width = 6});
  for (double width : {160.0, 420.0, 1200.0}) {
    const ChartProxy proxy = chartProxy(spec, {width, 120});
    const auto bars = barRects(spec, proxy);
    ASSERT_EQ(bars.size(), 24u);
    for (const Rect& bar : bars) {
      EXPECT_DOUBLE_EQ(bar.width, 6) << width;
      EXPECT_NEAR(bar.maxY(), proxy.yPosition(0), 1e-9);  // from the baseline
    }
    EXPECT_LT(bars[0].x, bars[23].x);
  }
}

TEST(Chart, LinesAndBarsTakeAStyleOverTheirColour) {
  test::ensureApplication();
  const ShapeStyle redToBlue = LinearGradient{.gradient = Gradient::colors({Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)}),
                                              .startPoint = UnitPoint::leading(),
                                              .endPoint = UnitPoint::trailing()};
  ChartSpec spec;
  spec.xAxis.hidden = spec.yAxis.hidden = true;
  // Both marks are white underneath. White is high in every channel, so the low red and blue
  // readings further down can only come from the style.
  spec.lines = {{.series = "a", .points = {{0, 1}, {10, 1}}, .color = Color::white(),
                 .stroke = {.lineWidth = 8}, .style = redToBlue}};
  // The fixed domain pins the pixels sampled below: value 1 of 0 to 2 lies at y = 50 of 100, and
  // the bar reaches from 0.5 at y = 75 down to the bottom.
  spec.yDomain = ChartDomain{0, 2};
  spec.bars = {{.series = "b", .x = 5, .y = 0.5, .width = 20, .color = Color::white(), .style = Color::rgb(0, 1, 0)}};
  test::Harness h(Chart(spec).frame(200, 100), {200, 100});
  h.settle();
  const QImage image = h.render(1);
  // The line is 8 points thick around y = 50. The samples at x = 10 and 190 are 5% from the
  // gradient's ends, hence thresholds instead of pure colours.
  const QColor left = image.pixelColor(10, 50), right = image.pixelColor(190, 50), bar = image.pixelColor(100, 90);
  EXPECT_GT(left.red(), 200);
  EXPECT_LT(left.blue(), 60);
  EXPECT_GT(right.blue(), 200);
  EXPECT_LT(right.red(), 60);
  EXPECT_GT(bar.green(), 200);
  EXPECT_LT(bar.red(), 60);
}

TEST(Chart, TheProxyMapsPositionsAtAndBeyondThePlotEdges) {
  ChartSpec spec;
  spec.lines = {{.series = "a", .points = {{0, 0}, {100, 10}}}};
  spec.xDomain = ChartDomain{0, 100};
  spec.yAxis.labelSpace = 40;
  // The label column takes 40 of the 440 points, which leaves 400 for 100 units, or 4 points a
  // unit. Positions outside the plot are extrapolated, not clamped: -40 / 4 = -10 and 440 / 4 =
  // 110.
  const ChartProxy proxy = chartProxy(spec, {440, 200});
  EXPECT_EQ(proxy.plotFrame.width, 400);
  EXPECT_NEAR(proxy.xValue(proxy.plotFrame.x), 0, 1e-9);
  EXPECT_NEAR(proxy.xValue(proxy.plotFrame.maxX()), 100, 1e-9);
  EXPECT_NEAR(proxy.xValue(200), 50, 1e-9);
  EXPECT_NEAR(proxy.xValue(-40), -10, 1e-9);  // beyond the leading edge
  EXPECT_NEAR(proxy.xValue(440), 110, 1e-9);  // over the label column
  EXPECT_NEAR(proxy.xPosition(proxy.xValue(123)), 123, 1e-9);
}

TEST(Chart, DrawsAxisLabelsAnnotationsAndTheOverlay) {
  test::ensureApplication();
  ChartSpec spec;
  spec.lines = {{.series = "a", .points = {{0, 0.8}, {1, 1.2}}, .interpolated = true}};
  spec.areas = {{.series = "a", .points = {{0, 0.8}, {1, 1.2}}}};
  spec.points = {{.series = "a", .x = 1, .y = 1.2, .symbolSize = 36}};
  spec.rules = {{.x = 0.5}};
  spec.annotations = {{.x = 1, .y = 1.2, .content = Text("peak")}};
  std::optional<double> hovered;
  spec.overlay = [&](const ChartProxy& proxy) {
    // The proxy is captured by value because the handler runs on later hovers, when the reference
    // passed to this function need not be valid any more.
    return Color_(Color::clear()).frame(proxy.plotFrame.width, proxy.plotFrame.height).onContinuousHover([&, proxy](std::optional<Point> p) {
      hovered = p ? std::optional(proxy.xValue(p->x)) : std::nullopt;
    });
  };
  spec.plotBackground = Color::rgb(0.1, 0.1, 0.1);
  test::Harness h(Chart(spec).frame(400, 200), {400, 200});
  auto peak = h.findText("peak");
  ASSERT_TRUE(peak.exists());
  // Built from the same spec and size as the chart on screen, so its positions can be compared
  // with the laid-out frames.
  const ChartProxy proxy = chartProxy(spec, {400, 200});
  EXPECT_NEAR(peak.frame().midX(), proxy.xPosition(1), 1);
  // The annotation stands above its mark, with its bottom edge 4 points higher than the value's
  // position.
  EXPECT_NEAR(peak.frame().maxY(), proxy.yPosition(1.2) - 4, 1);
  h.hover({proxy.xPosition(0.25), 50});
  ASSERT_TRUE(hovered);
  EXPECT_NEAR(*hovered, 0.25, 1e-6);
  EXPECT_FALSE(h.render(1).isNull());
  h.writePng("chart-kit.png");
}

TEST(Chart, YLabelsStandOnTheAxisSideAndInsideTheFrame) {
  test::ensureApplication();
  const Size size{300, 120};
  for (AxisSide side : {AxisSide::leading, AxisSide::trailing}) {
    ChartSpec spec;
    spec.lines = {{.series = "a", .points = {{0, 0}, {1, 0.6}}}};
    spec.yDomain = ChartDomain{0, 0.6};
    spec.yAxis.values = std::vector<double>{0, 0.3, 0.6};
    spec.yAxis.side = side;
    spec.xAxis.hidden = true;
    const ChartProxy proxy = chartProxy(spec, size);
    const bool leading = side == AxisSide::leading;
    // A leading column pushes the plot to the right; a trailing one leaves its start at 0 and
    // shortens its far end.
    EXPECT_EQ(proxy.plotFrame.x, leading ? spec.yAxis.labelSpace : 0);
    EXPECT_EQ(proxy.plotFrame.maxX(), leading ? size.width : size.width - spec.yAxis.labelSpace);
    const auto labels = yAxisLabels(spec, proxy, size);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels.back().text, "0.6");
    for (const auto& label : labels) {
      SCOPED_TRACE(label.text + (leading ? " leading" : " trailing"));
      // The top and bottom marks sit on the frame's edges: their labels are moved in, not cut.
      EXPECT_GE(label.frame.y, 0);
      EXPECT_LE(label.frame.maxY(), size.height);
      // Labels stay within their own column and may touch the plot but not reach into it.
      if (leading) EXPECT_LE(label.frame.maxX(), proxy.plotFrame.x);
      else EXPECT_GE(label.frame.x, proxy.plotFrame.maxX());
      EXPECT_GE(label.frame.x, 0);
    }
  }
  ChartSpec timeline;  // the Classic request timeline's x axis: 0 to 3 across the whole width
  timeline.lines = {{.series = "a", .points = {{0, 1}, {3, 2}}}};
  // With the y labels on the leading side the plot ends at the frame's right edge, so a label
  // centred on 3 would stick out by half its width unless moved in.
  timeline.yAxis.side = AxisSide::leading;
  const auto xLabels = xAxisLabels(timeline, chartProxy(timeline, size), size);
  ASSERT_FALSE(xLabels.empty());
  EXPECT_EQ(xLabels.back().text, "3");
  for (const auto& label : xLabels) {
    EXPECT_GE(label.frame.x, 0) << label.text;
    EXPECT_LE(label.frame.maxX(), size.width) << label.text;
  }
  // This spec has no marks either, so the proxy is also built from empty data here.
  ChartSpec hidden;
  hidden.yAxis.hidden = true;
  EXPECT_TRUE(yAxisLabels(hidden, chartProxy(hidden, size), size).empty());
}

}  // namespace
}  // namespace platform::ui::charts
