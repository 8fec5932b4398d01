/*
 * Picks one of three screens from the app's state and wraps it in a root that carries the
 * background work and the Escape key. With no trace loaded the setup screen wins, and the time of
 * the last arrival keys a task that sleeps to the end of a five-second window and then bumps a
 * counter in the view's state. A second task starts the receiver when the conditions allow it. The
 * Mission Control flag, shared through the app state, decides between the other two screens.
 */
#include "Skorvel/Pages/Dashboard/ZolvaDashboardView.h"

#include "Platform/Concurrency/Task.h"
#include "Platform/Foundation/Date.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/Dashboard/DashboardFirstTraceOnboardingView.h"
#include "Skorvel/Pages/Dashboard/HealthObservatoryView.h"
#include "Skorvel/Pages/MissionControl/MissionControlView.h"
#include "Skorvel/Theme/ZolvaHexColor.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

// Outside demo mode a shown Dashboard makes sure the receiver runs, unless the user stopped it:
// an automatic start never undoes that. A failed start is tried again the next time.
platform::concurrency::Task<void> ensureReceiver(AppState* app) {
  if (app->isDemoMode() || !app->startsLiveSources()) co_return;
  if (AppSettings::isOTLPReceiverStoppedByUser()) co_return;
  // A receiver object can exist without having been started, so both cases lead to a start, while
  // a started one is left alone.
  const auto& receiver = app->otlpReceiver();
  if (!receiver || !receiver->isStarted()) app->startOTLPReceiver();
  co_return;
}

// An arrival 2 seconds ago leaves 3.0, so this sleeps 3050 ms before the bump. When the window is
// already over nothing is awaited and the counter goes up at once.
platform::concurrency::Task<void> liveWindowEnd(ui::StateHandle<ZolvaDashboardView::State> st, std::optional<double> arrival) {
  if (!arrival) co_return;
  const double left = *arrival + 5.0 - platform::foundation::currentDate();
  // The extra 50 ms makes up for the truncating cast and puts the wake-up past the end of the
  // window instead of on its edge.
  if (left > 0) co_await platform::concurrency::sleepFor(std::chrono::milliseconds(static_cast<long long>(left * 1000) + 50));
  st.update([](ZolvaDashboardView::State& v) { ++v.liveWindowTick; });
}

}  // namespace

ui::View ZolvaDashboardView::body(State& s, ui::Context& ctx) const {
  auto& app = ctx.environment<AppState>();
  const auto& palette = ctx.environment<ZolvaThemeManager>().palette();
  AppState* appPtr = &app;
  auto st = ctx.state(s);

  ui::View screen;
  size_t which = 0;
  if (app.traces().empty()) {
    (void)s.liveWindowTick;
    screen = ui::View(DashboardFirstTraceOnboardingView{DashboardFirstTraceReadiness::resolve(app, platform::foundation::currentDate()),
                                                        [appPtr] { appPtr->userStartOTLPReceiver(); }, ui::Color::white(1, 0.08),
                                                        ui::Color::white(1, 0.14), colorFromHex("22D3EE")});
  } else if (app.showingMissionControl.get()) {
    which = 1;
    screen = ui::View(MissionControlView{});
  } else {
    which = 2;
    screen = ui::View(HealthObservatoryView{});
  }
  ui::Views branches(3, ui::EmptyView());
  branches[which] = screen;
  // Empty on the other two screens, which makes liveWindowEnd return without touching the state.
  const auto arrival = which == 0 ? app.lastTraceArrivalAt() : std::nullopt;

  ui::View root = ui::Switch(which, std::move(branches))
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                      // The setup screen and the observatory paint their own opaque backdrops.
                      .background(which == 1 ? ui::View(ui::Fill(palette.surface0)) : ui::View(ui::EmptyView()))
                      .task([appPtr] { return ensureReceiver(appPtr); })
                      .task(ui::AnyValue(arrival), [st, arrival] { return liveWindowEnd(st, arrival); })
                      .onKeyPress([appPtr](const ui::KeyPress& key) {
                        // Ignoring the release keeps one press of Escape from acting twice.
                        if (key.key != ui::KeyEquivalent::escape || key.phase == ui::KeyPhase::up) return ui::KeyResult::ignored;
                        if (appPtr->showingMissionControl.peek()) return ui::KeyResult::ignored;
                        appPtr->showingMissionControl = true;
                        appPtr->selectTrace(std::nullopt);
                        return ui::KeyResult::handled;
                      });
  // Set on appearance and not in each body call, so Escape can still switch this page to Mission
  // Control afterwards.
  if (focusSessions) root = root.onAppear([appPtr] { appPtr->showingMissionControl = false; });
  return root;
}

}  // namespace skorvel
