#pragma once
// Keeps the workspace's trace viewer state for as long as the workspace pages are on show and
// copies the application's selected trace and span into it when they change.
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

struct TraceWorkspaceHost {
  struct State {
    std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  };
  // Copies AppState's selected trace, then its selected span, into the viewer state.
  static void syncSelection(AppState& app, TraceViewerPlaygroundState& state);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
