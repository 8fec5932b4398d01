#include "Skorvel/Playgrounds/Dashboard/LinearDashboardView.h"

#include "Platform/UI/Material.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardScope.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/DashboardViewModel.h"

namespace skorvel {

using namespace classic;
using State = LinearDashboardView::State;

namespace {

constexpr double kRailWidth = 64;
constexpr double kRightPanelWidth = 320;
constexpr double kNavBarHeight = 48;

std::string selectedTraceKey(const AppState* app) {
  if (!app || !app->selectedTrace()) return {};
  return app->selectedTrace()->traceID().text();
}

}  // namespace

LinearDashboardView::Figures LinearDashboardView::recompute(const AppState* appState) const {
  if (demoMetrics) return {.metrics = *demoMetrics, .sessions = demoSessions.value_or(std::vector<DashboardSession>{})};
  if (!appState) return {.metrics = emptyMetrics(), .sessions = {}};
  const auto& traces = appState->traces();
  Figures out;
  if (const auto& selected = appState->selectedTrace())
    out.metrics = DashboardViewModel::compute(std::span<const zolva::tracekit::Trace>(&*selected, 1));
  else
    out.metrics = DashboardViewModel::compute(traces);
  out.sessions = DashboardSessionBuilder::buildSessions(traces);
  return out;
}

bool LinearDashboardView::receiverIsLive(const AppState* appState) const {
  if (demoReceiverLive) return *demoReceiverLive;
  return appState && appState->otlpReceiver() && appState->isReceiverRunning();
}

ui::View LinearDashboardView::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const AppState* app = ctx.environmentIfPresent<AppState>();
  const bool reduceMotion = ctx.env().reduceMotion;
  std::span<const zolva::tracekit::Trace> traces;
  if (app) traces = app->traces();
  const LinearDashboardScope scope{.s = s,
                                   .st = st,
                                   .traces = traces,
                                   .reduceMotion = reduceMotion,
                                   .receiverIsLive = receiverIsLive(app),
                                   .now = playgrounds::PlaygroundClock::now()};

  auto refresh = [st, view = *this, app] {
    auto figures = view.recompute(app);
    st.update([&](State& v) {
      v.metrics = std::move(figures.metrics);
      v.sessions = std::move(figures.sessions);
    });
  };

  ui::View columns = ui::HStack(ui::VAlign::center, 0,
                                {
                                    scope.leftRail(),
                                    LinearDivider{.axis = ui::Axis::vertical, .color = LinearPalette::hairline},
                                    scope.mainColumn(),
                                    LinearDivider{.axis = ui::Axis::vertical, .color = LinearPalette::hairline},
                                    scope.rightPanel().frame(kRightPanelWidth),
                                })
                         .padding(ui::Edge::top, kNavBarHeight);
  ui::View page = ui::ZStack(ui::Alignment::top(), {ui::View(LinearCanvas{}), columns, scope.glassNavBar()})
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});

  return page
      .onAppear([refresh, st, reduceMotion] {
        refresh();
        if (reduceMotion) return;
        // The dot's own animation keyed to the heartbeat carries the beat: this appearance also
        // refreshes the figures, and that change (without animation) renders in the same frame.
        st.update([](State& v) { v.heartbeat = 1; });
      })
      .onChange(ui::AnyValue(traces.size()), refresh)
      .onChange(ui::AnyValue(selectedTraceKey(app)), refresh)
      .onChange(ui::AnyValue(app ? app->tracesGeneration() : 0), refresh);
}

}  // namespace skorvel

