#pragma once

// Whether a span is still running, and the step status every view of a span derives from it.
// A span runs until it has ended; an end at the unset time (OTLP's end of 0, the receiver's only
// sign of a span not ended yet) is no end. Any other end is one, also an end a little before the
// start (the clocks of two hosts, a clock stepped back), and so is an end at the very start.

#include "Platform/Foundation/Date.h"
#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

// The end time of an OTLP span whose end is 0 (1970-01-01 00:00 UTC).
inline constexpr zolva::tracekit::TelemetryDate kUnsetSpanEnd = -platform::foundation::kReferenceDateUnixSeconds;

inline bool isSpanRunning(bool hasEnded, zolva::tracekit::TelemetryDate end) { return !hasEnded || end == kUnsetSpanEnd; }
bool isSpanRunning(const zolva::tracekit::TelemetrySpan& span);
inline bool isSpanRunning(const zolva::tracekit::TraceSpanFacts& facts) {
  return isSpanRunning(facts.hasEnded, facts.endTime);
}

// error when the span's status is the error case, else running or completed.
FlowNodeStatus spanStepStatus(const zolva::tracekit::TelemetrySpan& span);

}  // namespace skorvel
