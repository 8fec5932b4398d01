#pragma once
// Keeps the workspace's trace viewer state for as long as the workspace pages are on show and
// copies the application's selected trace and span into it when they change.
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/TraceWorkspace/Views/StandIn/TraceViewerStandIn.h"

namespace skorvel {

struct TraceWorkspaceHost {
  struct State {
    std::shared_ptr<workspace_standin::TraceViewerPlaygroundState> traceViewerState;
  };
  // Copies AppState's selected trace, then its selected span, into the viewer state.
  static void syncSelection(AppState& app, workspace_standin::TraceViewerPlaygroundState& state);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
