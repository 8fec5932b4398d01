#pragma once
// The page behind Traces, Timeline and Events: the page header, the command header and the
// surface AppState::traceWorkspaceSurface names, over the workspace's shared trace viewer state.
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/TraceViewer/Views/TraceViewerDetailPanel.h"
#include "Skorvel/TraceViewer/Views/TraceViewerDividers.h"
#include "Skorvel/TraceViewer/Views/TraceViewerTokens.h"
#include "Skorvel/TraceViewer/Views/TraceViewerTracesPanel.h"
#include "Skorvel/TraceViewer/Views/TraceViewerView.h"
#include "Skorvel/TraceWorkspace/Views/TraceWorkspaceCommandHeader.h"

namespace skorvel {

struct TraceWorkspaceRouteView {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  TraceWorkspaceClock clock;  // the wall clock when empty
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
