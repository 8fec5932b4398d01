// The latency and throughput chart cards and the pipeline card (a stacked bar of the five
// inference stages and a table of their medians, tails and shares).
#include <algorithm>
#include <cstdio>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Charts/Chart.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandChartCard.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandChrome.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardParts.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandPalette.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::command {

namespace ui = platform::ui;
namespace charts = platform::ui::charts;
using ui::FontWeight;
using ui::VAlign;

namespace {

// The stored index can outlive the series it was taken from, so it is checked against the current
// count before use. The sign test comes before the cast, since a negative int would turn into a
// huge size_t.
bool validIndex(const std::optional<int>& index, std::size_t count) { return index && *index >= 0 && std::size_t(*index) < count; }

ui::View chartTooltip(double value, const std::string& unit, ui::Color accent) {
  return ui::HStack(VAlign::center, 5,
                    {ui::Circle().fill(accent).frame(5, 5),
                     ui::Text(tooltipFormatted(value, unit)).font(ui::Font::monospaced(10, FontWeight::medium)).monospacedDigit().foreground(CMD::text)})
      .padding(ui::EdgeInsets{4, 8, 4, 8})
      .background(ui::RoundedRectangle(5).fill(CMD::surfaceHi))
      .overlay(ui::RoundedRectangle(5).strokeBorder(CMD::hairlineHi, 1));
}

}  // namespace

// Hover makes a loop: the overlay turns a pointer position into an index, the handle stores it in
// State, and the next run of this body adds the rule, the enlarged point and the read-out for that
// index. The series itself is never changed by hovering.
ui::View CommandChartCard::body(State& s, ui::Context& ctx) const {
  auto handle = ctx.state(s);
  const std::size_t count = series.size();
  charts::ChartSpec spec;
  std::vector<ui::Point> points;
  points.reserve(count);
  for (const auto& p : series) points.push_back({p.x, p.y});
  spec.areas.push_back({.series = title,
                        .points = points,
                        .fill = ui::LinearGradient{ui::Gradient({{accent.opacity(0.28), 0}, {accent.opacity(0.02), 1}})},
                        .interpolated = true});
  spec.lines.push_back({.series = title, .points = points, .color = accent.opacity(0.95), .stroke = {.lineWidth = 1.3}, .interpolated = true});
  // Marks the newest end of the line. The guard matters because back() on an empty vector is
  // undefined; an empty series gives a chart with axes and no marker.
  if (!series.empty()) spec.points.push_back({.series = title, .x = series.back().x, .y = series.back().y, .symbolSize = 42, .color = accent});
  // An index that no longer fits the series counts as not hovering, so the subscripts here and in
  // the read-out stay in range.
  const bool hovering = validIndex(s.hoverIndex, count);
  if (hovering) {
    const CmdPoint& h = series[std::size_t(*s.hoverIndex)];
    spec.rules.push_back({.x = h.x, .color = CMD::hairlineHi, .stroke = {.lineWidth = 1, .dash = {2, 2}}});
    spec.points.push_back({.series = "hover", .x = h.x, .y = h.y, .symbolSize = 56, .color = accent});
  }
  spec.xAxis.hidden = true;
  spec.yAxis.desiredCount = 3;
  spec.yAxis.side = charts::AxisSide::leading;
  // The unit is copied into the closure because the spec is moved into the chart, which may ask
  // for labels after this body has returned.
  spec.yAxis.label = [unit = unit](double v) { return axisLabel(v, unit); };
  spec.yAxis.gridColor = CMD::gridline;
  spec.yAxis.labelFont = ui::Font::monospaced(9);
  spec.yAxis.labelColor = CMD::textGhost;
  spec.plotBackground = CMD::surfaceLo.opacity(0.5);
  // Captures the handle and the point count by value, not the series, so the callback holds no
  // reference to this card.
  spec.overlay = [handle, count](const charts::ChartProxy& proxy) {
    const ui::Rect plot = proxy.plotFrame;
    return ui::ZStack(ui::Alignment::topLeading(),
                      {// Stands in for the hidden x axis.
                       ui::Rectangle().fill(CMD::hairline).frame(plot.width, 1).offset(plot.x, plot.maxY() - 1),
                       ui::Rectangle()
                           .fill(ui::Color::clear())
                           .contentShape(ui::Rectangle())
                           .onContinuousHover([handle, proxy, count](std::optional<ui::Point> at) {
                             // Stays empty when the pointer has left, and that empty value is what
                             // clears the hover.
                             std::optional<int> index;
                             // The pointer position is turned into a data x value first. Since
                             // buildSparkSeries gives point i the x value i, rounding that value
                             // yields the index: 11.6 selects point 12.
                             if (at) index = hoverIndex(proxy.xValue(at->x), count);
                             const State* current = handle.get();
                             // Most pointer moves stay nearest to the same point. Returning early
                             // here avoids a state update, and so a repaint, for each of them.
                             if (current && current->hoverIndex == index) return;
                             handle.update([index](State& v) { v.hoverIndex = index; });
                           })});
  };
  const std::string line = subtitle + "  \u00B7  (" + unit + ")";
  ui::View header = ui::HStack(VAlign::top, 8,
                               {cardTitleInline(title, line), ui::Spacer(),
                                ui::Text(trailing)
                                    .font(ui::Font::monospaced(10, FontWeight::medium))
                                    .foreground(CMD::textMuted)
                                    .padding(ui::EdgeInsets{4, 8, 4, 8})
                                    .background(ui::RoundedRectangle(5).fill(CMD::surfaceHi))
                                    .overlay(ui::RoundedRectangle(5).strokeBorder(CMD::hairline, 1))})
                        .padding(ui::EdgeInsets{14, 16, 0, 16});
  // Uses the same hovering flag as the rule and point above, so the three appear and vanish
  // together.
  ui::View readout = hovering ? chartTooltip(series[std::size_t(*s.hoverIndex)].y, unit, accent)
                                    .padding(8)
                                    .transition(ui::Transition::opacity().withAnimation(CMD::M::hover()))
                              : ui::EmptyView();
  ui::View chart = charts::Chart(std::move(spec)).overlay(readout, ui::Alignment::topTrailing()).padding(ui::EdgeInsets{6, 12, 12, 12});  // room above for the top axis label
  return commandCard(ui::VStack(ui::HAlign::leading, 10, {header, chart})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}));
}

