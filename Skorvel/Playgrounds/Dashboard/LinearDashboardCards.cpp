// The Classic dashboard's main cards: the request timeline, the metric tiles and the pipeline.
#include <algorithm>

#include "Platform/Host/KeyHints.h"
#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Charts/Chart.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardScope.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::classic {

namespace charts = platform::ui::charts;

namespace {

// Works byte by byte, so it is meant for plain ASCII titles. The unsigned char parameter matters:
// std::tolower is undefined for the negative values a plain char can hold.
std::string lowercased(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

std::vector<ui::Point> chartPoints(const std::vector<ChartPoint>& series) {
  std::vector<ui::Point> out;
  out.reserve(series.size());
  for (const auto& p : series) out.push_back({p.x, p.y});
  return out;
}

// The value uses monospaced digits so that the legend keeps its width when a figure changes but
// not its digit count.
ui::View legendDot(ui::Color color, const std::string& label, const std::string& value) {
  return ui::HStack(ui::VAlign::center, 6, {dot(6, color), styledText(label, LinearType::meta, LinearPalette::textMuted),
                                            styledText(value, LinearType::monoSm, LinearPalette::text).monospacedDigit()});
}

ui::View footerStat(const std::string& label, const std::string& value) {
  return ui::HStack(ui::VAlign::center, 6, {styledText(label, LinearType::meta, LinearPalette::textFaint),
                                            styledText(value, LinearType::mono, LinearPalette::textMuted).monospacedDigit()});
}

}  // namespace

// Builds the whole chart as data, without touching a view. The TTFT line, the throughput line and
// the anomaly markers are all derived from the latency series passed in, so they follow whatever
// range the caller plots. The lines share the spec's single y axis.
charts::ChartSpec primaryChartSpec(const std::vector<ChartPoint>& latency, std::span<const DashboardSession> sessions,
                                   std::int64_t anomalyCount) {
  const auto ttft = ttftSeries(latency);
  const auto throughput = throughputSeriesNormalized(latency, sessions);
  const auto markers = anomalyMarkers(latency, anomalyCount);
  charts::ChartSpec spec;
  const ui::StrokeStyle solid{.lineWidth = 1.75, .lineCap = ui::LineCap::butt, .lineJoin = ui::LineJoin::round};
  // Each line is told apart by weight and dash as well as colour: p50 is the heaviest at 1.75,
  // TTFT is thin and dashed, throughput lies between at 1.5. The colours have to match the legend
  // in primaryChartCard, which is written out separately.
  spec.lines.push_back({.series = "p50", .points = chartPoints(latency), .color = LinearPalette::accent, .stroke = solid,
                        .interpolated = true});
  spec.lines.push_back({.series = "ttft",
                        .points = chartPoints(ttft),
                        .color = LinearPalette::warning.opacity(0.75),
                        .stroke = {.lineWidth = 1.25, .lineCap = ui::LineCap::butt, .lineJoin = ui::LineJoin::round, .dash = {3, 3}},
                        .interpolated = true});
  spec.lines.push_back({.series = "t/s",
                        .points = chartPoints(throughput),
                        .color = LinearPalette::success,
                        .stroke = {.lineWidth = 1.5, .lineCap = ui::LineCap::butt, .lineJoin = ui::LineJoin::round},
                        .interpolated = true});
  // Marks the last point of the latency line. The check is needed because back() on an empty
  // vector is undefined.
  if (!latency.empty())
    spec.points.push_back(
        {.series = "newest", .x = latency.back().x, .y = latency.back().y, .symbolSize = 32, .color = LinearPalette::accent});
  // Each marker becomes two entries at the same x and y: a dot in the plot and a warning triangle
  // attached to it with a spacing of 2. Change the position in both or they drift apart.
  for (const auto& m : markers) {
    spec.points.push_back({.series = "anomaly", .x = m.x, .y = m.y, .symbolSize = 60, .color = LinearPalette::warning});
    spec.annotations.push_back({.x = m.x,
                                .y = m.y,
                                .content = symbolImage("exclamationmark.triangle.fill", 8).foreground(LinearPalette::warning),
                                .spacing = 2});
  }
  // Lets the y axis start above zero, so that small swings in a high latency stay visible instead
  // of flattening into a line near the top.
  spec.yIncludesZero = false;
  // Goes through pointers so that the loop changes the spec's own axes and not copies of them.
  for (charts::AxisStyle* axis : {&spec.xAxis, &spec.yAxis}) {
    axis->gridColor = LinearPalette::hairline;
    axis->labelColor = LinearPalette::textFaint;
    axis->labelFont = LinearType::monoMicro;
  }
  spec.xAxis.desiredCount = 6;
  spec.yAxis.desiredCount = 4;
  spec.yAxis.side = charts::AxisSide::leading;
  return spec;
}

// The legend and footer figures come from the metrics while the lines come from latency(), so the
// numbers are not read off the plotted points. Only the anomaly count feeds both, as marker input
// for the chart and as text in the footer.
ui::View LinearDashboardScope::primaryChartCard() const {
  const DashboardMetrics& m = s.metrics;
  ui::View legend = ui::HStack(ui::VAlign::center, 16,
                               {legendDot(LinearPalette::accent, "p50 latency", TraceFormatter::duration(m.p50Duration)),
                                legendDot(LinearPalette::warning, "TTFT p50", TraceFormatter::duration(m.ttftP50)),
                                legendDot(LinearPalette::success, "throughput", throughputText(m.tokensPerSecondP50, true))});
  ui::View header = LinearSectionHeader{
      .title = "Request timeline",
      .subtitle = "Latency and throughput across " + lowercased(title(s.timeframe)),
      .trailing = legend};
  // Equal minimum and maximum pin the plot at 200 points high while its width follows the card.
  // With hit testing off, the chart takes no pointer events itself.
  ui::View chart = charts::Chart(primaryChartSpec(latency(), s.sessions, m.anomalyCount))
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 200, .maxHeight = 200})
                       .allowsHitTesting(false);
  // The spacer holds the three figures at the leading edge and pushes the hint to the trailing
  // one. The modifier key's name is asked of the host instead of being written into the text.
  ui::View footer = ui::HStack(ui::VAlign::center, 20,
                               {footerStat("p99", TraceFormatter::duration(m.p99Duration)),
                                footerStat("samples", platform::foundation::formatGrouped(m.totalTraces)),
                                footerStat("anomalies", std::to_string(m.anomalyCount)), ui::Spacer(),
                                styledText("Drag to zoom \u00B7 hold " + std::string(platform::host::optionModifierName()) +
                                               " to pan",
                                           LinearType::monoSm, LinearPalette::textGhost)})
                        .padding(ui::Edge::top, 4);
  return spotlightCard(ui::VStack(ui::HAlign::leading, 16, {header, chart, footer}).padding(20), 12, 0.05);
}

