#pragma once

#include "ZolvaTraceKit/Identifiers.h"
#include "ZolvaTraceKit/SpanRecord.h"

#include <optional>
#include <string>

namespace zolva::tracekit {

// Selects spans by trace id and by name prefix; an absent field selects everything.
struct TraceFilter {
    std::optional<TraceID> traceID;
    std::optional<std::string> namePrefix;

    // Case-sensitive prefix test on whole characters under canonical equivalence.
    bool matches(const SpanRecord& span) const;

    friend bool operator==(const TraceFilter&, const TraceFilter&) = default;
    std::size_t hash() const;
};

}  // namespace zolva::tracekit

template <>
struct std::hash<zolva::tracekit::TraceFilter> {
    std::size_t operator()(const zolva::tracekit::TraceFilter& f) const noexcept { return f.hash(); }
};
