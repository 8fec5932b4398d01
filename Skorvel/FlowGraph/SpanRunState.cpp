/*
 * Reduces a span to one step status, using the shared running test on its end flag and end time.
 */
#include "Skorvel/FlowGraph/SpanRunState.h"

namespace skorvel {

bool isSpanRunning(const zolva::tracekit::TelemetrySpan& span) {
  return isSpanRunning(span.hasEnded, span.endTime);
}

FlowNodeStatus spanStepStatus(const zolva::tracekit::TelemetrySpan& span) {
  // Error is tested first, so a failed span with no end yet reads error, not running.
  if (span.status.isError()) return FlowNodeStatus::error;
  return isSpanRunning(span) ? FlowNodeStatus::running : FlowNodeStatus::completed;
}

}  // namespace skorvel
