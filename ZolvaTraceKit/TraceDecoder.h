#pragma once

// Trace-file content: a series of runs, each a JSON array of span objects (or null) followed by a
// comma. Decoding wraps the bytes as "[" + bytes + "null]" and reads that as one JSON array.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace zolva::tracekit {

struct TraceDecodingError {
  // The JSON decoder's own description of what failed (with the key path for a record).
  std::string context;

  static TraceDecodingError decodingFailed(std::string context) { return TraceDecodingError{std::move(context)}; }

  // "Trace decoding failed: " + context.
  std::string description() const { return "Trace decoding failed: " + context; }

  friend bool operator==(const TraceDecodingError&, const TraceDecodingError&) = default;
};

struct TraceDecoder {
  // The spans of a trace file in file order; empty for no bytes or JSON whitespace alone. Any
  // malformed run or record fails the whole file.
  std::expected<std::vector<TelemetrySpan>, TraceDecodingError> decodeSpans(std::string_view bytes) const;
};

}  // namespace zolva::tracekit
