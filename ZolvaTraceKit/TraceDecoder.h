#pragma once

// Trace-file content: a series of runs, each a JSON array of span objects (or null) followed by a
// comma. Decoding wraps the bytes as "[" + bytes + "null]" and reads that as one JSON array.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace zolva::tracekit {

struct TraceDecodingError {
  // The JSON decoder's own description of what failed (with the key path for a record).
  std::string context;
  // What failed when the JSON was sound but a run or a record in it was not; none for malformed JSON.
  std::optional<TelemetryJsonError> recordError;

  static TraceDecodingError decodingFailed(std::string context, std::optional<TelemetryJsonError> recordError = {}) {
    return TraceDecodingError{std::move(context), std::move(recordError)};
  }

  // "Trace decoding failed: " + context.
  std::string description() const { return "Trace decoding failed: " + context; }

  friend bool operator==(const TraceDecodingError& a, const TraceDecodingError& b) { return a.context == b.context; }
};

struct TraceDecoder {
  // The spans of a trace file in file order; empty for no bytes or JSON whitespace alone. Any
  // malformed run or record fails the whole file.
  std::expected<std::vector<TelemetrySpan>, TraceDecodingError> decodeSpans(std::string_view bytes) const;
};

}  // namespace zolva::tracekit
