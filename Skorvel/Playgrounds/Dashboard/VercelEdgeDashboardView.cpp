/*
 * Builds a full-window page from session and metric values: a title bar above three columns, the
 * outer two of fixed width and the middle one taking what is left. File-local helpers turn plain
 * values into small views, and the column methods assemble them into headers, rows and footers
 * that body() joins. Event lists, segment widths, bar heights and short ids come from free
 * functions named edge…, so this code mainly decides layout and colour. Nothing is kept between
 * evaluations; the middle column reads the playground clock afresh whenever it is built.
 */
#include "Skorvel/Playgrounds/Dashboard/VercelEdgeDashboardView.h"

#include <fmt/format.h>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

ui::Font mono(double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Font::system(size, weight, ui::FontDesign::monospaced);
}
ui::Font sys(double size, ui::FontWeight weight = ui::FontWeight::regular) { return ui::Font::system(size, weight); }
// Takes the text by value and moves it into the view, so a temporary string is not copied a second
// time.
ui::View label(std::string text, ui::Font font, ui::Color color) {
  return ui::Text(std::move(text)).font(font).foreground(color);
}
// Sets no colour, so the icon takes the foreground of the stack around it; a caller has to set one
// there, as microStat does.
ui::View symbol(std::string name, double size, ui::FontWeight weight) {
  return ui::Image(std::move(name)).font(ui::Font::system(size, weight));
}
// Equal minimum and maximum heights pin the line to 1 point, while the infinite maximum width lets
// it span whatever it is laid over.
ui::View hline(ui::Color color) {
  return ui::Rectangle().fill(color).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1});
}
ui::View vline(ui::Color color) {
  return ui::Rectangle().fill(color).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity});
}
// The line is an overlay, not a stacked child, so it adds no height and lies on the view's bottom
// edge. Call this after the background is applied, or the background would be outside the line.
ui::View withBottomLine(ui::View v) { return v.overlay(hline(VE::hairline), ui::Alignment::bottom()); }

// The order of modifiers matters: the frame stretches the text to the full column width first,
// then padding and background wrap it, so the tint reaches both edges of the column.
ui::View columnHeader(const std::string& title, const std::string& subtitle) {
  return withBottomLine(ui::VStack(ui::HAlign::leading, 4,
                                   {label(title, mono(9, ui::FontWeight::semibold), VE::green).tracking(1.2),
                                    label(subtitle, mono(10), VE::textFaint)})
                            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                            .padding(16, 12)
                            .background(ui::Fill(VE::surfaceHi.opacity(0.5))));
}

ui::View microStat(const std::string& icon, const std::string& text) {
  return ui::HStack(ui::VAlign::center, 4, {symbol(icon, 8, ui::FontWeight::semibold), ui::Text(text).font(mono(9, ui::FontWeight::medium))})
      .foreground(VE::textFaint);
}

// Lays out one session of the left column: a timeline marker, then the id with its badge, the
// device name and two small figures. The selected flag changes the dot's colour and the row's
// background and leaves the layout alone.
ui::View deploymentRow(const DashboardSession& session, bool selected) {
  // The line under the dot has no maximum height, so it takes the height the row offers and
  // successive rows read as a timeline. The 6 points of top padding lower the dot towards the id's
  // line of text.
  ui::View mark = ui::VStack(ui::HAlign::center, 4,
                             {ui::Circle().fill(selected ? VE::green : VE::textGhost).frame(6, 6),
                              ui::Rectangle().fill(VE::hairline).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity})})
                      .padding(ui::Edge::top, 6);
  // The badge wording depends on the device alone: a simulator gives "preview", anything else
  // "production". Both use the same green.
  ui::View badge = label(session.device.isSimulator ? "preview" : "production", mono(9, ui::FontWeight::medium), VE::green)
                       .padding(6, 2)
                       .background(ui::RoundedRectangle(3).fill(VE::green.opacity(0.14)));
  // The length is clamped at zero, so a session whose end lies before its start never shows a
  // negative time: start 100 and end 97 give max(0, -3) = 0. The device name is held to one line
  // so that a long one does not make its row taller.
  ui::View text = ui::VStack(
      ui::HAlign::leading, 4,
      {ui::HStack(ui::VAlign::center, 6, {label(edgeShortID(session.id), mono(11, ui::FontWeight::semibold), VE::text), badge}),
       label(session.device.name, sys(11), VE::textMuted).lineLimit(1),
       ui::HStack(ui::VAlign::center, 10,
                  {microStat("clock", TraceFormatter::duration(std::max(0.0, session.endedAt - session.startedAt))),
                   microStat("bolt.fill", std::to_string(session.summary().totalInferenceCalls))})});
  // The zero-minimum spacer takes the leftover width, which keeps the text on the leading side and
  // lets the background span the column.
  return ui::HStack(ui::VAlign::top, 10, {mark, text, ui::Spacer(0)})
      .padding(14, 12)
      .background(ui::Fill(selected ? VE::surfaceHi : ui::Color::clear()));
}

