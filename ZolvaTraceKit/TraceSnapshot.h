#pragma once

#include "ZolvaTraceKit/Identifiers.h"
#include "ZolvaTraceKit/SpanRecord.h"

#include <map>
#include <vector>

namespace zolva::tracekit {

// A read of the span store: the selected spans as one list, and the same spans per trace.
struct TraceSnapshot {
    std::vector<SpanRecord> allSpans;
    std::map<TraceID, std::vector<SpanRecord>> traces;
};

}  // namespace zolva::tracekit
