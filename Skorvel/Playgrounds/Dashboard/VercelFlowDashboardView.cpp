/*
 * Renders a vertically scrolling page of three sections: a header, a grid of six metric tiles and
 * a strip of session cards. tile() is the shared frame: it takes texts, a colour list and a
 * finished chart from one of the chart helpers, and uses the first colour as accent. tileGradient
 * supplies the colouring of charts, tiles and avatars, which keeps them alike. The large figures
 * come from the metrics, while the line and bar charts plot flowSyntheticSeries with constants
 * given here and do not follow the metrics.
 */
#include "Skorvel/Playgrounds/Dashboard/VercelFlowDashboardView.h"

#include <QPainterPath>
#include <fmt/format.h>

#include "Platform/UI/Charts/Chart.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

namespace ui = platform::ui;
namespace charts = platform::ui::charts;

namespace {

ui::Font sys(double size, ui::FontWeight weight = ui::FontWeight::regular) { return ui::Font::system(size, weight); }
ui::Font mono(double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Font::system(size, weight, ui::FontDesign::monospaced);
}
ui::View label(std::string text, ui::Font font, ui::Color color) {
  return ui::Text(std::move(text)).font(font).foreground(color);
}

// The path is computed from the rectangle it is given, so it scales with its frame. In the 18 by
// 16 frame used by the header, with its origin at zero, the tip is at (9, 0) and the base runs
// from (18, 16) to (0, 16), as y grows downwards.
ui::Shape triangle() {
  return ui::PathShape([](const ui::Rect& r) {
    QPainterPath path;
    path.moveTo(r.midX(), r.minY());
    path.lineTo(r.maxX(), r.maxY());
    path.lineTo(r.minX(), r.maxY());
    path.closeSubpath();
    return path;
  });
}

// Applies one opacity to all colours and runs them from the top leading to the bottom trailing
// corner. The default of 1 serves solid marks; lineAreaChart passes 0.25 for its area.
ui::LinearGradient tileGradient(const std::vector<ui::Color>& colors, double opacity = 1) {
  std::vector<ui::Color> faded;
  for (const auto& c : colors) faded.push_back(c.opacity(opacity));
  return {.gradient = ui::Gradient::colors(faded), .startPoint = ui::UnitPoint::topLeading(), .endPoint = ui::UnitPoint::bottomTrailing()};
}

// Copies the series into the chart's point type in the same order; the chart helpers depend on
// that order when they take the first and last x as the ends.
std::vector<ui::Point> chartPoints(const std::vector<FlowPoint>& series) {
  std::vector<ui::Point> out;
  for (const auto& p : series) out.push_back({p.x, p.y});
  return out;
}

// Common starting point of the line and bar charts: both axes are hidden, and the caller adds
// marks and, where it has data, an x range.
charts::ChartSpec bareChart() {
  charts::ChartSpec spec;
  spec.xAxis.hidden = spec.yAxis.hidden = true;
  return spec;
}

ui::View lineAreaChart(const std::vector<FlowPoint>& series, const std::vector<ui::Color>& colors) {
  charts::ChartSpec spec = bareChart();
  // The range needs at least two points, since with one the first and last x coincide and the span
  // would be zero; the chart is then left to its own default. The series has to be sorted by x,
  // because its ends are taken as the limits.
  const auto points = chartPoints(series);
  // The series runs edge to edge.
  if (points.size() > 1) spec.xDomain = charts::ChartDomain{points.front().x, points.back().x};
  spec.areas.push_back({.series = "clear", .points = points, .fill = ui::Color::clear(), .interpolated = true});
  // The area uses the gradient at a quarter of its opacity and the line below uses it in full, so
  // the curve stands out from its own filling though both share the same points.
  spec.areas.push_back({.series = "area", .points = points, .fill = tileGradient(colors, 0.25), .interpolated = true});
  // An empty colour list falls back to the text colour here, as it does in barChart and tile, so
  // front() is never called on an empty vector.
  spec.lines.push_back({.series = "line",
                        .points = points,
                        .color = colors.empty() ? VF::text : colors.front(),
                        .stroke = {.lineWidth = 1.8, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round},
                        .interpolated = true,
                        .style = tileGradient(colors)});
  return charts::Chart(spec).allowsHitTesting(false);
}

ui::View barChart(const std::vector<FlowPoint>& series, const std::vector<ui::Color>& colors) {
  charts::ChartSpec spec = bareChart();
  // Bars are centred on their x, so the range is widened by half a step on each side to keep the
  // outer ones from being cut: x from 0 to 23 gives -0.5 to 23.5. An empty series sets no range
  // and adds no bars.
  if (!series.empty()) spec.xDomain = charts::ChartDomain{series.front().x - 0.5, series.back().x + 0.5};
  for (const auto& p : series)
    spec.bars.push_back({.series = "bars", .x = p.x, .y = p.y, .width = 6, .cornerRadius = 2,
                         .color = colors.empty() ? VF::text : colors.front(), .style = tileGradient(colors)});
  return charts::Chart(spec).allowsHitTesting(false);
}

// Draws a faint full circle as track and over it an arc for the progress, a fraction from 0 to 1.
// A circle's outline starts at the trailing side, so the arc is turned by -90 degrees to begin at
// the top; 0.25 then ends at the trailing side. The 10-point stroke is centred on the outline and
// reaches 5 points beyond it, so the caller has to leave room around the ring.
ui::View ringChart(double progress, const std::vector<ui::Color>& colors) {
  return ui::ZStack({ui::Circle().stroke(VF::hairline, ui::StrokeStyle{.lineWidth = 10, .lineCap = ui::LineCap::butt}),
                     ui::Circle()
                         .trim(0, progress)
                         .stroke(tileGradient(colors), ui::StrokeStyle{.lineWidth = 10, .lineCap = ui::LineCap::round})
                         .rotationEffect(-90)})
      .aspectRatio(1, false);
}

// Three rows of four square cells. The squares are sized to fit the chart frame's height as well
// as a quarter of its width, so the grid never spills out of its tile.
ui::View agentGrid(std::int64_t count, const std::vector<ui::Color>& colors) {
  return ui::GeometryReader([count, colors](ui::Size size) {
           constexpr double kGap = 6;
           // Worked through for a reader 400 wide and 108 high, which is the 120-point chart frame
           // less the padding: the width allows (400 - 48 - 18) / 4 = 83.5 and the height (108 -
           // 12 - 12) / 3 = 28, so the squares are 28 points.
           const double byWidth = (size.width - 48 - 3 * kGap) / 4;
           const double byHeight = (size.height - 12 - 2 * kGap) / 3;
           // The clamp matters when the space is smaller than the gaps and margins, where both
           // quotients can turn negative and would give an invalid frame size.
           const double side = std::max(0.0, std::min(byWidth, byHeight));
           ui::Views rows;
           // The row count is derived from kFlowAgentCells, while the height formula above divides
           // by a literal 3 and allows for two gaps. A change to the constant needs a matching
           // change there.
           for (int row = 0; row < kFlowAgentCells / 4; ++row) {
             ui::Views cells;
             for (int column = 0; column < 4; ++column) {
               // Cells are numbered along the rows, so they light up from the top leading corner:
               // a count of 5 fills the first row and one cell of the second. Zero leaves the
               // whole grid faint, and a count beyond the number of cells simply lights them all.
               const int i = row * 4 + column;
               cells.push_back(i < count ? ui::RoundedRectangle(3).fill(tileGradient(colors)).frame(side, side)
                                         : ui::RoundedRectangle(3).fill(VF::hairline).opacity(0.8).frame(side, side));
             }
             rows.push_back(ui::HStack(ui::VAlign::center, kGap, std::move(cells)));
           }
           return ui::VStack(ui::HAlign::center, kGap, std::move(rows)).frame(size.width, size.height);
         })
      .padding(24, 6);
}

ui::View tile(const std::string& title, const std::string& hero, const std::string& delta, const std::vector<ui::Color>& colors,
              ui::View chart) {
  const ui::Color accent = colors.empty() ? VF::text : colors.front();
  // The icon is chosen from the delta text itself, so a change in how a delta is written can
  // change the icon as well as the words. One foreground on the stack colours both.
  ui::View capsule = ui::HStack(ui::VAlign::center, 4,
                                {ui::Image(std::string(flowDeltaSymbol(delta))).font(sys(9, ui::FontWeight::semibold)),
                                 ui::Text(delta).font(mono(10, ui::FontWeight::medium))})
                         .foreground(accent)
                         .padding(8, 3)
                         .background(ui::Capsule().fill(accent.opacity(0.12)));
  // The chart and its bottom padding take 132 of the tile's 260 points, leaving 128 for the title
  // and main figure. The zero-minimum spacer absorbs what they do not use, so the charts of
  // neighbouring tiles sit at the same height.
  ui::View content = ui::VStack(
      ui::HAlign::leading, 0,
      {ui::HStack(ui::VAlign::firstTextBaseline,
                  {label(title, sys(10, ui::FontWeight::semibold), VF::textMuted)
                       .textCase(ui::TextCase::uppercase)
                       .tracking(1),
                   ui::Spacer(), capsule})
           .padding(ui::EdgeInsets{.top = 18, .leading = 20, .bottom = 0, .trailing = 20}),
       label(hero, sys(48), VF::text).monospacedDigit().tracking(-1.2).lineLimit(1).padding(ui::EdgeInsets{.top = 6, .leading = 20, .bottom = 0, .trailing = 20}),
       ui::Spacer(0),
       chart.frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 120, .maxHeight = 120})
           .padding(ui::EdgeInsets{.top = 0, .leading = 12, .bottom = 12, .trailing = 12})});
  auto shape = ui::RoundedRectangle(14);
  // The layers are drawn in order: the opaque-looking surface, a gradient at 0.06 that only tints
  // it, then the content. The border is an overlay drawn inside the edge, so it neither adds to
  // the tile's size nor spills into the grid's gaps.
  return ui::ZStack({shape.fill(VF::surface), shape.fill(tileGradient(colors)).opacity(0.06), content})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 260, .maxHeight = 260})
      .overlay(shape.strokeBorder(VF::hairline, 1));
}

}  // namespace

