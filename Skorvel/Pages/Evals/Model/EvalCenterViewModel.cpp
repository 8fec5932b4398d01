/*
 * Keeps the page's selection in step with the application's evaluation state. The two select
 * methods copy the current selection, edit the copy and store it as one value, so a new run is
 * never published beside the item of the old one. The selected set's runs are fetched and sorted
 * again on each call, so they follow the application state.
 */
#include "Skorvel/Pages/Evals/Model/EvalCenterViewModel.h"

#include <algorithm>

namespace skorvel {

void EvalCenterViewModel::selectRun(std::optional<std::string> id) {
  // Passes a copy of `id`, because the selection below takes the string by move; in the other
  // order this call would get a moved-from value.
  appState_.evaluations().selectEvalRun(id);
  EvalSelectionState next = selection_.peek();
  next.selectedRunID = std::move(id);
  next.selectedItemID.reset();
  next.selectedIssueID.reset();
  selection_.set(std::move(next));
}

void EvalCenterViewModel::selectItem(std::optional<std::string> id) {
  EvalSelectionState next = selection_.peek();
  next.selectedItemID = std::move(id);
  next.selectedIssueID.reset();
  selection_.set(std::move(next));
}

void EvalCenterViewModel::reconcileSelection() {
  const auto runs = runsForSelectedSet();
  selection_.mutate([&](EvalSelectionState& s) { s.reconcile(runs); });
}

int EvalCenterViewModel::activeQueueCount() const {
  return int(std::ranges::count_if(appState_.evaluations().evalQueueJobs(), [](const EvalQueuedJob& job) {
    return job.status == EvalQueueJobStatus::pending || job.status == EvalQueueJobStatus::running;
  }));
}

std::vector<EvalRun> EvalCenterViewModel::runsForSelectedSet() const {
  return evalRunsNewestFirst(appState_.evaluations().selectedEvalRuns());
}

std::string_view rawValue(EvalCenterViewModel::InspectorTab tab) {
  switch (tab) {
    case EvalCenterViewModel::InspectorTab::diagnostics: return "diagnostics";
    case EvalCenterViewModel::InspectorTab::gates: return "gates";
    case EvalCenterViewModel::InspectorTab::trends: return "trends";
    case EvalCenterViewModel::InspectorTab::queue: return "queue";
  }
  return "diagnostics";
}

}  // namespace skorvel
