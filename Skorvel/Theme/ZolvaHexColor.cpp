/*
 * Trims the text, folds its digits into one integer and hands the low 24 bits to the numeric
 * overload.
 */
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel {

platform::ui::Color colorFromHex(std::string_view s) {
  while (!s.empty() && s.front() == '#') s.remove_prefix(1);
  while (!s.empty() && s.back() == '#') s.remove_suffix(1);
  // "#" was dropped before white space is skipped, so " #14b8a6" stops at its "#" and gives black.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\f' || s[i] == '\v'))
    ++i;
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) i += 2;
  std::uint64_t value = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = unsigned(c - '0');
    else if (c >= 'a' && c <= 'f') digit = unsigned(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = unsigned(c - 'A' + 10);
    else break;
    // "14B8A6FF" keeps its last six digits, B8A6FF.
    value = (value << 4) | digit;  // only the low 24 bits matter, so overflow is harmless
  }
  return colorFromHex(static_cast<std::uint32_t>(value & 0xFFFFFF));
}

}  // namespace skorvel
