#pragma once
// The attribute rows of every span of one trace, each span's sorted by key, with the values as the
// session detail shows them (credentials masked). Built once with the render model and then only
// read: the value texts of all spans live in one buffer and the keys are read from the spans
// themselves (the rows keep the trace alive), so a trace of many spans costs a few large
// allocations instead of several per span. Lookups go through the trace's span index.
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
  explicit SpanAttributeRows(const zolva::tracekit::Trace& trace);

  // Spans with an entry: every span of the trace.
  std::size_t size() const { return firstRow_.empty() ? 0 : firstRow_.size() - 1; }
  bool empty() const { return size() == 0; }
  // 1 when a span of the trace has this hex id (16 lower-case digits), else 0.
  std::size_t count(std::string_view hexId) const;
  // The first `limit` rows of the span with this id; empty when the trace has no such span.
  std::vector<SessionAttributeRow> rows(zolva::tracekit::TelemetrySpanId id, std::size_t limit = all) const;
  std::vector<SessionAttributeRow> rows(std::string_view hexId, std::size_t limit = all) const;
  // How many rows the span has (0 for an unknown id).
  std::size_t rowCount(zolva::tracekit::TelemetrySpanId id) const;

 private:
  // The position of the span in the trace's given order, when it belongs to the trace.
  std::optional<std::size_t> indexOf(zolva::tracekit::TelemetrySpanId id) const;

  std::optional<zolva::tracekit::Trace> trace_;
  std::vector<std::size_t> firstRow_;  // per span in given order, plus the end
  std::vector<std::size_t> valueEnd_;  // per row: where its value text ends in text_
  std::string text_;
};

}  // namespace skorvel
