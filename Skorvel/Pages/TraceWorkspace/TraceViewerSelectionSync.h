#pragma once
// The window keeps one live trace viewer state for the workspace pages; each time a workspace page
// is built, the application's selected trace and span are copied into it.
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

// Copies AppState's selected trace, then the span it had selected when that span is the trace's,
// into the viewer state; nothing when no trace is selected, and nothing that is already the
// viewer's own selection.
void syncTraceViewerSelection(AppState& app, TraceViewerPlaygroundState& state);

}  // namespace skorvel