ui::View VercelFlowDashboardView::body(ui::Context&) const {
  ui::View stack = ui::VStack(ui::HAlign::leading, 32, {header(), tileGrid(), sessionStrip()})
                       .padding(ui::EdgeInsets{.top = 28, .leading = 40, .bottom = 40, .trailing = 40});
  // Frame and background are applied outside the scroll view, so the backdrop fills the window
  // even when the content is short and stays still while it scrolls.
  return ui::ScrollView(stack, ui::ScrollAxes::vertical, false)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(ui::Fill(VF::bg));
}

ui::View VercelFlowDashboardView::header() const {
  ui::Views pills;
  for (const char* name : {"1h", "24h", "7d", "30d"}) {
    // Wrapping the name in a string_view compares the characters; comparing the bare pointer with
    // the literal would compare addresses.
    const bool selected = std::string_view(name) == "24h";
    auto shape = ui::RoundedRectangle(5);
    // Unselected pills get the same padding and a clear border, so selected and unselected ones
    // differ in colour and not in layout.
    pills.push_back(label(name, mono(11, ui::FontWeight::medium), selected ? VF::text : VF::textMuted)
                        .padding(10, 6)
                        .background(shape.fill(selected ? VF::surface : ui::Color::clear()))
                        .overlay(shape.strokeBorder(selected ? VF::hairlineHi : ui::Color::clear(), 1))
                        .id(name));
  }
  auto groupShape = ui::RoundedRectangle(8);
  ui::View timeframePills = ui::HStack(ui::VAlign::center, 4, std::move(pills))
                                .padding(3)
                                .background(groupShape.fill(VF::surface))
                                .overlay(groupShape.strokeBorder(VF::hairline, 1));
  ui::View brand = ui::HStack(ui::VAlign::center, 12,
                              {triangle().fill(VF::text).frame(18, 16),
                               ui::VStack(ui::HAlign::leading, 2,
                                          {label("ZOLVA \u00B7 OBSERVABILITY", sys(10, ui::FontWeight::semibold), VF::textFaint).tracking(1.4),
                                           label("Inference Analytics", sys(22), VF::text)})});
  return ui::HStack(ui::VAlign::center, 16, {brand, ui::Spacer(), timeframePills, productionBadge()});
}