// The pill reads the current metrics while the series comes from the caches, so the chart changes
// only when rebuildIfNeeded finds a new summary. The unit string also selects the formatting: "ms"
// makes axisLabel multiply by 1000, so the series holds seconds.
ui::View latencyChartCard(const Parts& p) {
  return CommandChartCard{.title = "Latency",
                          .subtitle = "p50 per trace",
                          .unit = "ms",
                          .trailing = "p95 " + TraceFormatter::duration(p.s.metrics.p95Duration),
                          .accent = CMD::accent,
                          .series = p.s.caches.latencySeries};
}

ui::View throughputChartCard(const Parts& p) {
  char trailing[48];
  // snprintf bounds the text to the buffer, cutting off an extremely large value rather than
  // overrunning it. The buffer is then copied into the card's string.
  std::snprintf(trailing, sizeof trailing, "%.1f t/s med", p.s.metrics.tokensPerSecondP50);
  return CommandChartCard{.title = "Throughput",
                          .subtitle = "tokens / second",
                          .unit = "t/s",
                          .trailing = trailing,
                          .accent = CMD::success,
                          .series = p.s.caches.throughputSeries};
}

namespace {

// With a width the text is right-aligned in a fixed column; without one it takes its natural size.
// The widths passed by pipelineCard (52, 52 and 34) repeat the column widths in stageRow, so
// change them in both places.
ui::View headerText(const char* text, std::optional<double> width) {
  ui::View t = ui::Text(text).font(ui::Font::system(8, FontWeight::semibold)).tracking(0.8).foreground(CMD::textFaint);
  return width ? t.frame(*width, std::nullopt, ui::Alignment::trailing()) : t;
}

// Needs a total above zero, which pipelineCard provides. A stage of 0.3 in a total of 1.2 shows
// "25%". Each percentage is rounded by itself, so a column can add up to 99 or 101.
ui::View stageRow(const StageItem& stage, double total) {
  char percent[16];
  std::snprintf(percent, sizeof percent, "%.0f%%", stage.value / total * 100);
  ui::View row =
      ui::HStack(VAlign::center, 10,
                 {ui::Circle().fill(stage.color).frame(5, 5),
                  ui::Text(stage.name).font(ui::Font::system(11)).foreground(CMD::text).lineLimit(1), ui::Spacer(),
                  ui::Text(TraceFormatter::duration(stage.value)).font(ui::Font::monospaced(10, FontWeight::medium)).monospacedDigit().foreground(CMD::text)
                      .frame(52, std::nullopt, ui::Alignment::trailing()),
                  ui::Text(TraceFormatter::duration(stage.p95)).font(ui::Font::monospaced(10)).monospacedDigit().foreground(CMD::textMuted)
                      .frame(52, std::nullopt, ui::Alignment::trailing()),
                  ui::Text(percent).font(ui::Font::monospaced(9, FontWeight::medium)).monospacedDigit().foreground(CMD::textFaint)
                      .frame(34, std::nullopt, ui::Alignment::trailing())})
          .padding(ui::EdgeInsets{3, 8, 3, 8});
  // The wrapper holds the hover flag per row, so the tint is tracked for one row without touching
  // the dashboard's state.
  return ui::View(CommandRowHover{row});
}

}  // namespace

