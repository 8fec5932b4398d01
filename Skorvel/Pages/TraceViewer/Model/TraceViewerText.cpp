/*
 * Turns recorded attribute values into strings and integers, and formats dates, counts and
 * lower-case text for display. Attribute lookups walk a caller-ordered key list, so earlier keys
 * take precedence, and hand the value found to a converter that branches on its stored type.
 * Absent or unreadable input comes back as nullopt. The functions share no state and need no call
 * order; date formatting, Unicode case mapping and trimming are delegated to the platform helpers.
 */
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::traceviewer {

namespace tk = zolva::tracekit;

std::optional<std::string> stringAttribute(const tk::TelemetryAttributes& attrs, KeyList keys) {
  if (attrs.empty()) return std::nullopt;  // most spans of a large run carry few attributes
  // Presence decides, not content: an empty string under an earlier key hides a filled one under a
  // later key.
  for (std::string_view k : keys)
    if (auto it = attrs.find(k); it != attrs.end()) return attributeText(it->second);
  return std::nullopt;
}

std::string attributeText(const tk::TelemetryAttributeValue& value) {
  if (const auto* s = value.asString()) return *s;
  return value.text();
}

std::optional<std::int64_t> intValue(const tk::TelemetryAttributeValue* value) {
  if (!value) return std::nullopt;
  if (const std::int64_t* i = value->asInt()) return *i;
  if (const double* d = value->asDouble()) {
    if (!std::isfinite(*d)) return std::nullopt;
    // Truncation comes before the range check, so 2.9 gives 2 and -2.9 gives -2.
    return platform::foundation::checkedInt64(std::trunc(*d));
  }
  if (const auto* s = value->asString()) {
    std::string_view t = *s;
    size_t start = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    // Rejects an empty string and a lone sign, which also makes reading t[0] below valid.
    if (t.size() == start) return std::nullopt;
    for (size_t i = start; i < t.size(); ++i)
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
    bool negative = t[0] == '-';
    std::uint64_t magnitude = 0;
    for (size_t i = start; i < t.size(); ++i) {
      const std::uint64_t digit = std::uint64_t(t[i] - '0');
      // Tested before multiplying, so the magnitude never passes 2^63. That bound is one above
      // INT64_MAX because INT64_MIN needs it.
      if (magnitude > (std::uint64_t(INT64_MAX) + 1 - digit) / 10) return std::nullopt;
      magnitude = magnitude * 10 + digit;
    }
    if (negative) {
      if (magnitude > std::uint64_t(INT64_MAX) + 1) return std::nullopt;
      // 2^63 has no positive int64 form to negate, so "-9223372036854775808" is mapped directly.
      return magnitude == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN : -std::int64_t(magnitude);
    }
    // The same digits without a minus pass the loop and are refused here.
    if (magnitude > std::uint64_t(INT64_MAX)) return std::nullopt;
    return std::int64_t(magnitude);
  }
  return std::nullopt;
}

std::optional<std::int64_t> firstInt(const tk::TelemetryAttributes& attrs, KeyList keys) {
  if (attrs.empty()) return std::nullopt;
  // Unlike stringAttribute, a present but unreadable value, such as "n/a", falls through to the
  // next key.
  for (std::string_view k : keys)
    if (auto it = attrs.find(k); it != attrs.end())
      if (auto v = intValue(&it->second)) return v;
  return std::nullopt;
}

std::string calendarDay(double date, std::string_view timeZone) {
  return platform::foundation::formatDate(date, "yyyy-MM-dd", timeZone, "en_US");
}

std::string listTime(double start, double now, std::string_view timeZone) {
  namespace pf = platform::foundation;
  if (!std::isfinite(start)) return std::string(TraceFormatter::unavailable);
  if (calendarDay(start, timeZone) == calendarDay(now, timeZone)) return TraceFormatter::timestamp(start, timeZone);
  // Both years are read in timeZone, since near New Year the zone decides which year an instant
  // belongs to.
  const bool sameYear = pf::formatDate(start, "yyyy", timeZone, "en_US") == pf::formatDate(now, "yyyy", timeZone, "en_US");
  return pf::formatDate(start, sameYear ? "MMM d, h:mm a" : "MMM d, yyyy, h:mm a", timeZone, "en_US");
}

std::string groupedCount(std::int64_t value) {
  // Negating as unsigned keeps INT64_MIN defined, where -value would overflow.
  std::uint64_t magnitude = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
  char digits[32];
  int n = 0;
  // Runs at least once, so zero yields "0"; digits are stored lowest first.
  do {
    digits[n++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  std::string out;
  out.reserve(size_t(n) + size_t(n) / 3 + 1);
  if (value < 0) out += '-';
  for (int i = n - 1; i >= 0; --i) {
    out += digits[i];
    // i counts the digits still to come: 1234567 gets commas at i = 6 and i = 3, giving
    // "1,234,567".
    if (i > 0 && i % 3 == 0) out += ',';
  }
  return out;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Restarts from the untouched text, dropping the bytes lowered so far.
    if (static_cast<unsigned char>(c) >= 0x80) return platform::foundation::lowercased(text);
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool containsAny(std::string_view text, Keys parts) {
  for (std::string_view p : parts)
    if (contains(text, p)) return true;
  return false;
}

bool startsWithAny(std::string_view text, Keys prefixes) {
  for (std::string_view p : prefixes)
    if (text.starts_with(p)) return true;
  return false;
}

std::string_view trimmed(std::string_view text) { return platform::foundation::trimWhitespace(text); }


}  // namespace skorvel::traceviewer
