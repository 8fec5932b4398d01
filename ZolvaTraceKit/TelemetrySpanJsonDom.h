#pragma once

// Span-record decoding straight from a simdjson DOM, for the trace-file decoder. Only the kit's own
// sources include this (simdjson is a heavy header).

#include <simdjson.h>

#include <expected>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/AttributeKey.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace zolva::tracekit::detail {

// The keys of the last attribute object decoded at one place of a span, in document order. Spans
// nearly always repeat the same keys in the same order, so a key that matches its predecessor at the
// same position is taken as made, without hashing it to look up its interned copy; and while an
// object repeats a strictly ascending run of them, each is appended without comparing.
struct KeyMemo {
  std::vector<AttributeKey> keys;
  std::size_t ascending = 0;  // keys[0, ascending) are strictly ascending

  void recountAscending() {
    ascending = keys.empty() ? 0 : 1;
    while (ascending < keys.size() && keys[ascending - 1].text() < keys[ascending].text()) ++ascending;
  }
};

// Key memos of resource and span attributes; a caller may keep them from one document to the next.
struct SpanKeyMemos {
  KeyMemo resource;
  KeyMemo span;
};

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
