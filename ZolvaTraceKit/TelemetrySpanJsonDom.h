#pragma once

// Span-record decoding straight from a simdjson DOM, for the trace-file decoder. Only the kit's own
// sources include this (simdjson is a heavy header).

#include <simdjson.h>

#include <expected>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/AttributeMapBuilder.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace zolva::tracekit::detail {

// Root must be an array whose elements are each null or an array of span objects; the spans of the
// arrays are appended to `out` in order. On failure `out` is left unspecified.
std::expected<void, TelemetryJsonError> decodeSpanRuns(simdjson::dom::element root,
                                                       std::vector<TelemetrySpan>& out, SpanKeyMemos& keys);

// Parses `length` bytes at `data`, which must be followed by simdjson::SIMDJSON_PADDING readable
// bytes. Small documents reuse a per-thread parser; large ones get `scratch`, so a big file's
// working memory is released when the caller's scratch parser goes away.
std::expected<simdjson::dom::element, TelemetryJsonError> parsePadded(const char* data, std::size_t length,
                                                                       simdjson::dom::parser& scratch);

}  // namespace zolva::tracekit::detail
