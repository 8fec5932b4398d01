/*
 * Builds the closures the workspace's views call, wired either to the application or to nothing.
 * The production closures hold plain pointers to the application state and the view model and read
 * both when they run, so one record stays usable while the selection changes. A request that
 * cannot be met either returns quietly or leaves a text in `errorMessage`.
 */
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceActions.h"

#include <algorithm>

#include "Platform/Host/Application.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/Evals/Model/EvalCenterViewModel.h"

namespace skorvel {

EvalLinearWorkspaceActions EvalLinearWorkspaceActions::production(AppState& app, EvalCenterViewModel& viewModel) {
  AppState* a = &app;
  EvalCenterViewModel* vm = &viewModel;
  EvalLinearWorkspaceActions actions;
  actions.selectSet = [a, vm](std::optional<std::string> id) {
    a->evaluations().selectEvalSet(std::move(id));
    // Clears the whole selection, since the ids picked in it belong to the runs of the set being
    // left.
    vm->setSelection({});
  };
  actions.selectRun = [a, vm](std::optional<std::string> id) {
    a->evaluations().selectEvalRun(id);
    vm->selectRun(std::move(id));
  };
  actions.selectItem = [vm](std::optional<std::string> id) { vm->selectItem(std::move(id)); };
  actions.startRun = [a] {
    auto& evals = a->evaluations();
    const auto set = evals.selectedEvalSet();
    // A start needs a selected set with at least one item and no run under way; otherwise it is
    // ignored without a message. The test of `set` must come first, because the next one
    // dereferences it.
    if (!set || set->items.empty() || evals.isEvalRunInProgress()) return;
    evals.runSelectedEvalSet(set->defaultRunMode);
  };
  actions.pauseQueue = [a] { a->evaluations().isEvalQueuePaused = true; };
  actions.resumeQueue = [a] {
    // The flag goes down before the queue is asked to process, so that call finds it no longer
    // paused.
    a->evaluations().isEvalQueuePaused = false;
    a->evaluations().processEvalQueueIfNeeded();
  };
  actions.saveGates = [a](EvalGateConfig config) {
    if (const auto& id = a->evaluations().selectedEvalSetID()) a->evaluations().updateEvalSetGateConfig(*id, config);
  };
  actions.exportRun = [a, vm] {
    auto& evals = a->evaluations();
    const auto ordered = vm->runsForSelectedSet();
    if (ordered.empty()) {
      a->errorMessage = std::string("Select an eval run to export.");
      return;
    }
    const auto& selection = vm->selection();
    std::optional<std::string> candidate = selection.selectedRunID ? selection.selectedRunID : evals.activeEvalRunID();
    auto it = candidate ? std::ranges::find(ordered, *candidate, &EvalRun::id) : ordered.end();
    // The candidate counts only if it is among the selected set's runs: with runs r3, r2 and
    // candidate r9, the newest, r3, is exported. `front()` is valid because an empty list returned
    // above, and `run` points into `ordered`, which must stay alive until the export call.
    const EvalRun& run = it != ordered.end() ? *it : ordered.front();
    // The window the save sheet attaches to: the application's one main window, if it exists.
    auto* host = platform::host::Application::shared();
    evals.exportEvalRunReport(run.id, host ? host->mainWindow() : nullptr);
  };
  actions.revealArtifacts = [a] {
    a->errorMessage = std::string("Eval artifact reveal is not available for persisted local reports yet.");
  };
  actions.openTrace = [a](std::optional<std::string> id) {
    if (!id || id->empty()) {
      a->errorMessage = std::string("No source trace is linked to this eval evidence.");
      return false;
    }
    // Only a trace that is loaded, matched by its id; an id never names a file to open.
    const auto& traces = a->traces();
    auto it = std::ranges::find_if(traces, [&](const auto& t) { return t.id() == *id; });
    if (it == traces.end()) {
      a->errorMessage = "Source trace " + *id + " is not loaded in this workspace.";
      return false;
    }
    // Reached only with a loaded trace; the failing paths above set the error text and leave the
    // page and the selected trace as they were.
    a->selectTrace(*it);
    a->setInspectedSession(std::nullopt);
    a->activePage = AppPage::traceTree;
    a->traceWorkspaceSurface = TraceWorkspaceSurface::agentTrace;
    return true;
  };
  return actions;
}

EvalLinearWorkspaceActions EvalLinearWorkspaceActions::preview() {
  EvalLinearWorkspaceActions actions;
  actions.selectSet = [](std::optional<std::string>) {};
  actions.selectRun = [](std::optional<std::string>) {};
  actions.selectItem = [](std::optional<std::string>) {};
  actions.startRun = [] {};
  actions.pauseQueue = [] {};
  actions.resumeQueue = [] {};
  actions.saveGates = [](EvalGateConfig) {};
  actions.exportRun = [] {};
  actions.revealArtifacts = [] {};
  actions.openTrace = [](std::optional<std::string>) { return false; };
  return actions;
}

}  // namespace skorvel
