#pragma once

// Span-record decoding straight from a simdjson DOM, for the trace-file decoder. Only the kit's own
// sources include this (simdjson is a heavy header).

#include <simdjson.h>

#include <expected>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/AttributeMapBuilder.h"
#include "ZolvaTraceKit/JsonParserPool.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace zolva::tracekit::detail {

// Root must be an array whose elements are each null or an array of span objects; the spans of the
// arrays are appended to `out` in order. On failure `out` is left unspecified.
std::expected<void, TelemetryJsonError> decodeSpanRuns(simdjson::dom::element root,
                                                       std::vector<TelemetrySpan>& out, SpanKeyMemos& keys);

// Parses `length` bytes at `data`, which must be followed by simdjson::SIMDJSON_PADDING readable
// bytes, with `parser` (grown to fit; the root lives in it). Callers without a parser of their
// own borrow one from the pool (JsonParserPool.h).
std::expected<simdjson::dom::element, TelemetryJsonError> parsePadded(const char* data, std::size_t length,
                                                                       simdjson::dom::parser& parser);

}  // namespace zolva::tracekit::detail
