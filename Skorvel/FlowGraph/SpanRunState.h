#pragma once

// Whether a span is still running, and the step status every view of a span derives from it.
// A span runs until it has ended; an end before its start is OTLP's "no end yet". A span that
// ended at the instant it started is completed.

#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

inline bool isSpanRunning(bool hasEnded, zolva::tracekit::TelemetryDate start, zolva::tracekit::TelemetryDate end) {
  return !hasEnded || end < start;
}
bool isSpanRunning(const zolva::tracekit::TelemetrySpan& span);
inline bool isSpanRunning(const zolva::tracekit::TraceSpanFacts& facts) {
  return isSpanRunning(facts.hasEnded, facts.startTime, facts.endTime);
}

// error when the span's status is the error case, else running or completed.
FlowNodeStatus spanStepStatus(const zolva::tracekit::TelemetrySpan& span);

}  // namespace skorvel