// Makes one heading of the event table. A given width fixes the column; an empty one lets it
// stretch, which is how the latency heading follows the flexible bar column of eventRow. Numeric
// columns pass leading as false so the heading lines up with right-aligned figures.
ui::View railHeader(const std::string& text, std::optional<double> width, bool leading) {
  ui::View t = label(platform::foundation::uppercased(text), mono(9, ui::FontWeight::semibold), VE::textFaint).tracking(1);
  const ui::Alignment a = leading ? ui::Alignment::leading() : ui::Alignment::trailing();
  return width ? t.frame(*width, std::nullopt, a) : t.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = a});
}

// The segments depend on a width that is known only at layout, so they are worked out inside the
// reader. The latency is captured by value because the closure can run after this function has
// returned.
ui::View latencyBar(double ms) {
  return ui::GeometryReader([ms](ui::Size size) {
    const auto s = edgeLatencySegments(ms, size.width);
    // Captures the size by reference, which holds because the helper is used up within this one
    // call of the closure.
    auto seg = [&](ui::Color c, double w) { return ui::Rectangle().fill(c).frame(w, size.height); };
    // Five children at spacing 1 have four gaps, and these come on top of the segment widths:
    // segments totalling 200 points end at 203, before the gap to the spacer. The spacer takes the
    // remaining width, so short bars stay at the leading edge and their lengths can be compared
    // between rows.
    return ui::HStack(ui::VAlign::center, 1,
                      {seg(VE::textGhost, s.queue), seg(VE::blue, s.prompt), seg(VE::green, s.decode),
                       seg(VE::orange, s.ttftTail), ui::Spacer(0)})
        .frame(size.width, size.height)
        .overlay(hline(VE::hairline), ui::Alignment::bottom());
  });
}

// Lays out one event in six columns, of which only the bar is flexible. The fixed ones take 70 +
// 170 + 170 + 60 + 60 = 530 points, the gaps 50 and the side padding 32, so a 1000-point row
// leaves 388 for the bar. The status text is chosen from the ok flag, not read from a stored code,
// and the latency is rounded to whole milliseconds, so 842.6 reads "843".
ui::View eventRow(const EdgeEvent& e) {
  return ui::HStack(ui::VAlign::center, 10,
                    {label(e.relative, mono(10), VE::textFaint).frame(70, std::nullopt, ui::Alignment::leading()),
                     label(e.device, sys(11, ui::FontWeight::medium), VE::text).lineLimit(1).frame(170, std::nullopt, ui::Alignment::leading()),
                     label(e.model, mono(10), VE::textMuted).lineLimit(1).frame(170, std::nullopt, ui::Alignment::leading()),
                     latencyBar(e.latencyMs).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 14, .maxHeight = 14}),
                     label(fmt::format("{:.0f}", e.latencyMs), mono(10, ui::FontWeight::medium), VE::text)
                         .frame(60, std::nullopt, ui::Alignment::trailing()),
                     label(e.ok ? "200" : "5xx", mono(10, ui::FontWeight::semibold), e.ok ? VE::green : VE::red)
                         .frame(60, std::nullopt, ui::Alignment::trailing())})
      .padding(16, 9);
}

