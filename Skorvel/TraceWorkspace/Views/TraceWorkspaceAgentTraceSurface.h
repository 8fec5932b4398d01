#pragma once
// The Agent Trace surface: the trace list, the agent graph of the active trace (or a state that
// says whether the receiver waits for spans) and the span detail panel.
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/TraceWorkspace/Views/StandIn/TraceViewerStandIn.h"

namespace skorvel {

struct TraceWorkspaceAgentTraceSurface {
  std::shared_ptr<workspace_standin::TraceViewerPlaygroundState> traceViewerState;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
