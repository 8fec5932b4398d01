/*
 * Builds the quality insights page and the arithmetic behind its charts. The page body reads State
 * and lays out the pills, cards, drilldown, two panels and activity strip; pills and cards write
 * their choice back through the state handle, and the selected index decides which figures the
 * drilldown shows. Chart geometry comes from plain functions in the insights namespace, which the
 * views call once layout or drawing gives them a size. KPI figures and latency buckets are static
 * tables here, while runs, evaluation sets and activity come from EvaluationPreviewData. The
 * chosen range affects the pills' look and none of the figures.
 */
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInsightsVariant.h"

#include <QPainterPath>
#include <algorithm>
#include <cstdio>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// range. The views returned refer to string literals and stay valid for the whole program.
std::string_view label(InsightsTimeRange range) {
  switch (range) {
    case InsightsTimeRange::oneDay: return "24h";
    case InsightsTimeRange::sevenDays: return "7d";
    case InsightsTimeRange::thirtyDays: return "30d";
    case InsightsTimeRange::ninetyDays: return "90d";
  }
  // Reached for a value outside the enumerators; it gives the same text as the range State starts
  // with.
  return "7d";
}

// Looks the card up by the enumerator's numeric value, so the rows must stay in the order of
// InsightsKPI: passRate is row 0 and drift is row 3. The reference points into a function static
// and never dangles.
const InsightsKPIInfo& info(InsightsKPI kpi) {
  // Whether a change is good is stored apart from its sign: P95 latency rises by 220 and is marked
  // as not good. The text in value is written by hand, so editing a series does not update the
  // figure shown beside it.
  static const std::array<InsightsKPIInfo, 4> table{{
      {"Pass rate", "83%", 4.2, true, "%.1f%%", LP::success,
       {0.64, 0.70, 0.68, 0.74, 0.79, 0.77, 0.84, 0.81, 0.87, 0.82, 0.89, 0.86}},
      {"Mean score", "0.86", 0.04, true, "%.2f", LP::accent,
       {0.78, 0.79, 0.81, 0.80, 0.82, 0.83, 0.82, 0.84, 0.85, 0.85, 0.86, 0.86}},
      {"P95 eval latency", "1.42s", 220, false, "%.0fms", LP::danger,
       {0.92, 0.95, 1.02, 1.04, 1.08, 1.18, 1.21, 1.30, 1.34, 1.38, 1.40, 1.42}},
      {"Drift events", "3", 2, false, "%.0f", LP::warning, {0, 0, 1, 1, 0, 1, 2, 2, 1, 2, 3, 3}},
  }};
  return table[static_cast<std::size_t>(kpi)];
}

