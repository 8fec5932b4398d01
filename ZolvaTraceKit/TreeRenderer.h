#pragma once

#include "ZolvaTraceKit/SpanRecord.h"
#include "ZolvaTraceKit/TraceFilter.h"
#include "ZolvaTraceKit/TraceSnapshot.h"

#include <optional>
#include <string>

namespace zolva::tracekit {

// A "trace <short id>" line per trace, each followed by its spans as an ASCII tree.
class TreeRenderer {
public:
    explicit TreeRenderer(std::optional<TraceFilter> filter = std::nullopt) : filter_(std::move(filter)) {}

    const std::optional<TraceFilter>& filter() const { return filter_; }

    // Reads only `allSpans`; lines are joined with "\n", none after the last.
    std::string render(const TraceSnapshot& snapshot) const;

private:
    std::optional<TraceFilter> filter_;
};

}  // namespace zolva::tracekit
