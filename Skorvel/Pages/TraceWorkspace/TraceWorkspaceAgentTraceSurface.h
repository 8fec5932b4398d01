#pragma once
// The Agent Trace surface: the trace list, the agent graph of the active trace (or a state that
// says whether the receiver waits for spans) and the span detail panel.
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

namespace skorvel {

struct TraceWorkspaceAgentTraceSurface {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
