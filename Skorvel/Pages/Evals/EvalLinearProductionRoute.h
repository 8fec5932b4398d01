#pragma once
// The Evals page as the window shows it: holds the page's view model, seeds demo evaluation data
// in demo mode, and hands the workspace its snapshot and actions. The snapshot is built once per
// change of what it reads (the four lists, the selection, the store error, the receiver state and
// the relative clock's tick), never for a hover or a keystroke.
#include <cstdint>
#include <memory>

#include "Platform/UI/Component.h"
#include "Platform/UI/ObservedCache.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/Evals/Model/EvalCenterViewModel.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"

namespace skorvel {

struct EvalLinearProductionRoute {
  struct State {
    std::shared_ptr<EvalCenterViewModel> viewModel;
    platform::ui::ObservedCache<EvalLinearWorkspaceState> snapshot;
    platform::ui::ObservedCache<EvalRunsBySet> runsBySet;  // rebuilt only when the runs change
    platform::ui::ObservedCache<std::uint64_t> runsFingerprint;
    // The selected set's run search texts, kept from one snapshot build to the next.
    std::shared_ptr<EvalRunSearchIndexCache> searchIndexes = std::make_shared<EvalRunSearchIndexCache>();
  };
  // True when there are no sets and demo mode is on (the setting first, then the state).
  static bool shouldSeedDemoData(const AppState& appState);
  // How many snapshots Evals pages have built in this process (tests and benchmarks).
  static std::uint64_t snapshotBuildCount();
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