namespace {

// Stacks three rows: label with optional badge, the figure, then sparkline with subtitle. Label,
// figure and subtitle are each held to one line, so tiles next to each other keep the same height.
ui::View miniTile(const MiniTileSpec& t) {
  // The spacer alone parts the label from the badge (at least 4 points), so "Latency p50" and
  // its badge fit a sixth of a 1440-point window.
  ui::Views top{ui::HStack(ui::VAlign::center, 6,
                           {dot(4, t.tint),
                            styledText(t.label, LinearType::eyebrow, LinearPalette::textMuted).tracking(0.4).lineLimit(1)}),
                ui::Spacer(4)};
  // The badge is added only when the tile has a delta; without one the spacer ends the row. The
  // format keeps one decimal, and the doubled percent sign prints a literal one.
  if (t.delta) top.push_back(ui::View(LinearDelta{.value = *t.delta, .good = t.deltaGood, .format = "%.1f%%"}));
  ui::View value = styledText(t.value, LinearType::tile, t.emphasis ? LinearPalette::danger : LinearPalette::text)
                       .tracking(-0.3)
                       .lineLimit(1);
  // The subtitle is fixed to its ideal width and the sparkline is flexible, so in a narrow tile
  // the line shrinks and the text stays whole.
  ui::View bottom = ui::HStack(
      ui::VAlign::center, 8,
      {ui::View(LinearSparkline{.values = sparkSeries(t.sparkSeed), .color = t.tint, .lineWidth = 1.1})
           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 16, .maxHeight = 16, .alignment = ui::Alignment::leading()}),
       styledText(t.sub, LinearType::meta, LinearPalette::textFaint).lineLimit(1).fixedSize(true, false)});
  return spotlightCard(ui::VStack(ui::HAlign::leading, 8, {ui::HStack(ui::VAlign::center, 0, std::move(top)), value, bottom})
                           // 12 at the sides (not 16) so a label and its badge fit a sixth of a 1440-point window.
                           .padding(12, 16)
                           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                       10, 0.065);
}

}  // namespace

