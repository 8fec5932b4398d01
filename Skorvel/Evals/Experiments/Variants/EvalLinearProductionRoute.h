#pragma once
// The Evals page as the window shows it: holds the page's view model, seeds demo evaluation data
// in demo mode, and hands the workspace a fresh snapshot and actions at every render.
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Evals/ViewModels/EvalCenterViewModel.h"

namespace skorvel {

struct EvalLinearProductionRoute {
  struct State {
    std::shared_ptr<EvalCenterViewModel> viewModel;
  };
  // True when there are no sets and demo mode is on (the setting first, then the state).
  static bool shouldSeedDemoData(const AppState& appState);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
