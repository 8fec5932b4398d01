#pragma once
// The page behind Traces, Timeline and Events: the page header, the command header and the
// surface AppState::traceWorkspaceSurface names, over the workspace's shared trace viewer state.
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceCommandHeader.h"

namespace skorvel {

struct TraceWorkspaceRouteView {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  TraceWorkspaceClock clock;  // the wall clock when empty
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
