#pragma once
// The span records of one trace as the rows of the span tree and waterfall.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSample.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct TraceViewerSpanAdapter {
  TraceViewerSpanAdapter() = delete;
  // One row per ordered span: roots in start order, each followed by its children's subtrees in
  // start order, so that a row always sits under its parent.
  static std::vector<TraceViewerSample::Span> adapt(const zolva::tracekit::Trace& trace, std::string_view selectedID);
  // The rows and totalTokens at once, from one reading of each span's attributes.
  struct RowsAndTotal {
    std::vector<TraceViewerSample::Span> rows;
    std::string totalTokens;
  };
  static RowsAndTotal adaptWithTotal(const zolva::tracekit::Trace& trace, std::string_view selectedID);
  // The span whose 16-digit lower-case hex id is `id`, or nullptr.
  static const zolva::tracekit::TelemetrySpan* findSpan(const zolva::tracekit::Trace& trace, std::string_view id);
  // The token total of every span of the trace, "," grouped; "—" (as a row without a count reads)
  // when no span's row shows a count.
  static std::string totalTokens(const zolva::tracekit::Trace& trace);

  // Depth of each ordered span from its parent chain. Iterative: a span whose parent is not in
  // the trace is a root, and spans on a parent cycle get depth 0.
  static std::vector<std::int64_t> computeDepths(const zolva::tracekit::Trace& trace);
  // One of a fixed set of symbol names (static texts).
  static std::optional<std::string_view> icon(std::string_view loweredName);
  static std::string typeLabel(const zolva::tracekit::TelemetrySpan& span, std::string_view loweredName);
  static std::optional<std::int64_t> tokens(const zolva::tracekit::TelemetrySpan& span);
};

}  // namespace skorvel
