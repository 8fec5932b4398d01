#include "Skorvel/Pages/Dashboard/HealthObservatoryView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <fmt/format.h>

#include "Platform/Concurrency/Task.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/KeptPlacement.h"
#include "Platform/UI/LazyHStack.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/Dashboard/Components/AIInsightCard.h"
#include "Skorvel/Pages/Dashboard/Components/InferencePipelineBreakdown.h"
#include "Skorvel/Pages/Dashboard/Components/ObservatoryLayouts.h"
#include "Skorvel/Pages/Dashboard/Components/SessionSwitcherCard.h"
#include "Skorvel/Pages/Dashboard/KPIStripView.h"
#include "Skorvel/Pages/Dashboard/ObservatoryMemo.h"
#include "Skorvel/Pages/Dashboard/ObservatoryCards.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryFormatters.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryInsightRules.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaButtonStyles.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::HAlign;
using ui::VAlign;
using State = HealthObservatoryView::State;
using Handle = ui::StateHandle<State>;

namespace {

std::atomic<std::uint64_t> buildCount{0};

ObservatorySnapshotKey currentKey(const AppState& app) {
  ObservatorySnapshotKey key;
  key.tracesGeneration = app.tracesGeneration();
  if (const auto& t = app.selectedTrace()) key.selectedTraceID = t->id();
  key.selectedSessionID = app.dashboardSelectedSessionID.get();
  key.receiverRunning = app.isReceiverRunning();
  key.deviceCount = app.discoveredDevices().size();
  return key;
}

// A past session is any but the newest; with no sessions at all every session counts as past.
bool isHistorical(const ObservatorySnapshot& o, const DashboardSession& session) {
  return !o.newestSessionID || session.id != *o.newestSessionID;
}

std::shared_ptr<const ObservatorySnapshot> buildSnapshot(const AppState& app, const DashboardSessionCache& sessions) {
  ++buildCount;
  auto out = std::make_shared<ObservatorySnapshot>();
  out->snapshot = DashboardProductionSnapshot::from(app.dashboardSnapshotInputs(), sessions.sessions());
  const auto& snap = out->snapshot;
  out->sessionSummaries.reserve(snap.sessions.size());
  for (const auto& session : snap.sessions) out->sessionSummaries.push_back(session.summary());
  if (!snap.sessions.empty()) out->newestSessionID = snap.sessions.front().id;
  if (snap.selectedSession) {
    for (std::size_t i = 0; i < snap.sessions.size(); ++i)
      if (snap.sessions[i].id == snap.selectedSession->id) out->selectedSummary = out->sessionSummaries[i];
    if (!out->selectedSummary) out->selectedSummary = snap.selectedSession->summary();
    if (isHistorical(*out, *snap.selectedSession)) out->replay = std::make_shared<const DashboardSessionReplay>(*snap.selectedSession);
  }
  out->selectedFigures = observatory::sessionFigures(snap.selectedSession, out->selectedSummary, snap.metrics);
  return out;
}

// A part that stands still while the replay plays: its painted pixels and where its elements
// were placed are kept between frames. Cards cast their shadows this far at most.
constexpr double kCardReach = 24;
ui::View still(ui::View part) { return ui::keptPicture(ui::keptPlacement(std::move(part)), kCardReach); }

// Whether two keys differ in nothing but the generation of the traces.
bool sameButGeneration(ObservatorySnapshotKey a, const ObservatorySnapshotKey& b) {
  a.tracesGeneration = b.tracesGeneration;
  return a == b;
}

double replayHeadSeconds(const DashboardSession& s, double progress) {
  // The two times, not the session: an optional made of it would copy the whole session.
  const double length = observatory::sessionLengthSeconds(s.startedAt, s.endedAt);
  return length * progress;
}

platform::concurrency::Task<void> observatoryReplayTicker(Handle st, bool playing) {
  if (!playing) co_return;
  // Bounded by the head: at most 25 steps of 0.04 reach the end.
  for (int step = 0; step < 1000; ++step) {
    co_await platform::concurrency::sleepFor(std::chrono::milliseconds(200));
    bool done = false;
    st.update([&](State& v) {
      v.replayProgress = std::min(v.replayProgress + 0.04, 1.0);
      if (v.replayProgress >= 1 - 1e-9) {
        v.replayProgress = 1;
        v.isReplayPlaying = false;
        done = true;
      }
    });
    if (done || !st.alive()) co_return;
  }
}

// Re-renders once the 5-second live window after the last arrival has passed.
platform::concurrency::Task<void> observatoryLiveWindowEnd(Handle st, std::optional<double> arrival) {
  if (!arrival) co_return;
  const double left = *arrival + 5.0 - platform::foundation::currentDate();
  if (left > 0) co_await platform::concurrency::sleepFor(std::chrono::milliseconds(static_cast<long long>(left * 1000) + 50));
  st.update([](State& v) { ++v.liveWindowTick; });
}

ui::View pageHeader(AppState* app, const DashboardProductionSnapshot& snap, const ZolvaResolvedPalette& p) {
  const bool back = app->selectedTrace().has_value() || !app->showingMissionControl.get();
  std::optional<ui::Views> actions;
  if (back)
    actions = ui::Views{ui::View(shell::CommandCenterToolbarButton{"chevron.left", "Back to Mission Control", p.textMuted, false, true, [app] {
      app->selectTrace(std::nullopt);
      app->showingMissionControl = true;
    }})};
  return ui::View(shell::CommandCenterTopToolbar{
      "square.3.layers.3d", "Dashboard",
      snap.selectedSession ? std::optional<std::string>(snap.selectedSession->device.name) : std::optional<std::string>("Health"),
      Zolva::Color::accent,
      {ui::View(shell::CommandCenterToolbarMetric{"Traces", std::to_string(snap.metrics.totalTraces)}),
       ui::View(shell::CommandCenterToolbarMetric{"Spans", std::to_string(snap.metrics.totalSpans)}),
       ui::View(shell::CommandCenterToolbarMetric{"Context", snap.contextMetaString})},
      std::move(actions)});
}

ui::View sessionSwitcher(AppState* app, Handle st, const std::shared_ptr<const ObservatorySnapshot>& o, bool firstIsLive) {
  const auto& sessions = o->snapshot.sessions;
  const std::optional<std::string> selected =
      o->snapshot.selectedSession ? std::optional<std::string>(o->snapshot.selectedSession->id) : std::nullopt;
  auto row = [app, st, o, selected, firstIsLive](std::size_t i) {
    const auto& session = o->snapshot.sessions[i];
    return ui::View(SessionSwitcherCard{session.device, o->sessionSummaries[i], selected == session.id, i == 0 && firstIsLive,
                                        [app, st, id = session.id] {
                                          st.update([](State& v) {
                                            v.replayProgress = 1;
                                            v.isReplayPlaying = false;
                                            v.cachedSnapshot.reset();
                                          });
                                          app->selectDashboardSession(id);
                                        }});
  };
  // Only the cards that meet the viewport are made: 3,000 traces bring 250 sessions. Cards are
  // all as wide; one with an OS line (and the first, which may carry LIVE) is as tall as any.
  std::vector<std::size_t> measured{0};
  for (std::size_t i = 0; i < sessions.size(); ++i)
    if (sessions[i].device.osVersion) {
      measured.push_back(i);
      break;
    }
  return ui::ScrollView(
      ui::LazyHStack(VAlign::center, 10, SessionSwitcherCard::width, sessions.size(),
                     [o](std::size_t i) { return std::hash<std::string>()(o->snapshot.sessions[i].id); }, row, std::move(measured))
          .padding(ui::Edges(ui::Edge::top), 2)
          .padding(ui::Edges(ui::Edge::bottom), 2),
      ui::ScrollAxes::horizontal, false);
}

ui::View replayCard(Handle st, const State& s, const DashboardSession& whole, std::size_t shownCalls) {
  const std::string label = s.isReplayPlaying ? "Pause" : (s.replayProgress >= 1 ? "Replay" : "Resume");
  const double length = observatory::sessionLengthSeconds(whole.startedAt, whole.endedAt);
  ui::Binding<double> progress{[st] {
                                 const State* v = st.get();
                                 return v ? v->replayProgress : 1.0;
                               },
                               [st](double value) {
                                 st.update([value](State& v) {
                                   v.isReplayPlaying = false;
                                   v.replayProgress = std::clamp(value, 0.0, 1.0);
                                 });
                               }};
  return ui::VStack(HAlign::leading, 10,
                    {ui::HStack(VAlign::center,
                                {ui::VStack(HAlign::leading, 4,
                                            {ui::Text("Session Replay").font(Zolva::Font::sectionHeader).foreground(Zolva::Color::textFaint),
                                             ui::Text(fmt::format("Replaying {} of {} inference calls from disk.", shownCalls,
                                                                  whole.inferenceSamples.size()))
                                                 .font(Zolva::Font::dataXs)
                                                 .foreground(Zolva::Color::textMuted)}),
                                 ui::Spacer(),
                                 ui::Button(label,
                                            [st] {
                                              st.update([](State& v) {
                                                if (v.isReplayPlaying) {
                                                  v.isReplayPlaying = false;
                                                  return;
                                                }
                                                if (v.replayProgress >= 1) v.replayProgress = 0;
                                                v.isReplayPlaying = true;
                                              });
                                            })
                                     .buttonStyle(ZolvaPrimaryButtonStyle{}),
                                 ui::Button("Reset",
                                            [st] {
                                              st.update([](State& v) {
                                                v.isReplayPlaying = false;
                                                v.replayProgress = 1;
                                              });
                                            })
                                     .buttonStyle(ZolvaSecondaryButtonStyle{})}),
                     ui::Slider(progress, {0, 1}).tint(Zolva::Color::accent).accessibilityLabel("Replay position"),
                     ui::HStack({ui::Text("Replay Head " + observatory::formatReplayDuration(length * s.replayProgress)), ui::Spacer(),
                                 ui::Text("Session Length " + observatory::formatReplayDuration(length))})
                         .font(Zolva::Font::dataXs)
                         .foreground(Zolva::Color::textGhost)})
      .padding(16)
      .background(Zolva::Color::surface1)
      .clipShape(ui::RoundedRectangle(12))
      .overlay(ui::RoundedRectangle(12).strokeBorder(Zolva::Color::border, 1));
}

}  // namespace

