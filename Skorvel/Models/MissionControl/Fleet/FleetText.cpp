/*
 * Normalises text and searches it without regard to case. Trimming and non-ASCII lowering go to
 * the platform helpers, while pure ASCII text is folded byte by byte here. Both searches fold only
 * the text, so the needle must already be lower case.
 */
#include "Skorvel/Models/MissionControl/Fleet/FleetText.h"

#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>

namespace skorvel::fleet_text {

namespace {
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string_view trim(std::string_view text) { return platform::foundation::trimWhitespace(text); }

std::string lower(std::string_view text) {
  if (platform::foundation::isAscii(text)) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
  }
  return platform::foundation::lowercased(text);
}

std::string key(std::string_view text) { return lower(trim(text)); }

bool containsLowered(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  // Non-ASCII text is lowered whole first, as Unicode lowering can change its byte length; ASCII
  // text is compared in place without a copy.
  if (!platform::foundation::isAscii(text)) return lower(text).find(needle) != std::string::npos;
  if (text.size() < needle.size()) return false;
  const auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                              [](char a, char b) { return lowerAscii(a) == b; });
  return it != text.end();
}

// Bytes outside A-Z must match exactly, so "É" does not match "é". "GPU Hot" contains "hot", found
// at i = 4.
bool containsAsciiInsensitive(std::string_view text, std::string_view needle) {
  const std::size_t m = needle.size();
  if (m == 0) return true;
  if (text.size() < m) return false;
  const char first = needle[0];
  for (std::size_t i = 0; i + m <= text.size(); ++i) {
    if (lowerAscii(text[i]) != first) continue;
    std::size_t j = 1;
    while (j < m && lowerAscii(text[i + j]) == needle[j]) ++j;
    if (j == m) return true;
  }
  return false;
}

// A value of none of these four kinds gives nullopt, which stays distinct from an empty string.
std::optional<std::string> scalarText(const zolva::tracekit::TelemetryAttributeValue& value) {
  if (const auto* s = value.asString()) return *s;
  if (const auto* b = value.asBool()) return std::string(*b ? "true" : "false");
  if (const auto* i = value.asInt()) return std::to_string(*i);
  if (const auto* d = value.asDouble()) return platform::foundation::shortestDoubleText(*d);
  return std::nullopt;
}

}  // namespace skorvel::fleet_text
