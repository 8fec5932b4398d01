#include "Skorvel/Pages/TraceWorkspace/TraceViewerSelectionSync.h"

namespace skorvel {

void syncTraceViewerSelection(AppState& app, TraceViewerPlaygroundState& state) {
  const auto& trace = app.selectedTrace();
  if (!trace) return;
  // The span is read first: the viewer's own trace selection writes its first span back to the
  // application, which would otherwise replace the span the application asked for.
  // Only a span of the selected trace: the session detail's agent trace selects spans of its own
  // trace, and another trace may use the same span ids.
  const auto& span = app.selectedSpan();
  const zolva::tracekit::TelemetrySpan* own = span ? trace->span(span->spanId) : nullptr;
  const std::string spanId = own && own->traceId == span->traceId ? span->spanId.text() : std::string();
  if (trace->id() != state.selectedTraceId.peek()) state.selectTrace(trace->id());
  if (!spanId.empty() && spanId != state.selectedSpanId.peek()) state.selectSpan(spanId);
}

}  // namespace skorvel
