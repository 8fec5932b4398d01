/*
 * Shows the Evals page in two stages. The first render has no view model and draws a clear
 * placeholder, whose appearance creates the model and stores it in the state; later renders build
 * the workspace from it. Changes to the runs or to the selected set make the model reconcile its
 * selection.
 */
#include "Skorvel/Evals/Experiments/Variants/EvalLinearProductionRoute.h"

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Evals/Experiments/Variants/EvalLinearWorkspaceVariant.h"
#include "Skorvel/Evals/ViewModels/EvalLinearWorkspaceActions.h"
#include "Skorvel/Evals/ViewModels/EvalLinearWorkspaceState.h"
#include "Skorvel/Ingestion/Demo/ZolvaViewerDemoData.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

void seedDemoData(AppState& app) { app.applyDemoData(ZolvaViewerDemoData::make(platform::foundation::currentDate())); }

}  // namespace

// Existing sets rule out seeding before demo mode is looked at, so demo data is not laid over
// them.
bool EvalLinearProductionRoute::shouldSeedDemoData(const AppState& appState) {
  if (!appState.evaluations().evalSets().empty()) return false;
  return AppSettings::isDemoModeEnabled() || appState.isDemoMode();
}

ui::View EvalLinearProductionRoute::body(State& s, ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  auto st = ctx.state(s);
  if (!s.viewModel) {
    // Fills the available space, so the page has its full size before the model exists.
    return ui::Rectangle()
        .fill(ui::Color::clear())
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .onAppear([st, app] {
          const State* cur = st.get();
          // The state may be gone, or already hold a model, by the time this runs; a second model
          // would replace the first.
          if (!cur || cur->viewModel) return;
          // Seeding comes before the model is built and reconciled, so the first selection is made
          // against the demo sets.
          if (shouldSeedDemoData(*app)) seedDemoData(*app);
          auto viewModel = std::make_shared<EvalCenterViewModel>(*app);
          viewModel->reconcileSelection();
          st.update([viewModel](State& v) { v.viewModel = viewModel; });
        });
  }
  std::shared_ptr<EvalCenterViewModel> vm = s.viewModel;
  const auto& evals = app->evaluations();
  return ui::View(EvalLinearWorkspaceVariant{EvalLinearWorkspaceState::production(*app, *vm),
                                             EvalLinearWorkspaceActions::production(*app, *vm), false})
      .onAppear([app, vm] {
        // Covers a page that appears with its model already made but with no sets.
        if (!shouldSeedDemoData(*app)) return;
        seedDemoData(*app);
        vm->reconcileSelection();
      })
      .onChange(ui::AnyValue(evals.evalRuns()), [vm] { vm->reconcileSelection(); })
      .onChange(ui::AnyValue(evals.selectedEvalSetID()), [vm] { vm->reconcileSelection(); });
}

}  // namespace skorvel