ui::View VercelFlowDashboardView::productionBadge() const {
  auto shape = ui::RoundedRectangle(6);
  // The wording is fixed; receiverLive changes only the dot's colour and its glow. The shadow
  // stays in the chain with a clear colour when off, so the view keeps the same structure in both
  // states.
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Circle()
                         .fill(receiverLive ? VF::neonGreen : VF::textGhost)
                         .frame(6, 6)
                         .shadow(receiverLive ? VF::neonGreen.opacity(0.8) : ui::Color::clear(), 4),
                     label("Production", sys(11, ui::FontWeight::medium), VF::text)})
      .padding(12, 7)
      .background(shape.fill(VF::surface))
      .overlay(shape.strokeBorder(VF::hairline, 1));
}

ui::View VercelFlowDashboardView::tileGrid() const {
  const DashboardMetrics& m = metrics;
  // With three columns these six tiles fill two rows in the order given. Each colour pair appears
  // twice in a call, once for the tile's accent and tint and once for the chart, and both have to
  // be changed together. The ring's padding of 18 leaves 84 of the 120 points, which gives its
  // overhanging stroke room.
  ui::Views tiles{
      tile("Requests", std::to_string(m.totalTraces), "+12%", {VF::blue, VF::cyan},
           lineAreaChart(flowSyntheticSeries(40, 24, 48), {VF::blue, VF::cyan})),
      tile("Latency p95", TraceFormatter::duration(m.p95Duration), "\u22128%", {VF::magenta, VF::pink},
           lineAreaChart(flowSyntheticSeries(0.7, 0.35, 48), {VF::magenta, VF::pink})),
      tile("Tokens / sec", fmt::format("{:.0f}", m.tokensPerSecondP50), "+4.2%", {VF::emerald, VF::neonGreen},
           barChart(flowSyntheticSeries(48, 18, 24), {VF::emerald, VF::neonGreen})),
      tile("TTFT p50", TraceFormatter::duration(m.ttftP50), "\u221214%", {VF::amber, VF::orange},
           lineAreaChart(flowSyntheticSeries(0.14, 0.08, 48), {VF::amber, VF::orange})),
      tile("Error rate", TraceFormatter::errorRate(m.errorRate), flowErrorDelta(m), {VF::rose, VF::red},
           ringChart(flowRingProgress(m.errorRate), {VF::rose, VF::red}).padding(18)),
      tile("Active agents", std::to_string(m.uniqueAgents), std::to_string(m.toolCallCount) + " tool calls",
           {VF::violet, VF::purple}, agentGrid(m.uniqueAgents, {VF::violet, VF::purple})),
  };
  // The columns share the width equally after two gaps of 16: a 1200-point window less the page
  // padding of 80 leaves 1120, so each tile is (1120 - 32) / 3, about 363 points wide.
  std::vector<ui::GridItem> columns(3, ui::GridItem::flexible(10, ui::infinity, 16));
  return ui::LazyVGrid(columns, 16, std::move(tiles));
}

