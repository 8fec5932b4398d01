#pragma once

// The JSON object form of TelemetrySpan, as trace files and JSON request bodies carry it.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace platform::foundation {
class JsonWriter;
}

namespace zolva::tracekit {

// Why a span record did not decode, with the path of keys and array indexes to the value.
struct TelemetryJsonError {
  enum class Kind {
    keyNotFound,    // a required member is missing
    valueNotFound,  // null where a value is required
    typeMismatch,   // a value of the wrong JSON type
    dataCorrupted,  // malformed JSON, a number that does not fit, an unknown kind, the one-key rule
  };

  Kind kind = Kind::dataCorrupted;
  // Keys and indexes from the decoded root, e.g. "[0][2].attributes.http.method.int._0"; empty at
  // the root.
  std::string codingPath;
  std::string message;
  // The same in a user's words: "expected a whole number, got text", "missing", "not JSON".
  std::string problem;

  // "<kind> at <path>: <message>" ("at <root>" when the path is empty): the log's technical form.
  std::string description() const;
  // "<path>: <problem>", or the problem alone at the root: what a client or a user is shown.
  std::string plainText() const;

  friend bool operator==(const TelemetryJsonError&, const TelemetryJsonError&) = default;
};

std::string_view kindName(TelemetryJsonError::Kind kind);

// One span record from its JSON object text.
std::expected<TelemetrySpan, TelemetryJsonError> decodeTelemetrySpan(std::string_view json);
// A JSON array of span records.
std::expected<std::vector<TelemetrySpan>, TelemetryJsonError> decodeTelemetrySpans(std::string_view json);

// Frees the JSON parsers kept warm for the next document (a receiver that stops lets go of them).
void releaseIdleJsonParsers();
// One attribute value object ({"string": {"_0": "x"}}) or attribute map object.
std::expected<TelemetryAttributeValue, TelemetryJsonError> decodeTelemetryAttributeValue(std::string_view json);
std::expected<TelemetryAttributes, TelemetryJsonError> decodeTelemetryAttributes(std::string_view json);

// Writers. They fail (false / nullopt, nothing written) only when a time or a double payload is not
// finite.
[[nodiscard]] bool encodeTelemetrySpan(platform::foundation::JsonWriter& writer, const TelemetrySpan& span);
[[nodiscard]] bool encodeTelemetryAttributes(platform::foundation::JsonWriter& writer,
                                             const TelemetryAttributes& attributes);
[[nodiscard]] bool encodeTelemetryAttributeValue(platform::foundation::JsonWriter& writer,
                                                 const TelemetryAttributeValue& value);
// Compact JSON of one record, or of an array of records.
std::optional<std::string> encodeTelemetrySpan(const TelemetrySpan& span);
std::optional<std::string> encodeTelemetrySpans(const std::vector<TelemetrySpan>& spans);
// One run of a trace file: the array of the spans followed by ",".
std::optional<std::string> encodeTraceFileRun(const std::vector<TelemetrySpan>& spans);

}  // namespace zolva::tracekit
