#include "Skorvel/Pages/TraceWorkspace/TraceViewerSelectionSync.h"

namespace skorvel {

void syncTraceViewerSelection(AppState& app, TraceViewerPlaygroundState& state) {
  const auto& trace = app.selectedTrace();
  if (!trace) return;
  // The span is read first: the viewer's own trace selection writes its first span back to the
  // application, which would otherwise replace the span the application asked for.
  const std::string spanId = app.selectedSpan() ? app.selectedSpan()->spanId.text() : std::string();
  if (trace->id() != state.selectedTraceId.peek()) state.selectTrace(trace->id());
  if (!spanId.empty() && spanId != state.selectedSpanId.peek()) state.selectSpan(spanId);
}

}  // namespace skorvel