std::uint64_t HealthObservatoryView::snapshotBuildCount() { return buildCount.load(); }
std::uint64_t HealthObservatoryView::partBuildCount() { return observatory::memoBodyCount.load(); }

ui::View HealthObservatoryView::body(State& s, ui::Context& ctx) const {
  auto& app = ctx.environment<AppState>();
  const auto& p = ctx.environment<ZolvaThemeManager>().palette();
  auto st = ctx.state(s);
  AppState* appPtr = &app;

  // 1. The snapshot, rebuilt only when what it was built from changed: a new generation of the
  // same traces keeps it.
  const ObservatorySnapshotKey key = currentKey(app);
  if (!s.cachedSnapshot || !(s.cachedKey == key)) {
    const bool sessionsChanged = s.sessions->update(app.traces());
    if (!s.cachedSnapshot || sessionsChanged || !sameButGeneration(s.cachedKey, key)) s.cachedSnapshot = buildSnapshot(app, *s.sessions);
    s.cachedKey = key;
  }
  const std::shared_ptr<const ObservatorySnapshot> o = s.cachedSnapshot;
  const DashboardProductionSnapshot& snap = o->snapshot;

  // 2. The session on show: a past session at the replay head, else the snapshot's own; the
  // snapshot holds the whole session's series and figures.
  std::shared_ptr<const DashboardSparklineSeries> shownSeries(o, &snap.sparklineSeries);
  observatory::SessionFigures figures = o->selectedFigures;
  std::size_t shownCalls = snap.selectedSession ? snap.selectedSession->inferenceSamples.size() : 0;
  bool replaying = false;
  if (o->replay && s.replayProgress < 1) {
    const auto& whole = *snap.selectedSession;
    auto head = o->replay->at(whole.startedAt + replayHeadSeconds(whole, s.replayProgress));
    figures = observatory::sessionFigures(head, whole, snap.metrics);
    shownCalls = head.inferenceCalls;
    shownSeries = std::make_shared<const DashboardSparklineSeries>(std::move(head.series));
    replaying = true;
  }

  (void)s.liveWindowTick;
  const auto& arrival = app.lastTraceArrivalAt();
  const bool firstIsLive = app.isReceiverRunning() && app.isReceiverLive(platform::foundation::currentDate(), 5);
  const bool receiverRunning = app.isReceiverRunning();
  const ZolvaResolvedPalette palette = p;
  // What follows the replay head; the other cards show the whole snapshot and keep their
  // elements across replay steps.
  const double shownProgress = replaying ? s.replayProgress : 1.0;

  ui::Views column;
  column.push_back(observatory::memo([o] { return still(ui::View(KPIStripView{o->snapshot.metrics})); }, o));
  if (!snap.sessions.empty())
    column.push_back(observatory::memo([appPtr, st, o, firstIsLive] { return still(sessionSwitcher(appPtr, st, o, firstIsLive)); }, o,
                                       firstIsLive));
  if (o->replay) column.push_back(replayCard(st, s, *snap.selectedSession, shownCalls));

  // The grid: three equal columns, wide cells span two.
  const auto row = [](std::vector<int> spans, ui::Views cells) { return observatoryGridRow(3, 12, std::move(spans), std::move(cells)); };
  ui::Views grid;
  grid.push_back(row({2, 1}, {observatory::memo([o, palette] { return still(observatory::vitalRingsCard(o->snapshot.metrics, o->snapshot.vitalMetrics, palette)); },
                                                o, palette),
                              observatory::memo(
                                  [o, figures, receiverRunning, palette] {
                                    return observatory::sessionCard(o->snapshot.selectedSession, figures, o->snapshot.metrics, receiverRunning, palette);
                                  },
                                  o, shownProgress, receiverRunning, palette)}));
  grid.push_back(row({1, 1, 1},
                     {observatory::memo([o, shownSeries, palette] { return observatory::latencySparklineCard(o->snapshot.metrics, *shownSeries, palette); },
                                        o, shownProgress, palette),
                      observatory::memo([o, shownSeries, palette] { return observatory::ttftSparklineCard(o->snapshot.metrics, *shownSeries, palette); },
                                        o, shownProgress, palette),
                      observatory::memo(
                          [o, tokens = figures.tokensPerSecond, shownSeries, palette] {
                            return observatory::tokensPerSecSparklineCard(o->snapshot.metrics, tokens, *shownSeries, palette);
                          },
                          o, shownProgress, palette)}));
  grid.push_back(row({2, 1}, {observatory::memo([o] { return still(ui::View(InferencePipelineBreakdown::from(o->snapshot.metrics))); }, o),
                              observatory::memo([o, palette] { return still(observatory::hardwareGaugesCard(o->snapshot.metrics, palette)); }, o,
                                                palette)}));
  if (!app.traces().empty()) {
    auto flowCard = [appPtr, st, o, palette, expanded = s.expandedStepSpanId] {
      std::optional<zolva::tracekit::Trace> flowTrace = o->snapshot.selectedTrace;
      if (!flowTrace) flowTrace = appPtr->selectedTrace();
      if (!flowTrace && !appPtr->traces().empty()) flowTrace = appPtr->traces().front();
      observatory::AgentFlowInputs flow{flowTrace, expanded,
                                        [st](std::optional<std::string> id) { st.update([&](State& v) { v.expandedStepSpanId = std::move(id); }); },
                                        [appPtr](const zolva::tracekit::TelemetrySpan& span) { appPtr->selectSpan(span); }};
      return still(observatory::agentFlowCard(flow, palette));
    };
    auto insightsCard = [appPtr, st, o, dismissed = s.dismissedInsightIDs] {
      std::vector<AIInsight> insights;
      for (auto& insight : observatory::buildInsights(o->snapshot.metrics))
        if (!dismissed.contains(insight.id)) insights.push_back(std::move(insight));
      auto onAction = [appPtr, st, trace = o->snapshot.selectedTrace](const AIInsight& insight, DashboardInsightAction kind) {
        switch (kind) {
          case DashboardInsightAction::filterErrors: appPtr->showOnlyErrors = true; break;
          case DashboardInsightAction::viewSpans:
          case DashboardInsightAction::viewRoute: DashboardInsightRouter::openTrace(trace, appPtr->dashboardTraceNavigation()); break;
          case DashboardInsightAction::dismiss:
            st.update([id = insight.id](State& v) { v.dismissedInsightIDs.insert(id); });
            break;
        }
      };
      return still(ui::View(AIInsightCard{std::move(insights), onAction}));
    };
    grid.push_back(row({2, 1}, {observatory::memo(flowCard, o, s.expandedStepSpanId, palette),
                                observatory::memo(insightsCard, o, s.dismissedInsightIDs)}));
  }
  column.push_back(ui::VStack(HAlign::leading, 12, std::move(grid)));

  const bool playing = s.isReplayPlaying;
  return ui::VStack(HAlign::center, 0,
                    {observatory::memo([appPtr, o, palette] { return still(pageHeader(appPtr, o->snapshot, palette)); }, o, palette),
                     ui::ScrollView(ui::VStack(HAlign::leading, 16, std::move(column)).padding(24, 20), ui::ScrollAxes::vertical, false)})
      .background(p.bg)
      .task(ui::AnyValue(playing), [st, playing] { return observatoryReplayTicker(st, playing); })
      .task(ui::AnyValue(arrival), [st, arrival] { return observatoryLiveWindowEnd(st, arrival); });
}

}  // namespace skorvel
