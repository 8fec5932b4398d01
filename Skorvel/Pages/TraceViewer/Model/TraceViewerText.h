#pragma once
// Reading span attributes as texts and counts, and the small text writers the trace viewer's
// rows and details share.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Foundation/JsonEscape.h"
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
// Keys read together, with the set of their lengths (bit n: some key is n bytes long, longer keys
// sharing bit 63), made once.
template <std::size_t N>
struct AttributeKeys {
  std::array<std::string_view, N> keys;
  std::uint64_t lengths = 0;
  static constexpr std::uint64_t lengthBit(std::size_t size) { return std::uint64_t(1) << (size < 63 ? size : 63); }
  constexpr explicit AttributeKeys(std::array<std::string_view, N> k) : keys(k) {
    for (const std::string_view key : keys) lengths |= lengthBit(key.size());
  }
};

// The values under `keys` (nullptr for a key not present), found in one walk over the attributes:
// a key's length rules out nearly every other attribute before a byte is compared, so a walk over
// the few dozen attributes a span carries costs less than a binary search per key. Spans with
// hundreds of attributes are looked up key by key.
template <std::size_t N>
std::array<const zolva::tracekit::TelemetryAttributeValue*, N> pickAttributes(
    const zolva::tracekit::TelemetryAttributes& attrs, const AttributeKeys<N>& wanted) {
  std::array<const zolva::tracekit::TelemetryAttributeValue*, N> found{};
  if (attrs.empty()) return found;
  const auto& keys = wanted.keys;
  if (attrs.size() > 8 * N) {
    for (std::size_t k = 0; k < N; ++k)
      if (auto it = attrs.find(keys[k]); it != attrs.end()) found[k] = &it->second;
    return found;
  }
  // Past a few attributes a key, most often of another length, is first looked at by its length.
  const bool byLength = attrs.size() > 2 * N;
  for (const auto& [key, value] : attrs) {
    const std::string_view name = key;
    if (name.empty() || (byLength && !(wanted.lengths & AttributeKeys<N>::lengthBit(name.size())))) continue;
    for (std::size_t k = 0; k < N; ++k)
      if (!found[k] && name.size() == keys[k].size() && name[0] == keys[k][0] && name == keys[k]) {
        found[k] = &value;
        break;
      }
  }
  return found;
}
// The text of a value picked above: strings unchanged.
std::string attributeText(const zolva::tracekit::TelemetryAttributeValue& value);

// The calendar day of a date in a time zone ("2026-12-19"); empty for a date that is not finite.
std::string calendarDay(double date, std::string_view timeZone);
// When a trace started, as its list row shows it: the time of day for a start on `now`'s day
// ("9:41:12 AM"); otherwise the day and the time ("Jan 1, 12:00 AM"), with the year when it is not
// `now`'s year ("Dec 31, 2025, 11:59 PM"). Dates are seconds since 2001, read in `timeZone`.
std::string listTime(double start, double now, std::string_view timeZone);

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
using platform::foundation::appendJsonEscaped;
using platform::foundation::jsonEscaped;

}  // namespace skorvel::traceviewer
