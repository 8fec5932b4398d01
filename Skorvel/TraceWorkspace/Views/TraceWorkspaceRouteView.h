#pragma once
// The page behind Traces, Timeline and Events: the page header, the command header and the
// surface AppState::traceWorkspaceSurface names, over the workspace's shared trace viewer state.
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/TraceWorkspace/Views/StandIn/TraceViewerStandIn.h"
#include "Skorvel/TraceWorkspace/Views/TraceWorkspaceCommandHeader.h"

namespace skorvel {

struct TraceWorkspaceRouteView {
  std::shared_ptr<workspace_standin::TraceViewerPlaygroundState> traceViewerState;
  TraceWorkspaceClock clock;  // the wall clock when empty
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
