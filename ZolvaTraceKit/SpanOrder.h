#pragma once

#include "Platform/Foundation/Unicode.h"
#include "ZolvaTraceKit/SpanRecord.h"

namespace zolva::tracekit {

// Stream order: by end time, then trace id, span id and name.
inline bool spanStreamLess(const SpanRecord& a, const SpanRecord& b) {
    if (a.endTimeUnixNano != b.endTimeUnixNano) return a.endTimeUnixNano < b.endTimeUnixNano;
    if (a.traceID != b.traceID) return a.traceID < b.traceID;
    if (a.spanID != b.spanID) return a.spanID < b.spanID;
    return platform::foundation::compareCanonical(a.name, b.name) < 0;
}

// Tree order among siblings: by start time, then span id and name.
inline bool spanTreeLess(const SpanRecord& a, const SpanRecord& b) {
    if (a.startTimeUnixNano != b.startTimeUnixNano) return a.startTimeUnixNano < b.startTimeUnixNano;
    if (a.spanID != b.spanID) return a.spanID < b.spanID;
    return platform::foundation::compareCanonical(a.name, b.name) < 0;
}

}  // namespace zolva::tracekit