ui::View legendDot(ui::Color color, const std::string& text) {
  return ui::HStack(ui::VAlign::center, 5,
                    {ui::Rectangle().fill(color).frame(10, 3), label(text, mono(9, ui::FontWeight::medium), VE::textMuted)});
}

// Draws one bar per height returned by edgeSparkHeights, scaled to the height found at layout. The
// values are copied into the closure, so the caller's vector may go away. Bottom alignment makes
// the bars rise from a common baseline.
ui::View edgeSparkline(const std::vector<double>& values, ui::Color color) {
  return ui::GeometryReader([values, color](ui::Size size) {
    ui::Views bars;
    // The height is pinned and the width left open, so the bars share the width evenly. In the
    // 300-point summary column the block's padding leaves 268 points; 28 bars with 27 gaps of 2
    // then have 214 to share, about 7.6 each.
    for (double h : edgeSparkHeights(values, size.height))
      bars.push_back(ui::Rectangle().fill(color.opacity(0.7)).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = h, .maxHeight = h}));
    return ui::HStack(ui::VAlign::bottom, 2, std::move(bars)).frame(size.width, size.height, ui::Alignment::bottom());
  });
}

// Stacks a title line, the main figure, a sparkline and a caption. The accent colours both the dot
// and the bars, so one argument keeps them matched. Equal-width digits stop the main figure from
// shifting sideways as its value changes.
ui::View summaryBlock(const std::string& title, const std::string& hero, const std::string& sub, ui::Color accent,
                      const std::vector<double>& spark) {
  return ui::VStack(ui::HAlign::leading, 10,
                    {ui::HStack(ui::VAlign::firstTextBaseline,
                                {label(platform::foundation::uppercased(title), mono(9, ui::FontWeight::semibold), VE::textFaint)
                                     .tracking(1),
                                 ui::Spacer(), ui::Circle().fill(accent).frame(5, 5)}),
                     label(hero, sys(22, ui::FontWeight::medium), VE::text).monospacedDigit(),
                     edgeSparkline(spark, accent).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 24, .maxHeight = 24}),
                     label(sub, mono(10), VE::textMuted)})
      .padding(16);
}

// The spacer between name and value pushes the value to the trailing edge, so the figures of
// stacked rows line up there. The colour marks the dot alone.
ui::View hwRow(const std::string& name, const std::string& value, ui::Color color) {
  return ui::HStack({ui::Circle().fill(color).frame(5, 5), label(name, mono(10), VE::textMuted), ui::Spacer(),
                     label(value, mono(11, ui::FontWeight::medium), VE::text)});
}

}  // namespace