// The bar and the table are drawn from one shared list and one total, so widths and percentages
// describe the same figures. Before the caches are first filled, the stages are computed straight
// from the metrics.
ui::View pipelineCard(const Parts& p) {
  const auto stages = std::make_shared<const std::vector<StageItem>>(
      p.s.caches.stages.empty() ? pipelineStages(p.s.metrics) : p.s.caches.stages);
  double sum = 0;
  for (const auto& stage : *stages) sum += stage.value;
  // The floor keeps the divisions below defined when all medians are zero: each row then shows
  // "0%" and each segment falls back to its minimum width.
  const double total = sum <= 0.0001 ? 0.0001 : sum;
  // The segments run past the bar by their gaps; the card's clip keeps them inside it.
  ui::View bar = ui::GeometryReader([stages, total](ui::Size size) {
                   ui::Views segments;
                   // A segment is never narrower than 4, so a tiny stage stays visible. In a bar
                   // 400 wide, a stage of 0.003 in a total of 1.2 works out at 1 and is drawn as
                   // 4, which adds to the overrun.
                   for (const auto& stage : *stages)
                     segments.push_back(ui::Rectangle()
                                            .fill(ui::LinearGradient{ui::Gradient({{stage.color, 0}, {stage.color.opacity(0.85), 1}})})
                                            .frame(std::max(size.width * stage.value / total, 4.0), size.height));
                   return ui::HStack(VAlign::center, 2, std::move(segments))
                       .fixedSize()
                       .clipShape(ui::RoundedRectangle(3))
                       .frame(size.width, size.height, ui::Alignment::leading());
                 })
                     .frame(std::nullopt, 8)
                     .clipped()
                     .padding(ui::EdgeInsets{0, 16, 0, 16});
  ui::View tableHeader = ui::HStack(VAlign::center, 10,
                                    {ui::EmptyView().frame(15, std::nullopt), headerText("STAGE", std::nullopt), ui::Spacer(),
                                     headerText("P50", 52), headerText("P95", 52), headerText("%", 34)})
                             .padding(ui::EdgeInsets{0, 16, 0, 16});
  ui::Views rows;
  // Rows keep their place (and hover) across rebuilds by index.
  for (std::size_t i = 0; i < stages->size(); ++i) rows.push_back(stageRow((*stages)[i], total).id(std::uint64_t(i + 1)));
  return commandCard(ui::VStack(ui::HAlign::leading, 14,
                                {cardHeader("PIPELINE", "Inference stages \u00B7 p50"), bar, tableHeader,
                                 ui::VStack(ui::HAlign::center, 2, std::move(rows)).padding(ui::EdgeInsets{0, 10, 14, 10})})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()}));
}

}  // namespace skorvel::command
