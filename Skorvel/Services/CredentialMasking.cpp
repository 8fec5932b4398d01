/*
 * Judges an attribute by its key alone, never by its value, and swaps a credential's value for a
 * fixed mask unless the caller passes it as revealed.
 */
#include "Skorvel/Services/CredentialMasking.h"

#include <algorithm>
#include <array>

namespace skorvel {

namespace {

std::string lowercasedAscii(std::string_view text) {
  std::string out(text);
  // Only A to Z change, whatever the locale, so bytes of multi-byte characters pass through
  // intact.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
  return out;
}

}  // namespace

bool isCredentialLikeAttributeKey(std::string_view key) {
  const size_t dot = key.rfind('.');
  // A key ending in a dot leaves an empty segment, which matches nothing below.
  const std::string segment = lowercasedAscii(dot == std::string_view::npos ? key : key.substr(dot + 1));
  static constexpr std::array<std::string_view, 10> contained{
      "authorization", "cookie", "password", "passwd", "secret", "api_key", "api-key", "apikey", "private_key", "credential"};
  for (std::string_view part : contained)
    if (segment.find(part) != std::string::npos) return true;
  if (segment == "token") return true;
  static constexpr std::array<std::string_view, 5> suffixes{"access_token", "refresh_token", "id_token", "auth_token",
                                                            "session_token"};
  // Matching only at the end lets "access_token_count" through unmasked, while "my_access_token"
  // is caught.
  return std::ranges::any_of(suffixes, [&](std::string_view suffix) { return segment.ends_with(suffix); });
}

std::string displayedAttributeValue(std::string_view key, std::string_view value, bool revealed) {
  // The mask has the same length for every value, so it doesn't show how long the credential is.
  if (!revealed && isCredentialLikeAttributeKey(key)) return std::string(maskedCredentialText);
  return std::string(value);
}

}  // namespace skorvel
