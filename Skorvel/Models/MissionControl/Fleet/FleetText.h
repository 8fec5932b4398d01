#pragma once

// Small text helpers of the fleet engine (private to this folder).

#include "ZolvaTraceKit/TelemetrySpan.h"

#include <optional>
#include <string>
#include <string_view>

namespace skorvel::fleet_text {

std::string_view trim(std::string_view text);
// Locale-independent lower case; ASCII text takes a fast path.
std::string lower(std::string_view text);
// lower(trim(text)).
std::string key(std::string_view text);
// True when lower(text) contains `needle` (a lower-case ASCII word), without allocating for ASCII.
bool containsLowered(std::string_view text, std::string_view needle);
// True when `text` contains `needle` (lower-case ASCII) ignoring ASCII case. Exact for needles made
// of letters that no non-ASCII character lower-cases to (that is, neither "i" nor "k").
bool containsAsciiInsensitive(std::string_view text, std::string_view needle);
// Text of a string, bool, int or double value (doubles in their shortest round-trip spelling);
// none for the list and set kinds.
std::optional<std::string> scalarText(const zolva::tracekit::TelemetryAttributeValue& value);

}  // namespace skorvel::fleet_text
