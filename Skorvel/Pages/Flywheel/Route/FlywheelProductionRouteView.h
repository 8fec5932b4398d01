#pragma once
// The Flywheel page as the page router shows it: the workspace view over the page's state, and a
// task keyed by the sign-in (signed out, or workspace and token digest) that configures and loads
// the state whenever the page is shown or the sign-in, workspace or token changes.
#include "Platform/UI/Component.h"

namespace skorvel {

class AppAuthController;
class FlywheelWorkspaceState;

struct FlywheelProductionRouteView {
  FlywheelWorkspaceState* state = nullptr;
  AppAuthController* auth = nullptr;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