ui::View LinearDashboardScope::miniTilesGrid() const {
  // The narrowest tile that holds "Latency p50" and its badge on one line.
  constexpr double narrowest = 150;
  // Builds its own tiles on each call, because the list is moved into the grid and both candidates
  // need a full set.
  auto grid = [&](std::size_t across) {
    ui::Views tiles;
    for (const auto& t : miniTiles(s.metrics)) tiles.push_back(miniTile(t));
    // With columns of at least 150 and gaps of 12, six across need 6 × 150 + 5 × 12 = 960 points
    // and three across need 474. Only the width decides between the two, as the fitting test looks
    // at the horizontal axis alone.
    return ui::LazyVGrid(std::vector<ui::GridItem>(across, ui::GridItem::flexible(narrowest, ui::infinity, 12)), 12, std::move(tiles));
  };
  // Six across where each keeps its label whole, else two rows of three.
  return ui::ViewThatFits({grid(6), grid(3)}, ui::ScrollAxes::horizontal);
}

// The total is computed once and used three times: as the sum in the header, for the widths in the
// bar and for the share column. That keeps all three in agreement; a different total in one place
// would make the shares contradict the bar.
ui::View LinearDashboardScope::pipelineCard() const {
  const auto stages = pipelineStages(s.metrics);
  const double total = pipelineTotal(stages);
  ui::View header = LinearSectionHeader{
      .title = "Inference pipeline",
      .subtitle = "Time spent per stage (median)",
      .trailing = ui::HStack(ui::VAlign::center, 6,
                             {styledText("\u03A3", LinearType::monoSm, LinearPalette::textFaint),
                              styledText(TraceFormatter::duration(total), LinearType::metaEm, LinearPalette::text)
                                  .monospacedDigit()})};
  // Stages and total are captured by value because the drawing runs after this function has
  // returned. The segments are worked out inside, since the width is known only at that point.
  ui::View bar = ui::Canvas([stages, total](ui::GraphicsContext& g, ui::Size size) {
                   const auto segments = pipelineSegments(stages, total, size.width);
                   for (std::size_t i = 0; i < segments.size(); ++i) {
                     QPainterPath path;
                     path.addRect(segments[i].x, 0, segments[i].width, size.height);
                     // The colour is looked up by the segment's index, so pipelineSegments has to
                     // return segments in stage order and never more of them than there are
                     // stages.
                     g.fill(path, stages[i].color);
                   }
                 })
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 10, .maxHeight = 10})
                     .clipShape(ui::RoundedRectangle(4));

  // Heading cells and row cells share their column widths: 140, three times 72, then 60. The
  // numbers appear here and again in the rows below, and both places must change together or the
  // columns no longer line up.
  auto headerText = [](const char* text, double width, bool leading) {
    return styledText(text, LinearType::eyebrow, LinearPalette::textFaint)
        .tracking(0.8)
        .frame(width, std::nullopt, leading ? ui::Alignment::leading() : ui::Alignment::trailing());
  };
  auto cell = [](std::string text, ui::Color color, double width) {
    return styledText(std::move(text), LinearType::mono, color).monospacedDigit().frame(width, std::nullopt, ui::Alignment::trailing());
  };
  ui::Views rows{ui::HStack(ui::VAlign::center, 0,
                            {headerText("Stage", 140, true), ui::Spacer(), headerText("p50", 72, false),
                             headerText("p95", 72, false), headerText("p99", 72, false), headerText("Share", 60, false)})
                     .padding(10, 6),
                 LinearDivider{}};
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const auto& stage = stages[i];
    // The three durations fade from text to muted to faint, so the median reads first. The share
    // is taken from the median as well, not from p95 or p99.
    ui::View row = ui::HStack(ui::VAlign::center, 0,
                              {ui::HStack(ui::VAlign::center, 10,
                                          {dot(6, stage.color), styledText(stage.name, LinearType::body, LinearPalette::text)})
                                   .frame(140, std::nullopt, ui::Alignment::leading()),
                               ui::Spacer(), cell(TraceFormatter::duration(stage.value), LinearPalette::text, 72),
                               cell(TraceFormatter::duration(stage.p95), LinearPalette::textMuted, 72),
                               cell(TraceFormatter::duration(stage.p99), LinearPalette::textFaint, 72),
                               cell(shareText(stage.value, total), LinearPalette::textMuted, 60)})
                       .padding(10, 8);
    rows.push_back(linearHoverTint(row, 6));
    // Dividers go between rows only, with none after the last. Writing i + 1 < size() instead of i
    // < size() - 1 avoids the unsigned wraparound that an empty list would cause.
    if (i + 1 < stages.size()) rows.push_back(LinearDivider{});
  }
  return spotlightCard(
      ui::VStack(ui::HAlign::leading, 16, {header, bar, ui::VStack(ui::HAlign::center, 0, std::move(rows))}).padding(20), 12,
      0.05);
}

}  // namespace skorvel::classic
