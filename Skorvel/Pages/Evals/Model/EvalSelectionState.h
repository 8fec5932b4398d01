#pragma once
// What the user picked on the Evals page: a run of the selected set, one of its item results, an
// issue of that item and a baseline run. Kept valid as the set's runs change.
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Evals/EvalModels.h"

namespace skorvel {

struct EvalSelectionState {
  std::optional<std::string> selectedRunID;
  std::optional<std::string> selectedItemID;
  std::optional<std::string> selectedIssueID;
  std::optional<std::string> selectedBaselineRunID;

  friend bool operator==(const EvalSelectionState&, const EvalSelectionState&) = default;

  // A run that is gone gives way to the newest one (the first listed on a tie); an item the kept
  // run no longer holds is dropped with its issue; a baseline that is gone is dropped. No runs at
  // all clears everything.
  void reconcile(const std::vector<EvalRun>& runs);
};

// The run time a run is ordered by: its completion, else its start.
EvalDate evalRunTime(const EvalRun& run);
// Newest first by run time; equal times keep their order.
std::vector<EvalRun> evalRunsNewestFirst(std::vector<EvalRun> runs);

}  // namespace skorvel
