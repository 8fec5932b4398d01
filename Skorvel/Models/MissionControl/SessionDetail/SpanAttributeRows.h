#pragma once
// The attribute rows of every span of one trace, each span's sorted by key, with the values as the
// session detail shows them (credentials masked). The rows of a span are made when they are asked
// for, from the span itself (the rows keep the trace alive): the screen shows the rows of one span
// at a time, so a trace of many spans costs nothing per span when the render model is built, and
// the model stays immutable. Lookups go through the trace's span index.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct SessionAttributeRow {
  std::string key, value;
  bool operator==(const SessionAttributeRow&) const = default;
};

class SpanAttributeRows {
 public:
  static constexpr std::size_t all = std::numeric_limits<std::size_t>::max();

  SpanAttributeRows() = default;
  explicit SpanAttributeRows(const zolva::tracekit::Trace& trace) : trace_(trace) {}

  // Spans with an entry: every span of the trace.
  std::size_t size() const { return trace_ ? trace_->spanCount() : 0; }
  bool empty() const { return size() == 0; }
  // 1 when a span of the trace has this hex id (16 lower-case digits), else 0.
  std::size_t count(std::string_view hexId) const;
  // The first `limit` rows of the span with this id; empty when the trace has no such span.
  std::vector<SessionAttributeRow> rows(zolva::tracekit::TelemetrySpanId id, std::size_t limit = all) const;
  std::vector<SessionAttributeRow> rows(std::string_view hexId, std::size_t limit = all) const;
  // How many rows the span has (0 for an unknown id).
  std::size_t rowCount(zolva::tracekit::TelemetrySpanId id) const;

 private:
  const zolva::tracekit::TelemetrySpan* span(zolva::tracekit::TelemetrySpanId id) const {
    return trace_ ? trace_->span(id) : nullptr;
  }

  std::optional<zolva::tracekit::Trace> trace_;
};

}  // namespace skorvel
