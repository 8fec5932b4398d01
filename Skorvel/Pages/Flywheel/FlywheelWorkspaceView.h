#pragma once
// The Flywheel page: an error banner while the state holds a failure text, the tabs of its three
// pages, and a sidebar (eval sets, replay runs, or a hint) beside the page's content (the eval-set
// detail; the run detail with the selected case under it; the release quality). Reads the
// FlywheelWorkspaceState of the environment, keeps nothing of its own, loads the state when shown
// and reloads the selected run whenever the selection moves.
#include "Platform/UI/Component.h"

namespace skorvel {

struct FlywheelWorkspaceView {
  static constexpr double sidebarWidth = 240;
  static constexpr double sidebarRowHeight = 50;  // a row and the 2-point gap under it
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
