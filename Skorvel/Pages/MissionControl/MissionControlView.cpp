#include "Skorvel/Pages/MissionControl/MissionControlView.h"

#include <algorithm>
#include <chrono>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/AppState/AppStateEvaluations.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryFleetMissionControlView.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailControls.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/VitalsSessionDetailView.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;
namespace cc = platform::concurrency;
using State = MissionControlView::State;

namespace {

constexpr const char* kTimeWindowLabel = "Last 24h";
constexpr const char* kComparisonWindowLabel = "Previous 24h";

MissionControlView::Compute engineOr(const MissionControlView::Compute& compute) {
  if (compute) return compute;
  return [](std::span<const zolva::tracekit::Trace> traces, std::span<const MissionControlDeviceRosterEntry> roster, Date now) {
    return MissionControlViewModel::compute(traces, roster, now);
  };
}

cc::Duration seconds(double s) {
  return std::chrono::duration_cast<cc::Duration>(std::chrono::duration<double>(std::max(0.0, s)));
}

std::vector<std::string> sortedIDs(const std::vector<zolva::tracekit::Trace>& traces) {
  std::vector<std::string> ids;
  ids.reserve(traces.size());
  for (const auto& t : traces) ids.push_back(t.id());
  std::sort(ids.begin(), ids.end());
  return ids;
}

cc::Task<void> refresh(ui::StateHandle<State> st, AppState* app, MissionControlView::Compute compute, std::function<Date()> clock) {
  co_await cc::sleepFor(seconds(MissionControlView::refreshDebounce));
  st.update([](State& s) { s.isComputing = true; });
  auto job = [traces = app->traces(), roster = app->missionControlDeployedDevices(), now = clock(), compute] {
    return std::make_shared<const MissionControlMetrics>(compute(traces, roster, now));
  };
  // A cancelled run throws here and drops the value; the computation itself runs to its end.
  auto value = co_await cc::runOnWorker(std::move(job));
  st.update([&](State& s) {
    s.metrics = std::move(value);
    s.isComputing = false;
    s.awaitingRefresh = false;
  });
}

cc::Task<void> liveWindowEnd(ui::StateHandle<State> st, AppState* app, std::function<Date()> clock) {
  const Date now = clock();
  if (!app->isReceiverLive(now, MissionControlView::stalenessInterval)) co_return;
  const auto arrival = app->lastTraceArrivalAt();
  if (!arrival) co_return;
  co_await cc::sleepFor(seconds(*arrival + MissionControlView::stalenessInterval - now + MissionControlView::timerSlack));
  st.update([](State& s) { ++s.receiverLiveRefreshTick; });
}

}  // namespace

VitalsSessionDetailView MissionControlView::sessionDetail(const SessionSummary& session,
                                                          const std::shared_ptr<const MissionControlMetrics>& metrics, AppState* app) {
  VitalsSessionDetailView detail{.session = session};
  // The stored metrics of the last refresh, not the interim ones of this rendering.
  detail.metrics = metrics;
  detail.notable = std::shared_ptr<const std::vector<NotableSession>>(metrics, &metrics->notableSessions);
  detail.allSessions = std::shared_ptr<const std::vector<SessionSummary>>(metrics, &metrics->allSessions);
  detail.onClose = [app] { app->setInspectedSession(std::nullopt); };
  detail.onSelectSession = [app](const SessionSummary& other) { app->setInspectedSession(other); };
  detail.onCreateEvalSet = [app, session] { (void)app->evaluations().createEvalSetFromSession(session); };
  detail.onOpenTraceInTraces = [app, trace = session.trace] { app->openTraceInTraces(trace); };
  detail.onOpenSpanInTraces = [app, trace = session.trace](const zolva::tracekit::TelemetrySpan& span) { app->openTraceInTraces(trace, span); };
  return detail;
}

ui::View MissionControlView::loadingSkeleton(ui::Color card) {
  auto row = [card](int n, double height) {
    ui::Views cards;
    for (int i = 0; i < n; ++i)
      cards.push_back(ui::RoundedRectangle(12).fill(card).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = height, .maxHeight = height}));
    return ui::HStack(ui::VAlign::center, 12, std::move(cards));
  };
  return ui::VStack(ui::HAlign::center, 12, {row(3, 120), row(2, 100), row(3, 200)})
      .padding(ui::EdgeInsets{0, 16, 40, 16})
      .accessibilityLabel("Loading fleet")
      .redacted();
}

