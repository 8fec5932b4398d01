#pragma once

#include "ZolvaTraceKit/Attributes.h"
#include "ZolvaTraceKit/Identifiers.h"
#include "ZolvaTraceKit/Resource.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zolva::tracekit {

// The kit's compact span, as decoded from OTLP. Times are nanoseconds since 1970-01-01 UTC.
// Nothing is validated: the end may precede the start and any identifier is accepted.
struct SpanRecord {
    TraceID traceID;
    SpanID spanID;
    std::optional<SpanID> parentSpanID;
    std::string name;
    SpanKind kind = SpanKind::unspecified;
    StatusCode status = StatusCode::unset;
    std::uint64_t startTimeUnixNano = 0;
    std::uint64_t endTimeUnixNano = 0;
    Attributes attributes;
    Resource resource;

    // End minus start, or 0 when the end is earlier; never wraps.
    std::uint64_t durationNanoseconds() const {
        return endTimeUnixNano >= startTimeUnixNano ? endTimeUnixNano - startTimeUnixNano : 0;
    }
    const Attributes& resourceAttributes() const { return resource.attributes; }

    friend bool operator==(const SpanRecord& a, const SpanRecord& b);
    std::size_t hash() const;
};

}  // namespace zolva::tracekit

template <>
struct std::hash<zolva::tracekit::SpanRecord> {
    std::size_t operator()(const zolva::tracekit::SpanRecord& s) const noexcept { return s.hash(); }
};