ui::View VercelFlowDashboardView::sessionStrip() const {
  ui::Views cards;
  // Limits the cards to kFlowStripCards and also guards the loop when there are fewer sessions.
  // The total in the heading still counts the full list, so it can exceed the number of cards.
  const std::size_t shown = std::min(sessions.size(), kFlowStripCards);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& s = sessions[i];
    auto shape = ui::RoundedRectangle(10);
    ui::View avatar = ui::ZStack({ui::RoundedRectangle(6).fill(tileGradient({VF::blue, VF::cyan})),
                                  label(flowAvatarLetter(s.device.name), sys(13, ui::FontWeight::semibold), ui::Color::black())})
                          .frame(34, 34);
    // The infinite maximum width makes the cards share the strip evenly, so fewer sessions give
    // wider cards. The frame comes before the background, which therefore covers the stretched
    // width and not just the text.
    cards.push_back(ui::HStack(ui::VAlign::center, 12,
                               {avatar,
                                ui::VStack(ui::HAlign::leading, 3,
                                           {label(s.device.name, sys(12, ui::FontWeight::medium), VF::text).lineLimit(1),
                                            label(flowSessionSubtitle(s), mono(10, ui::FontWeight::medium), VF::textFaint)}),
                                ui::Spacer()})
                        .padding(12)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                        .background(shape.fill(VF::surface))
                        .overlay(shape.strokeBorder(VF::hairline, 1))
                        .id(s.id));
  }
  // With no sessions the heading still appears with "0 total", above an empty row.
  return ui::VStack(ui::HAlign::leading, 16,
                    {ui::HStack({label("RECENT DEPLOYMENTS", sys(10, ui::FontWeight::semibold), VF::textMuted).tracking(1),
                                 ui::Spacer(), label(std::to_string(sessions.size()) + " total", mono(11, ui::FontWeight::medium), VF::textFaint)}),
                     ui::HStack(ui::VAlign::center, 12, std::move(cards))});
}

}  // namespace skorvel
