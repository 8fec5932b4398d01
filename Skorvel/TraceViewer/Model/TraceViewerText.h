#pragma once
// Reading span attributes as texts and counts, and the small text writers the trace viewer's
// rows and details share.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel::traceviewer {

using Keys = std::initializer_list<std::string_view>;
using KeyList = std::span<const std::string_view>;

// The text of the first key present (strings unchanged, an empty one included).
std::optional<std::string> stringAttribute(const zolva::tracekit::TelemetryAttributes& attrs, KeyList keys);
inline std::optional<std::string> stringAttribute(const zolva::tracekit::TelemetryAttributes& attrs, Keys keys) {
  return stringAttribute(attrs, KeyList(keys.begin(), keys.size()));
}
// An integer from an integer, a finite in-range double truncated toward zero, or a string of an
// optional sign and decimal digits only; nothing otherwise.
std::optional<std::int64_t> intValue(const zolva::tracekit::TelemetryAttributeValue* value);
// The first key whose value reads as an integer.
std::optional<std::int64_t> firstInt(const zolva::tracekit::TelemetryAttributes& attrs, KeyList keys);
inline std::optional<std::int64_t> firstInt(const zolva::tracekit::TelemetryAttributes& attrs, Keys keys) {
  return firstInt(attrs, KeyList(keys.begin(), keys.size()));
}
// Decimal digits in groups of three joined by "," ("-1,234,567").
std::string groupedCount(std::int64_t value);
// Lower case; ASCII texts by byte, others by the full Unicode mapping.
std::string lowered(std::string_view text);
bool contains(std::string_view text, std::string_view part);
bool containsAny(std::string_view text, Keys parts);
bool startsWithAny(std::string_view text, Keys prefixes);
// Without white space and line breaks at both ends.
std::string_view trimmed(std::string_view text);
// For a built JSON line: backslash, double quote and U+0000 to U+001F escaped.
std::string jsonEscaped(std::string_view text);
void appendJsonEscaped(std::string& out, std::string_view text);

}  // namespace skorvel::traceviewer