namespace insights {

// Counts by suite in one pass, finding the suite's existing segment by linear search. Runs of
// suites A, B, B give A (danger, 1) and B (warning, 2); sorting then puts B first, still in the
// warning colour.
std::vector<FailureSegment> failureSegments(const std::vector<EvaluationRunPreview>& runs) {
  static const std::array<ui::Color, 5> palette{LP::danger, LP::warning, LP::accent, LP::info, LP::success};
  std::vector<FailureSegment> segments;
  for (const auto& run : runs) {
    // Everything except passed goes on to be counted, so queued and running runs add to their
    // suite as well as failed ones.
    if (run.status == EvaluationRunStatus::passed) continue;
    auto it = std::find_if(segments.begin(), segments.end(), [&](const FailureSegment& s) { return s.id == run.suite; });
    if (it != segments.end()) {
      ++it->count;
      continue;
    }
    // The size is read before the new segment is added, so the first suite takes colour 0 and a
    // sixth wraps round to colour 0 again.
    segments.push_back({run.suite, run.suite, 1, palette[segments.size() % palette.size()]});
  }
  // Colours are already fixed here and travel with their segments. Suites with equal counts keep
  // the order in which they first appeared, so the bar and legend do not depend on how the sort
  // breaks ties.
  std::stable_sort(segments.begin(), segments.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
  return segments;
}

// Returns one width per segment, in the same order, so callers can index both lists together.
// Counts 3 and 1 in a width of 400 give 298 and 98, which with the gap between them take 398.
std::vector<double> segmentWidths(const std::vector<FailureSegment>& segments, double width) {
  int total = 0;
  for (const auto& s : segments) total += s.count;
  // Keeps the division below defined when the counts add up to zero.
  total = std::max(total, 1);
  std::vector<double> widths;
  // Multiplying by the double width first keeps the division from being an integer one. One run of
  // 200 in a width of 300 would come to -0.5, and the floor still gives it a visible sliver of 2.
  for (const auto& s : segments) widths.push_back(std::max(2.0, width * s.count / total - 2));
  return widths;
}

// Scales the series to its own lowest and highest value, with y growing downwards. For values 0
// and 1 in a 100 by 96 area the points are (0, 92) and (100, 4).
std::vector<ui::Point> areaTrendPoints(const std::vector<double>& values, ui::Size size) {
  // A single value would make n - 1 zero, and an empty list has no lowest or highest element to
  // dereference.
  if (values.size() < 2) return {};
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  // A flat series has no spread; the floor avoids dividing zero by zero and puts every point 4
  // above the bottom.
  const double span = std::max(*hi - *lo, 0.0001);
  std::vector<ui::Point> points;
  const double n = static_cast<double>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    points.push_back({static_cast<double>(i) / (n - 1) * size.width,
                      size.height - (size.height - 8) * ((values[i] - *lo) / span) - 4});
  return points;
}

// The 16 taken off leaves space at the top of the chart, where latencyBars stacks the count over
// each bar. With a largest count of 22 and a height of 120, the 22 bar is 104 high and the 4 bar
// about 5.8.
double latencyBarHeight(int count, int maxCount, double height) {
  return std::max(2.0, height * count / std::max(maxCount, 1) - 16);
}

// Gives the count that the tallest bar stands for. An empty list and a list of zeros both return
// 1, so the result can be used as a divisor.
int latencyMaxCount(const std::vector<LatencyBucket>& buckets) {
  int most = 1;
  if (!buckets.empty()) {
    most = 0;
    for (const auto& b : buckets) most = std::max(most, b.count);
  }
  return std::max(most, 1);
}

// Adding a half moves from the slot's leading edge to its middle: index 3 of 7 buckets in a width
// of 700 gives 3.5 × 100 = 350. The index is the caller's, expected to lie within the buckets;
// nothing here works it out from the counts.
double latencyMedianX(int medianIndex, std::size_t bucketCount, double width) {
  if (bucketCount == 0) return 0;
  return (medianIndex + 0.5) * (width / static_cast<double>(bucketCount));
}

}  // namespace insights

const std::vector<std::string>& EvalLinearInsightsVariant::weekdayLabels() {
  static const std::vector<std::string> labels{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  return labels;
}

// The bars and the axis labels both walk this list in order, so a bucket's position ties its bar
// to its label. latencyDistribution also names the median bucket by position, so adding, moving or
// recounting buckets means checking that index again.
const std::vector<LatencyBucket>& EvalLinearInsightsVariant::latencyBuckets() {
  static const std::vector<LatencyBucket> buckets{{"300", 4},  {"500", 9},  {"700", 14}, {"900", 22},
                                                  {"1.1s", 18}, {"1.3s", 11}, {"1.5s", 6}};
  return buckets;
}

namespace {

// Maps a status to the dot colour of a contributor row; a value outside the enumerators is drawn
// like a running one.
ui::Color insightsStatusColor(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return EvaluationStyle::green;
    case EvaluationRunStatus::failed: return EvaluationStyle::red;
    case EvaluationRunStatus::queued: return EvaluationStyle::amber;
    case EvaluationRunStatus::running: return EvaluationStyle::blue;
  }
  return EvaluationStyle::blue;
}

// The format must consume exactly one double, since snprintf cannot check it. Text longer than 31
// characters is cut and still terminated.
std::string insightsFormat(const char* format, double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

ui::View insightsSparkline(const InsightsKPIInfo& k) {
  return ui::View(LinearSparkline{.values = k.sparklineValues, .color = k.tint, .lineWidth = 1.2});
}

// One selectable card. It keeps no selection of its own: the page passes isActive in and gets the
// click back through onSelect, so a single index in State decides which card is outlined.
struct InsightKPICard {
  InsightsKPI kpi;
  bool isActive = false;
  std::function<void()> onSelect;
  ui::View body(ui::Context&) const {
    const auto& k = info(kpi);
    auto label = ui::VStack(ui::HAlign::leading, 8, {
                                ui::View(LinearEyebrow{.text = k.title, .color = LP::textFaint}),
                                ui::Text(k.value).font(LT::kpi).tracking(-0.5).foreground(LP::text),
                                ui::View(LinearDelta{.value = k.delta, .good = k.deltaIsGood, .format = k.deltaFormat}),
                                insightsSparkline(k).frame(std::nullopt, 50),
                            })
                     .padding(16)
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
    auto button = ui::Button(label, onSelect).buttonStyle(ui::PlainButtonStyle{});
    // The border overlay is there in both states and turns clear when inactive, so selecting a
    // card changes a colour and not the layout.
    return linearSpotlightCard(button, 12, 0.025, 0.065, 260)
        .overlay(ui::RoundedRectangle(12).strokeBorder(isActive ? LP::accent.opacity(0.55) : ui::Color::clear(), 1));
  }
};

// A twelve-point series as grid lines, a gradient area, the line and a dot on the last point.
struct AreaTrendChart {
  std::vector<double> values;
  ui::Color accent;
  ui::View body(ui::Context&) const {
    // The series and colour are copied into the drawing callback, so it does not rely on this
    // struct still existing when the canvas paints.
    return ui::Canvas([values = values, accent = accent](ui::GraphicsContext& g, ui::Size size) {
      const auto points = insights::areaTrendPoints(values, size);
      // With fewer than two values nothing is drawn, grid included; the check also protects the
      // front() and back() calls below.
      if (points.empty()) return;
      for (double f : {0.25, 0.5, 0.75}) {
        QPainterPath grid;
        grid.moveTo(0, size.height * f);
        grid.lineTo(size.width, size.height * f);
        g.stroke(grid, LP::hairline, 0.5);
      }
      // The outline starts on the bottom edge under the first point, follows the series, and drops
      // back to the bottom under the last point, so the fill reaches the base although the lowest
      // value sits 4 above it.
      QPainterPath area;
      area.moveTo(points.front().x, size.height);
      for (const auto& p : points) area.lineTo(p.x, p.y);
      area.lineTo(points.back().x, size.height);
      area.closeSubpath();
      g.fill(area, ui::LinearGradient{ui::Gradient({{accent.opacity(0.3), 0}, {accent.opacity(0.02), 1}}),
                                      ui::UnitPoint::top(), ui::UnitPoint::bottom()});
      // The line is a separate open path; stroking the area's path would also draw its two sides
      // and its base.
      QPainterPath line;
      line.moveTo(points.front().x, points.front().y);
      for (std::size_t i = 1; i < points.size(); ++i) line.lineTo(points[i].x, points[i].y);
      g.stroke(line, accent.opacity(0.9),
               ui::StrokeStyle{.lineWidth = 1.4, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round});
      QPainterPath marker;
      // QRectF takes the top-left corner, so half the 5-point diameter is subtracted to centre the
      // dot on the newest value.
      marker.addEllipse(QRectF(points.back().x - 2.5, points.back().y - 2.5, 5, 5));
      g.fill(marker, accent);
    });
  }
};

// Expects a share from 0 to 1, which is multiplied by the width known at layout: 0.86 in the
// 56-point bar of a contributor row fills about 48.
ui::View scoreBar(double value) {
  return ui::GeometryReader([value](ui::Size s) {
    return ui::ZStack(ui::Alignment::leading(), {
                          ui::Capsule().fill(LP::hairline),
                          ui::Capsule().fill(LP::accent).frame(s.width * value, s.height),
                      });
  });
}

// The change shown is the score's distance from 0.8 in hundredths, while the good mark starts at
// 0.85. A score of 0.82 therefore shows 2.0% and is not marked good.
ui::View contributorRow(const EvaluationSetPreview& set) {
  auto row = ui::HStack(ui::VAlign::center, 8, {
                            ui::Circle().fill(insightsStatusColor(set.status)).frame(6, 6),
                            ui::Text(set.name).font(LT::bodyEm).foreground(LP::text).lineLimit(1).layoutPriority(1).help(set.name),
                            ui::Spacer(8),
                            scoreBar(set.score).frame(56, 4),
                            // The figures keep their width; a long name is the one to shorten.
                            ui::Text(insightsFormat("%.2f", set.score)).font(LT::monoSm).foreground(LP::text).fixedSize(),
                            ui::View(LinearDelta{.value = (set.score - 0.8) * 100, .good = set.score >= 0.85, .format = "%.1f%%"}).fixedSize(),
                        })
                 .padding(6, 4);
  return linearHoverTint(row, 6);
}

ui::View drilldownStrip(int index) {
  // Clamping keeps the array access in range for any index: -1 shows the pass rate and 7 shows
  // drift. The 3 is the last position in kInsightsKPIs and has to grow with it.
  const auto& k = info(kInsightsKPIs[static_cast<std::size_t>(std::clamp(index, 0, 3))]);
  ui::Views axis;
  for (const auto& day : EvalLinearInsightsVariant::weekdayLabels())
    axis.push_back(ui::Text(day).font(LT::monoMicro).foreground(LP::textGhost).frame(ui::FrameBounds{.maxWidth = ui::infinity}));
  auto trend = ui::VStack(ui::HAlign::leading, 8, {
                              ui::HStack(ui::VAlign::firstTextBaseline, 8, {
                                             ui::View(LinearEyebrow{.text = k.title, .color = LP::textFaint}),
                                             ui::Spacer(),
                                             ui::Text(k.value).font(LT::title.monospacedDigit()).foreground(LP::text),
                                             ui::View(LinearDelta{.value = k.delta, .good = k.deltaIsGood, .format = k.deltaFormat}),
                                         }),
                              ui::View(AreaTrendChart{.values = k.sparklineValues, .accent = k.tint}).frame(std::nullopt, 96),
                              ui::HStack(ui::VAlign::center, 8, axis),
                          })
                   .padding(16)
                   .frame(ui::FrameBounds{.maxWidth = ui::infinity});
  ui::Views contributors{ui::HStack(ui::VAlign::center, 8, {
                                        ui::View(LinearEyebrow{.text = "Top contributors", .color = LP::textFaint}),
                                        ui::Spacer(),
                                        ui::Text("score").font(LT::monoMicro).foreground(LP::textGhost),
                                    })};
  const auto& sets = EvaluationPreviewData::evalSets();
  // Takes the sets in list order without sorting, so that order decides which three appear. The
  // min keeps the loop inside a list shorter than three.
  for (std::size_t i = 0; i < std::min<std::size_t>(3, sets.size()); ++i) contributors.push_back(contributorRow(sets[i]));
  contributors.push_back(ui::Spacer(0));
  // Equal minimum and maximum pin this column at 380, leaving the remaining width to the trend
  // chart, whose frame is free to grow.
  auto side = ui::VStack(ui::HAlign::leading, 8, contributors)
                  .padding(16)
                  .frame(ui::FrameBounds{.minWidth = 380, .maxWidth = 380, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  auto shape = ui::RoundedRectangle(12);
  return ui::HStack(ui::VAlign::top, 0, {trend, ui::View(LinearDivider{.axis = ui::Axis::vertical, .color = LP::hairline}), side})
      .frame(ui::FrameBounds{.minHeight = 180})
      .background(shape.fill(ui::Color::white(1, 0.025)))
      .overlay(shape.strokeBorder(LP::hairlineMd, 1));
}

ui::View insightsPanel(ui::Views children) {
  return linearSpotlightCard(ui::VStack(ui::HAlign::leading, 12, std::move(children))
                                 .padding(16)
                                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                             12, 0.025, 0.065, 260);
}

// The segments are moved into the layout callback, which needs the real width before it can size
// the rectangles.
ui::View failureStackedBar(std::vector<FailureSegment> segments) {
  return ui::GeometryReader([segments = std::move(segments)](ui::Size s) {
    const auto widths = insights::segmentWidths(segments, s.width);
    ui::Views bars;
    for (std::size_t i = 0; i < segments.size(); ++i)
      bars.push_back(ui::Rectangle()
                         .fill(segments[i].color.opacity(0.85))
                         .overlay(ui::Rectangle().stroke(ui::Color::white(1, 0.08), 0.5))
                         .frame(widths[i], s.height)
                         .id(segments[i].id));
    // The spacing of 2 is the gap segmentWidths has already taken off each share, so the two
    // numbers must change together.
    return ui::HStack(ui::VAlign::center, 2, bars).frame(s.width, s.height, ui::Alignment::leading());
  });
}

// Bar and legend are built from the same sorted segments, which keeps their order and colours in
// agreement.
ui::View failureBreakdown() {
  const auto segments = insights::failureSegments(EvaluationPreviewData::runs());
  ui::Views legend;
  for (const auto& s : segments)
    legend.push_back(ui::HStack(ui::VAlign::center, 6, {
                                    ui::Circle().fill(s.color).frame(7, 7),
                                    ui::Text(s.label).font(LT::meta).foreground(LP::textMuted),
                                    ui::Text(std::to_string(s.count)).font(LT::monoSm).foreground(LP::text),
                                })
                         .id(s.id));
  legend.push_back(ui::Spacer(0));
  return insightsPanel({
      ui::View(LinearSectionHeader{.title = "Failure breakdown by suite", .subtitle = "Last 7 days"}),
      failureStackedBar(segments).frame(std::nullopt, 18),
      ui::HStack(ui::VAlign::center, 12, legend),
  });
}

ui::View latencyBars(std::vector<LatencyBucket> buckets, int medianIndex) {
  return ui::GeometryReader([buckets = std::move(buckets), medianIndex](ui::Size s) {
    // Returns before the bar width is divided by the number of buckets.
    if (buckets.empty()) return ui::EmptyView();
    const int maxCount = insights::latencyMaxCount(buckets);
    // The 6 matches the spacing between columns in the stack below: seven buckets in a width of
    // 700 give bars 94 wide. In a narrow panel the bars stop shrinking at 8.
    const double barWidth = s.width / static_cast<double>(buckets.size()) - 6;
    ui::Views columns;
    for (std::size_t i = 0; i < buckets.size(); ++i) {
      auto shape = ui::RoundedRectangle(2);
      columns.push_back(ui::VStack(ui::HAlign::center, 2, {
                                       ui::Text(std::to_string(buckets[i].count)).font(LT::monoMicro).foreground(LP::textFaint),
                                       shape.fill(LP::accent.opacity(0.55))
                                           .overlay(shape.strokeBorder(LP::accent.opacity(0.85), 0.6))
                                           .frame(std::max(8.0, barWidth), insights::latencyBarHeight(buckets[i].count, maxCount, s.height)),
                                   })
                            .frame(ui::FrameBounds{.maxWidth = ui::infinity}));
    }
    const double x = insights::latencyMedianX(medianIndex, buckets.size(), s.width);
    // The median line comes last in the stack and so lies over the bars. Shifting it by half its
    // 1-point width centres it on x.
    return ui::ZStack(ui::Alignment::bottomLeading(), {
                          ui::HStack(ui::VAlign::bottom, 6, columns).frame(s.width, s.height, ui::Alignment::bottom()),
                          ui::Rectangle().fill(LP::warning.opacity(0.7)).frame(1, s.height).offset(x - 0.5, 0),
                      });
  });
}

ui::View latencyDistribution() {
  ui::Views axis;
  for (const auto& b : EvalLinearInsightsVariant::latencyBuckets())
    axis.push_back(ui::Text(b.label).font(LT::monoMicro).foreground(LP::textGhost).frame(ui::FrameBounds{.maxWidth = ui::infinity}));
  // The 3 passed to latencyBars is the median bucket's position. The counts add up to 84, and the
  // running totals 4, 13, 27, 49 first pass half of that, 42, at index 3, the 900 bucket.
  return insightsPanel({
      ui::View(LinearSectionHeader{.title = "Latency distribution", .subtitle = "Eval runtime, ms buckets"}),
      latencyBars(EvalLinearInsightsVariant::latencyBuckets(), 3).frame(std::nullopt, 120),
      ui::HStack(ui::VAlign::center, 8, axis),
  });
}

// The chips sit in a horizontal scroll view, so a long list of activity scrolls instead of
// squeezing its one-line titles.
ui::View activityStrip() {
  ui::Views chips;
  for (const auto& item : EvaluationPreviewData::activity())
    chips.push_back(ui::HStack(ui::VAlign::center, 6, {
                                   ui::Circle().fill(item.tint).frame(6, 6),
                                   ui::Text(item.time).font(LT::monoSm).foreground(LP::textMuted),
                                   ui::Text(item.title).font(LT::meta).foreground(LP::text).lineLimit(1),
                               })
                        .padding(10, 6)
                        .overlay(ui::RoundedRectangle(6).strokeBorder(LP::hairlineMd, 1))
                        .id(item.id));
  return ui::VStack(ui::HAlign::leading, 8, {
                        ui::View(LinearEyebrow{.text = "Recent activity", .color = LP::textFaint}),
                        ui::ScrollView(ui::HStack(ui::VAlign::center, 8, chips), ui::ScrollAxes::horizontal, false),
                    });
}

}  // namespace

// Reads the state directly while building, but the callbacks capture the handle from ctx.state and
// write through update, because they run after this call has returned.
ui::View EvalLinearInsightsVariant::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  ui::Views pills;
  for (auto range : kInsightsTimeRanges) {
    const bool active = range == s.range;
    auto shape = ui::RoundedRectangle(6);
    pills.push_back(ui::Button(ui::Text(std::string(label(range)))
                                   .font(LT::metaEm.monospacedDigit())
                                   .foreground(active ? LP::text : LP::textMuted)
                                   .padding(10, 5)
                                   .background(shape.fill(active ? LP::accent.opacity(0.18) : ui::Color::clear()))
                                   .overlay(shape.strokeBorder(active ? LP::accent.opacity(0.55) : ui::Color::clear(), 1)),
                               [st, range] { st.update([range](State& v) { v.range = range; }); })
                        .buttonStyle(ui::PlainButtonStyle{}));
  }
  auto timeRangePills = ui::HStack(ui::VAlign::center, 0, pills)
                            .padding(2)
                            .overlay(ui::RoundedRectangle(8).strokeBorder(LP::hairlineMd, 1));
  auto topBar = ui::HStack(ui::VAlign::firstTextBaseline, 16, {
                               ui::VStack(ui::HAlign::leading, 4, {
                                              ui::HStack(ui::VAlign::center, 6, {
                                                             ui::Text("Evals").font(LT::meta).foreground(LP::textFaint),
                                                             ui::Image("chevron.right")
                                                                 .font(ui::Font::system(8, ui::FontWeight::semibold))
                                                                 .foreground(LP::textGhost),
                                                             ui::Text("Insights").font(LT::meta).foreground(LP::textMuted),
                                                         }),
                                              ui::Text("Quality Insights").font(LT::titleLg).tracking(-0.3).foreground(LP::text),
                                          }),
                               ui::Spacer(0),
                               timeRangePills,
                               ui::HStack(ui::VAlign::center, 4, {
                                              ui::View(LinearIconButton{.systemName = "square.and.arrow.up", .size = 14}),
                                              ui::View(LinearIconButton{.systemName = "arrow.clockwise", .size = 14}),
                                          }),
                           })
                    .frame(ui::FrameBounds{.minHeight = 52});
  ui::Views cards;
  for (std::size_t i = 0; i < kInsightsKPIs.size(); ++i) {
    // The position in kInsightsKPIs is what State.selected stores, what marks the active card and
    // what drilldownStrip looks up, so cards must be built in that array's order.
    const int index = static_cast<int>(i);
    cards.push_back(ui::View(InsightKPICard{.kpi = kInsightsKPIs[i],
                                            .isActive = index == s.selected,
                                            .onSelect = [st, index] { st.update([index](State& v) { v.selected = index; }); }})
                        .id(static_cast<uint64_t>(i)));
  }
  auto page = ui::VStack(ui::HAlign::leading, 24, {
                             topBar,
                             ui::View(LinearDivider{.color = LP::hairline}),
                             ui::HStack(ui::VAlign::top, 12, cards),
                             drilldownStrip(s.selected),
                             ui::HStack(ui::VAlign::top, 16, {failureBreakdown(), latencyDistribution()}),
                             activityStrip(),
                         })
                  .padding(ui::EdgeInsets{.top = 64, .leading = 32, .bottom = 32, .trailing = 32});
  return ui::ZStack({ui::View(LinearCanvas{}), ui::ScrollView(page, ui::ScrollAxes::vertical, true)});
}

}  // namespace skorvel
