/*
 * Orders runs by time and repairs a selection when the runs change. The workspace snapshot sorts
 * with the same evalRunTime, so "newest" means the same run in both.
 */
#include "Skorvel/Pages/Evals/Model/EvalSelectionState.h"

#include <algorithm>

namespace skorvel {

EvalDate evalRunTime(const EvalRun& run) { return run.completedAt.value_or(run.startedAt); }

std::vector<EvalRun> evalRunsNewestFirst(std::vector<EvalRun> runs) {
  std::ranges::stable_sort(runs, [](const EvalRun& a, const EvalRun& b) { return evalRunTime(a) > evalRunTime(b); });
  return runs;
}

void EvalSelectionState::reconcile(const std::vector<EvalRun>& runs) {
  if (runs.empty()) {
    *this = {};
    return;
  }
  auto byID = [&](const std::optional<std::string>& id) {
    return id ? std::ranges::find(runs, *id, &EvalRun::id) : runs.end();
  };
  if (auto kept = byID(selectedRunID); kept != runs.end()) {
    // The issue goes with its item, since it belongs to that item.
    if (selectedItemID && std::ranges::find(kept->items, *selectedItemID, &EvalRunItemResult::id) == kept->items.end()) {
      selectedItemID.reset();
      selectedIssueID.reset();
    }
  } else {
    auto newest = runs.begin();
    // The strict comparison lets the first listed run win a tie, matching the front of a stable
    // newest-first sort.
    for (auto it = runs.begin(); it != runs.end(); ++it)
      if (evalRunTime(*it) > evalRunTime(*newest)) newest = it;
    selectedRunID = newest->id;
    selectedItemID.reset();
    selectedIssueID.reset();
  }
  if (selectedBaselineRunID && byID(selectedBaselineRunID) == runs.end()) selectedBaselineRunID.reset();
}

}  // namespace skorvel