ui::View MissionControlView::body(State& s, ui::Context& ctx) const {
  auto& app = ctx.environment<AppState>();
  const auto& palette = ctx.environment<ZolvaThemeManager>().palette();
  const bool reduceMotion = ctx.env().reduceMotion;
  AppState* appPtr = &app;
  auto st = ctx.state(s);
  const auto wallClock = clock ? clock : std::function<Date()>(platform::foundation::currentDate);
  const auto engine = engineOr(compute);

  // Keys of the two tasks (reading them subscribes this screen to their members).
  const RefreshKey refreshKey{app.tracesGeneration(), app.deviceRosterGeneration()};
  const ReceiverLiveKey liveKey{app.isReceiverRunning(), app.lastTraceArrivalAt()};
  // The tick is part of the state: every bump renders this screen again.
  const bool live = app.isReceiverLive(wallClock(), stalenessInterval) && s.receiverLiveRefreshTick >= 0;

  const auto& traces = app.traces();
  const bool loading = app.isLoading();
  std::shared_ptr<const MissionControlMetrics> effective = s.metrics;
  bool skeleton = false;
  if (traces.empty()) {
    if (loading) {
      static const auto empty = std::make_shared<const MissionControlMetrics>();
      effective = empty;
      skeleton = true;
    }
  } else if (s.interimKey != refreshKey) {
    // Once per change of the traces or the roster, not per frame: do the stored metrics belong to
    // these traces? If not, what do these traces give right now?
    s.interimKey = refreshKey;
    const bool current = sortedIDs(traces) == s.metrics->sourceTraceIDs;
    std::size_t spans = 0;
    for (const auto& t : traces) spans += t.spanCount();
    s.awaitingRefresh = !current && spans > interimOnMainSpanCount;
    s.interim = current || s.awaitingRefresh ? nullptr
                                             : std::make_shared<const MissionControlMetrics>(
                                                   engine(traces, app.missionControlDeployedDevices(), wallClock()));
    if (s.interim) effective = s.interim;
  } else if (s.interim) {
    // The refresh run stored metrics since: they hold when they match the traces.
    if (s.interim->sourceTraceIDs == s.metrics->sourceTraceIDs) s.interim = nullptr;
    else effective = s.interim;
  }

  ui::View content;
  if (skeleton) {
    content = ui::ScrollView(loadingSkeleton(palette.surface1), ui::ScrollAxes::vertical, false);
  } else {
    auto fleetScreen = ObservatoryFleetMissionControlView::make(effective, live, kTimeWindowLabel, kComparisonWindowLabel);
    fleetScreen.receiverListening = app.isReceiverRunning();
    ui::View fleet = fleetScreen;
    content = (s.isComputing || s.awaitingRefresh) && effective->totalTraces == 0 ? fleet.redacted() : fleet;
  }

  // The session-detail layer.
  const auto& inspected = app.inspectedSession();
  std::optional<std::string> inspectedID;
  ui::View layer = ui::EmptyView();
  if (inspected) {
    inspectedID = inspected->id();
    auto close = [appPtr] { appPtr->setInspectedSession(std::nullopt); };
    ui::Transition transition = reduceMotion ? ui::Transition::opacity()
                                             : ui::Transition::move(ui::Edge::trailing).combined(ui::Transition::opacity());
    ui::View closeShortcut = ui::Button("", close)
                                 .keyboardShortcut('w', ui::EventModifiers::command)
                                 .frame(0, 0)
                                 .opacity(0)
                                 .accessibilityHidden();
    layer = ui::View(SessionDetailModalShell{ui::ZStack({ui::View(sessionDetail(*inspected, s.metrics, appPtr)), closeShortcut})})
                .onKeyPress([appPtr](const ui::KeyPress& k) {
                  if (k.key != ui::KeyEquivalent::escape || k.phase == ui::KeyPhase::up) return ui::KeyResult::ignored;
                  appPtr->setInspectedSession(std::nullopt);
                  return ui::KeyResult::handled;
                })
                .id(*inspectedID)
                .transition(transition);
  }
  std::optional<ui::Animation> layerAnimation;
  if (!reduceMotion) layerAnimation = ui::Animation::easeInOut(0.22);

  // The open detail covers the fleet whole: what lies under it is not read out.
  return content.accessibilityHidden(inspected.has_value())
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(palette.bg)
      .overlay(ui::ZStack({layer}).animation(layerAnimation, ui::AnyValue(inspectedID)), ui::Alignment::topLeading())
      .task(ui::AnyValue(refreshKey), [st, appPtr, engine, wallClock] { return refresh(st, appPtr, engine, wallClock); })
      .task(ui::AnyValue(liveKey), [st, appPtr, wallClock] { return liveWindowEnd(st, appPtr, wallClock); });
}

}  // namespace skorvel
