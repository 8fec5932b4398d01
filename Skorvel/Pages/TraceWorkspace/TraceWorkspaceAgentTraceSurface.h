#pragma once
// The Agent Trace surface: the trace list, the agent graph of the active trace (or a state that
// says whether the receiver waits for spans) and the span detail panel.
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

namespace skorvel {

struct TraceWorkspaceAgentTraceSurface {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
