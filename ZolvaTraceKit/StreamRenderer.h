#pragma once

#include "ZolvaTraceKit/SpanRecord.h"
#include "ZolvaTraceKit/TraceFilter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zolva::tracekit {

// One line per span in end-time order: end stamp, duration, name, short trace and span ids and
// the span's own attributes as key=value words.
class StreamRenderer {
public:
    explicit StreamRenderer(std::optional<TraceFilter> filter = std::nullopt) : filter_(std::move(filter)) {}

    const std::optional<TraceFilter>& filter() const { return filter_; }

    std::vector<std::string> render(const std::vector<SpanRecord>& spans) const;

    // Shared pieces of the kit's text views.
    static std::string timestamp(std::uint64_t unixNano);  // "2023-11-14T22:13:20.500Z", or "0" for 0
    static std::string durationText(const SpanRecord& span);  // "1.500ms"
    static std::string attributeWords(const SpanRecord& span);

private:
    std::optional<TraceFilter> filter_;
};

}  // namespace zolva::tracekit
