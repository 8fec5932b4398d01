// The Classic dashboard's sessions card: the newest eight sessions in a table that fades in once,
// or a waiting state.
#include "Platform/Concurrency/Executor.h"
#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardScope.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::classic {

using State = LinearDashboardView::State;

namespace {

ui::View emptySessions() {
  ui::View ring = ui::ZStack({ui::Circle()
                                  .stroke(LinearPalette::hairlineMd, ui::StrokeStyle{.lineWidth = 1, .dash = {2, 3}})
                                  .frame(64, 64),
                              symbolImage("dot.radiowaves.left.and.right", 22).foreground(LinearPalette::textGhost)})
                      .padding(ui::Edge::top, 8);
  return ui::VStack(ui::HAlign::center, 10,
                    {ring, styledText("Awaiting signal", LinearType::bodyEm, LinearPalette::textMuted),
                     styledText("Launch a Zolva-instrumented app to populate activity.", LinearType::meta,
                                LinearPalette::textFaint)})
      .padding(ui::EdgeInsets{.top = 40, .leading = 0, .bottom = 40, .trailing = 0})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

ui::View latencyBar(const DashboardSession& session, bool hasError) {
  const auto summary = session.summary();
  const ui::Color color = hasError ? LinearPalette::danger : LinearPalette::accent;
  const double scale = latencyBarScale(summary.latencyP50Ms, summary.latencyP95Ms, summary.latencyP99Ms);
  const double p50 = summary.latencyP50Ms / scale, p95 = summary.latencyP95Ms / scale;
  ui::View bar = ui::GeometryReader([=](ui::Size size) {
                   return ui::ZStack(ui::Alignment::leading(),
                                     {ui::Capsule().fill(LinearPalette::hairline).frame(size.width, 3),
                                      ui::Capsule().fill(color.opacity(0.35)).frame(std::max(0.0, p95 * size.width), 3),
                                      ui::Capsule().fill(color).frame(std::max(0.0, p50 * size.width), 3)})
                       .frame(size.width, size.height, ui::Alignment::leading());
                 }).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 3, .maxHeight = 3});
  return ui::HStack(ui::VAlign::center, 10,
                    {bar, styledText(latencyLabel(summary.latencyP50Ms), LinearType::monoSm, LinearPalette::textMuted)
                              .monospacedDigit()
                              .frame(54, std::nullopt, ui::Alignment::trailing())});
}

}  // namespace

ui::View LinearDashboardScope::sessionsCard() const {
  ui::View header = LinearSectionHeader{
      .title = "Sessions",
      .subtitle = "Recent runs from connected devices",
      .trailing = ui::HStack(ui::VAlign::center, 10,
                             {styledText(showingText(s.sessions.size()), LinearType::monoSm, LinearPalette::textFaint)
                                  .monospacedDigit(),
                              ui::View(LinearIconButton{.systemName = "arrow.up.arrow.down", .size = 12}),
                              ui::View(LinearIconButton{.systemName = "line.3.horizontal.decrease", .size = 12})})};
  if (s.sessions.empty())
    return spotlightCard(ui::VStack(ui::HAlign::leading, 16, {header, emptySessions()}).padding(20), 12, 0.035);

  auto headerText = [](const char* text, std::optional<double> width, bool leading) {
    ui::View t = styledText(text, LinearType::eyebrow, LinearPalette::textFaint).tracking(0.8);
    const ui::Alignment a = leading ? ui::Alignment::leading() : ui::Alignment::trailing();
    return width ? t.frame(*width, std::nullopt, a) : t.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = a});
  };
  auto column = [](std::string text, ui::Color color, double width) {
    return styledText(std::move(text), LinearType::mono, color)
        .monospacedDigit()
        .lineLimit(1)
        .frame(width, std::nullopt, ui::Alignment::trailing());
  };
  ui::Views rows{ui::HStack(ui::VAlign::center, 0,
                            {headerText("Device", std::nullopt, true), headerText("Latency (p50 \u00B7 p95)", 200, true),
                             headerText("Calls", 56, false), headerText("Duration", 84, false),
                             headerText("Started", 84, false)})
                     .padding(10, 6),
                 LinearDivider{}};
  const std::size_t shown = std::min(s.sessions.size(), kShownSessions);
  for (std::size_t i = 0; i < shown; ++i) {
    const DashboardSession& session = s.sessions[i];
    const bool hasError = sessionHasError(session, traces);
    const auto summary = session.summary();
    const ui::Color ring = hasError                          ? LinearPalette::danger
                           : summary.totalInferenceCalls != 0 ? LinearPalette::success
                                                              : LinearPalette::textGhost;
    ui::View row =
        ui::HStack(ui::VAlign::center, 12,
                   {ui::Circle().strokeBorder(ring, 1.5).frame(12, 12),
                    ui::VStack(ui::HAlign::leading, 2,
                               {styledText(session.device.name, LinearType::bodyEm, LinearPalette::text).lineLimit(1),
                                styledText(sessionSubtitle(session), LinearType::meta, LinearPalette::textFaint).lineLimit(1)})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                    latencyBar(session, hasError).frame(200),
                    column(std::to_string(summary.totalInferenceCalls), LinearPalette::textMuted, 56),
                    column(TraceFormatter::duration(sessionDurationSeconds(session)), LinearPalette::textMuted, 84),
                    column(platform::foundation::formatRelative(session.startedAt, now,
                                                                platform::foundation::RelativeUnitsStyle::shortUnits),
                           LinearPalette::textFaint, 84)})
            .padding(10);
    std::optional<ui::Animation> entrance;
    if (!reduceMotion) entrance = ui::Animation::easeOut(0.32).delay(double(i) * 0.035);
    rows.push_back(linearHoverTint(row, 6)
                       .opacity(s.sessionsAppeared ? 1 : 0)
                       .offset(0, s.sessionsAppeared ? 0 : 4)
                       .animation(entrance, ui::AnyValue(s.sessionsAppeared))
                       .id(session.id));
    if (i + 1 < shown) rows.push_back(ui::View(LinearDivider{}).padding(ui::Edge::leading, 10));
  }
  ui::View table = ui::VStack(ui::HAlign::center, 0, std::move(rows)).onAppear([st = st, reduce = reduceMotion] {
    // Laid out hidden first, then shown on the next turn so the rows animate in.
    if (reduce) {
      st.update([](State& v) { v.sessionsAppeared = true; });
      return;
    }
    platform::concurrency::mainExecutor().post([st] { st.update([](State& v) { v.sessionsAppeared = true; }); });
  });
  return spotlightCard(ui::VStack(ui::HAlign::leading, 16, {header, table}).padding(20), 12, 0.035);
}

}  // namespace skorvel::classic