namespace skorvel::classic {

namespace {

struct RailItem {
  const char* symbol;
  const char* tip;
  bool active;
};

ui::View railIcon(const RailItem& item) {
  ui::View glyph = symbolImage(item.symbol, 15)
                       .foreground(item.active ? LinearPalette::text : LinearPalette::textMuted)
                       .frame(34, 34)
                       .background(ui::RoundedRectangle(7).fill(ui::Color::white().opacity(item.active ? 0.06 : 0)));
  ui::View label = item.active ? ui::ZStack(ui::Alignment::leading(),
                                            {ui::RoundedRectangle(2).fill(LinearPalette::accent).frame(2, 18).offset(-14, 0),
                                             glyph})
                               : glyph;
  return ui::Button(label, [] {}).buttonStyle(ui::PlainButtonStyle{}).help(item.tip).accessibilityLabel(item.tip);
}

}  // namespace

ui::View LinearDashboardScope::leftRail() const {
  static constexpr RailItem kTop[] = {{"square.grid.2x2.fill", "Overview", true},
                                      {"list.bullet.indent", "Traces", false},
                                      {"waveform.path.ecg", "Sessions", false},
                                      {"exclamationmark.triangle", "Anomalies", false},
                                      {"cube.transparent", "Models", false}};
  static constexpr RailItem kBottom[] = {{"questionmark.circle", "Help", false}, {"gearshape", "Settings", false}};
  ui::Views items;
  for (const auto& item : kTop) items.push_back(railIcon(item));
  items.push_back(ui::Spacer());
  for (const auto& item : kBottom) items.push_back(railIcon(item));
  return ui::VStack(ui::HAlign::center, 4, std::move(items))
      .padding(ui::EdgeInsets{.top = 12, .leading = 0, .bottom = 12, .trailing = 0})
      .frame(ui::FrameBounds{.minWidth = kRailWidth, .maxWidth = kRailWidth, .maxHeight = ui::infinity});
}

ui::View LinearDashboardScope::liveIndicator() const {
  const double opacity = receiverIsLive ? s.heartbeat * 0.45 + 0.55 : 1;
  const std::optional<ui::Animation> beat =
      reduceMotion ? std::nullopt : std::optional(ui::Animation::easeInOut(2.4).repeatForever(true));
  return ui::HStack(6, {dot(6, receiverIsLive ? LinearPalette::success : LinearPalette::textGhost)
                            .opacity(opacity)
                            .animation(beat, ui::AnyValue(s.heartbeat)),
                        styledText(receiverIsLive ? "Live" : "Offline", LinearType::meta, LinearPalette::textMuted)});
}

ui::View LinearDashboardScope::timeframeControl() const {
  ui::Views segments;
  for (Timeframe t : kAllTimeframes) {
    const bool selected = t == s.timeframe;
    ui::View segment = styledText(std::string(classic::label(t)), LinearType::meta,
                                selected ? LinearPalette::text : LinearPalette::textMuted)
                         .tracking(0.3)
                         .padding(10, 4)
                         .background(ui::RoundedRectangle(6).fill(ui::Color::white().opacity(selected ? 0.08 : 0)));
    segments.push_back(ui::Button(segment, [st = st, t] { st.update([t](State& v) { v.timeframe = t; }); })
                           .buttonStyle(ui::PlainButtonStyle{}));
  }
  return ui::HStack(0, std::move(segments))
      .padding(2)
      .overlay(ui::RoundedRectangle(8).strokeBorder(LinearPalette::hairlineMd, 1));
}

ui::View LinearDashboardScope::glassNavBar() const {
  ui::View breadcrumb = ui::HStack(8, {dot(8, LinearPalette::accent),
                                       styledText("Galdro", LinearType::bodyEm, LinearPalette::text),
                                       symbolImage("chevron.right", 10, ui::FontWeight::semibold)
                                           .foreground(LinearPalette::textGhost),
                                       styledText("Observability", LinearType::body, LinearPalette::textMuted)});
  ui::View tools = ui::HStack(4, {ui::View(LinearIconButton{.systemName = "magnifyingglass", .size = 14}),
                                  ui::View(LinearIconButton{.systemName = "command", .size = 14}),
                                  ui::View(LinearKeyCap{.keys = {"K"}})})
                       .padding(ui::Edge::leading, 4);
  return ui::HStack(ui::VAlign::center, 12, {breadcrumb, ui::Spacer(), liveIndicator(), timeframeControl(), tools})
      .padding(20, 0)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 48, .maxHeight = 48})
      .background(ui::MaterialFill(ui::Material::ultraThin, 0.95))
      .overlay(LinearDivider{.axis = ui::Axis::horizontal, .color = LinearPalette::hairlineMd}, ui::Alignment::bottom());
}

ui::View LinearDashboardScope::mainColumn() const {
  ui::View stack = ui::VStack(ui::HAlign::leading, 32,
                              {heroSection(), primaryChartCard(), miniTilesGrid(), pipelineCard(), sessionsCard()})
                       .padding(ui::EdgeInsets{.top = 24, .leading = 32, .bottom = 40, .trailing = 32})
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  return ui::ScrollView(stack, ui::ScrollAxes::vertical, false)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View LinearDashboardScope::rightPanel() const {
  ui::View stack = ui::VStack(ui::HAlign::leading, 20,
                              {contextHeader(), liveSessionCard(), hardwarePanel(), activityFeed(), ui::Spacer(0)})
                       .padding(20);
  return ui::ScrollView(stack, ui::ScrollAxes::vertical, false)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

}  // namespace skorvel::classic
