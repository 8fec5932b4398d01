#pragma once
// The Intelligence page as the page router shows it: the workspace view over the page's state,
// and a task keyed by the sign-in identity that reconfigures the state and loads it. A new
// identity cancels the running load and starts over from empty; leaving the page cancels it.
#include "Platform/UI/Component.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"

namespace skorvel {

struct IntelligenceProductionRouteView {
  IntelligenceWorkspaceState* state = nullptr;
  AppAuthController* auth = nullptr;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