ui::View VercelEdgeDashboardView::body(ui::Context&) const {
  // Equal minimum and maximum widths hold the outer columns at 260 and 300, so the middle one gets
  // the rest: 840 points of a 1400-point window. The hairlines are overlays on the inner edges and
  // take no width of their own.
  return ui::VStack(ui::HAlign::center, 0,
                    {terminalTopBar(),
                     ui::HStack(ui::VAlign::center, 0,
                                {deploymentsColumn()
                                     .background(ui::Fill(VE::surface))
                                     .frame(ui::FrameBounds{.minWidth = kDeploymentsWidth, .maxWidth = kDeploymentsWidth, .maxHeight = ui::infinity})
                                     .overlay(vline(VE::hairline), ui::Alignment::trailing()),
                                 liveRailColumn().frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                                 summaryColumn()
                                     .background(ui::Fill(VE::surface))
                                     .frame(ui::FrameBounds{.minWidth = kSummaryWidth, .maxWidth = kSummaryWidth, .maxHeight = ui::infinity})
                                     .overlay(vline(VE::hairline), ui::Alignment::leading())})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(ui::Fill(VE::bg));
}

ui::View VercelEdgeDashboardView::terminalTopBar() const {
  ui::View buttons = ui::HStack(ui::VAlign::center, 6,
                                {ui::Circle().fill(colorFromHex(0xFF5F57u)).frame(10, 10),
                                 ui::Circle().fill(colorFromHex(0xFEBC2Eu)).frame(10, 10),
                                 ui::Circle().fill(colorFromHex(0x28C840u)).frame(10, 10)})
                         .opacity(0.35);
  // The muted foreground on the stack reaches the icon, which has no colour of its own; the three
  // labels set theirs closer in and keep them.
  ui::View title = ui::HStack(ui::VAlign::center, 6,
                              {symbol("terminal", 10, ui::FontWeight::semibold),
                               label("zolva@edge", mono(11, ui::FontWeight::medium), VE::text),
                               label("\u2014", mono(11), VE::textFaint),
                               label("observability/dashboard", mono(11), VE::textMuted)})
                       .foreground(VE::textMuted);
  // The state shows twice, in the dot's colour and in the words with a filled or hollow mark, so
  // it can be read without telling the colours apart.
  ui::View live = ui::HStack(ui::VAlign::center, 6,
                             {ui::Circle().fill(receiverLive ? VE::green : VE::textGhost).frame(6, 6),
                              label(receiverLive ? "\u25CF live" : "\u25CB offline", mono(10, ui::FontWeight::medium), VE::textMuted)});
  // The two spacers split the free width evenly, which centres the title between the side groups.
  // It sits in the exact middle of the bar only when those groups are equally wide.
  return withBottomLine(ui::HStack(ui::VAlign::center, 10, {buttons, ui::Spacer(), title, ui::Spacer(), live})
                            .padding(14, 10)
                            .background(ui::Fill(VE::surfaceHi)));
}

ui::View VercelEdgeDashboardView::deploymentsColumn() const {
  ui::Views rows;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    // The first session is the highlighted one, so the order of the vector decides the selection.
    // Rows are identified by session id and so keep their identity when the list is reordered; ids
    // therefore need to be unique.
    rows.push_back(ui::VStack(ui::HAlign::leading, 0, {deploymentRow(sessions[i], i == 0), hline(VE::divider)})
                       .id(sessions[i].id));
  }
  ui::View footer = ui::VStack(ui::HAlign::leading, 6,
                               {hline(VE::hairline),
                                ui::HStack(ui::VAlign::center, 6,
                                           {symbol("plus", 9, ui::FontWeight::semibold),
                                            ui::Text("new run").font(mono(10, ui::FontWeight::medium))})
                                    .foreground(VE::textMuted)
                                    .padding(14, 12)});
  // The heading and footer stand outside the scroll view and stay in place while the rows move.
  // With no sessions the list is empty and the heading reads "0 active".
  return ui::VStack(ui::HAlign::leading, 0,
                    {columnHeader("DEPLOYMENTS", std::to_string(sessions.size()) + " active"),
                     ui::ScrollView(ui::LazyVStack(ui::HAlign::leading, 0, std::move(rows)), ui::ScrollAxes::vertical, false),
                     ui::Spacer(0), footer});
}

ui::View VercelEdgeDashboardView::liveRailColumn() const {
  // The clock is read once and passed in, so the relative times of all rows are measured from the
  // same moment.
  const auto events = edgeEvents(sessions, playgrounds::PlaygroundClock::now());
  ui::Views rows;
  // Rows are identified by position, not by event. When a new event arrives at the front, row 0
  // keeps its identity and changes its content.
  for (std::size_t i = 0; i < events.size(); ++i)
    rows.push_back(ui::VStack(ui::HAlign::leading, 0, {eventRow(events[i]), hline(VE::divider)}).id(std::uint64_t(i)));
  // These widths, the spacing of 10 and the side padding of 16 repeat those in eventRow. Change
  // them together, or the headings drift away from their columns.
  ui::View header = withBottomLine(ui::HStack(ui::VAlign::center, 10,
                                              {railHeader("t", 70, true), railHeader("device", 170, true),
                                               railHeader("model", 170, true), railHeader("latency", std::nullopt, true),
                                               railHeader("ms", 60, false), railHeader("status", 60, false)})
                                       .padding(16, 8)
                                       .background(ui::Fill(VE::surfaceHi.opacity(0.6))));
  // The colours and their order repeat the segments in latencyBar, so a change there has to be
  // made here too for the key to stay true.
  ui::View legend = ui::HStack(ui::VAlign::center, 18,
                               {legendDot(VE::textGhost, "queue"), legendDot(VE::blue, "prompt"), legendDot(VE::green, "decode"),
                                legendDot(VE::orange, "ttft tail"), ui::Spacer(),
                                label(edgeLegendFigures(metrics), mono(9, ui::FontWeight::semibold), VE::textFaint).tracking(0.6)})
                        .padding(16, 10)
                        .background(ui::Fill(VE::surfaceHi.opacity(0.6)))
                        .overlay(hline(VE::hairline), ui::Alignment::top());
  return ui::VStack(ui::HAlign::leading, 0,
                    {columnHeader("INFERENCE PIPELINE \u00B7 LIVE", "latest 30 events"), header,
                     ui::ScrollView(ui::LazyVStack(ui::HAlign::leading, 0, std::move(rows)), ui::ScrollAxes::vertical, false),
                     ui::Spacer(0), legend});
}

ui::View VercelEdgeDashboardView::summaryColumn() const {
  const DashboardMetrics& m = metrics;
  // There is no tolerance: a rate of exactly zero gives green, and the smallest positive rate
  // gives red.
  const ui::Color errorAccent = m.errorRate > 0 ? VE::red : VE::green;
  ui::View divider = hline(VE::divider);
  // The GPU figure is printed as it comes, already in percent, while the last figure is multiplied
  // by 1000 to be shown in milliseconds: 0.0123 becomes "12.3 ms".
  ui::View hardware = ui::VStack(ui::HAlign::leading, 10,
                                 {label("HARDWARE", mono(9, ui::FontWeight::semibold), VE::textFaint).tracking(1),
                                  hwRow("gpu", fmt::format("{:.0f}%", m.peakGPUPercent), VE::blue),
                                  hwRow("memory", fmt::format("{:.0f} MB", m.peakMemoryMB), VE::green),
                                  hwRow("ane", fmt::format("{:.1f} ms", m.aneHardwareExecutionP50 * 1000), VE::orange)})
                          .padding(16);
  // Each block hands its main figure to edgeSpark as well, so the bars are derived from that
  // single number. The one divider view is placed four times, between the five sections.
  ui::View blocks = ui::VStack(
      ui::HAlign::leading, 0,
      {summaryBlock("Latency", TraceFormatter::duration(m.p50Duration), "p50 \u00B7 p95 " + TraceFormatter::duration(m.p95Duration),
                    VE::blue, edgeSpark(m.p50Duration, 28)),
       divider,
       summaryBlock("TTFT", TraceFormatter::duration(m.ttftP50), "p50 \u00B7 p95 " + TraceFormatter::duration(m.ttftP95), VE::violet,
                    edgeSpark(m.ttftP50, 28)),
       divider,
       summaryBlock("Throughput", fmt::format("{:.1f} t/s", m.tokensPerSecondP50), "median", VE::green,
                    edgeSpark(m.tokensPerSecondP50, 28)),
       divider,
       summaryBlock("Errors", TraceFormatter::errorRate(m.errorRate), std::to_string(m.anomalyCount) + " anomalies detected",
                    errorAccent, edgeSpark(m.errorRate, 28)),
       divider, hardware});
  return ui::VStack(ui::HAlign::leading, 0,
                    {columnHeader("SUMMARY", "last 24h"), ui::ScrollView(blocks, ui::ScrollAxes::vertical, false)});
}

}  // namespace skorvel
