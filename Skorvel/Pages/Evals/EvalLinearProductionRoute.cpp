#include "Skorvel/Pages/Evals/EvalLinearProductionRoute.h"

#include <atomic>
#include <functional>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Components/RelativeClock.h"
#include "Skorvel/Pages/Evals/EvalLinearWorkspaceVariant.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceActions.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"
#include "Skorvel/Ingestion/Demo/ZolvaViewerDemoData.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

// What the selection depends on in the stored runs (ids, times, item counts), cheap to compare at
// every render where the runs themselves would be copied whole. Stored runs are never edited in
// place: a finished run replaces one by id.
std::uint64_t runsFingerprint(const std::vector<EvalRun>& runs) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (const auto& run : runs) {
    mix(std::hash<std::string>{}(run.id));
    mix(std::hash<double>{}(run.startedAt));
    mix(std::hash<double>{}(run.completedAt.value_or(-1)));
    mix(run.items.size());
  }
  mix(runs.size());
  return h;
}

std::atomic<std::uint64_t> snapshotBuilds{0};

void seedDemoData(AppState& app) { app.applyDemoData(ZolvaViewerDemoData::make(platform::foundation::currentDate())); }

}  // namespace

std::uint64_t EvalLinearProductionRoute::snapshotBuildCount() { return snapshotBuilds.load(); }

bool EvalLinearProductionRoute::shouldSeedDemoData(const AppState& appState) {
  if (!appState.evaluations().evalSets().empty()) return false;
  return AppSettings::isDemoModeEnabled() || appState.isDemoMode();
}

ui::View EvalLinearProductionRoute::body(State& s, ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  auto st = ctx.state(s);
  if (!s.viewModel) {
    return ui::Rectangle()
        .fill(ui::Color::clear())
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .onAppear([st, app] {
          const State* cur = st.get();
          if (!cur || cur->viewModel) return;
          if (shouldSeedDemoData(*app)) seedDemoData(*app);
          auto viewModel = std::make_shared<EvalCenterViewModel>(*app);
          viewModel->reconcileSelection();
          st.update([viewModel](State& v) { v.viewModel = viewModel; });
        });
  }
  std::shared_ptr<EvalCenterViewModel> vm = s.viewModel;
  const auto& evals = app->evaluations();
  const RelativeClock* clock = ctx.environmentIfPresent<RelativeClock>();
  auto snapshot = s.snapshot.get([&] {
    ++snapshotBuilds;
    if (clock) (void)clock->tick();  // "4m ago" ages with the clock
    const auto runsBySet = s.runsBySet.get([&] { return EvalRunsBySet::of(evals.evalRuns()); });
    return EvalLinearWorkspaceState::production(*app, *vm, runsBySet.get(), s.searchIndexes.get());
  });
  const std::uint64_t fingerprint = *s.runsFingerprint.get([&] { return runsFingerprint(evals.evalRuns()); });
  return ui::View(EvalLinearWorkspaceVariant{std::move(snapshot), EvalLinearWorkspaceActions::production(*app, *vm), false})
      .onAppear([app, vm] {
        if (!shouldSeedDemoData(*app)) return;
        seedDemoData(*app);
        vm->reconcileSelection();
      })
      .onChange(ui::AnyValue(fingerprint), [vm] { vm->reconcileSelection(); })
      .onChange(ui::AnyValue(evals.selectedEvalSetID()), [vm] { vm->reconcileSelection(); });
}

}  // namespace skorvel
