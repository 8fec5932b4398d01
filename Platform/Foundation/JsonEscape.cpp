#include "Platform/Foundation/JsonEscape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::foundation {

namespace {

// Whether any byte of `w` is below 0x20, a double quote or a backslash (exact for the word as a
// whole, whichever byte it is).
bool wordNeedsEscape(std::uint64_t w) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL, high = 0x8080808080808080ULL;
  const auto hasZero = [&](std::uint64_t x) { return (x - ones) & ~x & high; };
  const std::uint64_t below = (w - ones * 0x20) & ~w & high;
  return (below | hasZero(w ^ (ones * '"')) | hasZero(w ^ (ones * '\\'))) != 0;
}

}  // namespace

void appendJsonEscaped(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  // Runs without anything to escape are appended whole, skipped eight bytes at a time: payloads
  // are long and mostly plain.
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (i + 8 <= text.size()) {
      std::uint64_t w;
      std::memcpy(&w, text.data() + i, 8);
      if (!wordNeedsEscape(w)) {
        i += 8;
        continue;
      }
    }
    const std::size_t stop = std::min(text.size(), i + 8);
    for (; i < stop; ++i) {
      const auto u = static_cast<unsigned char>(text[i]);
      if (u >= 0x20 && u != '\\' && u != '"') continue;
      out.append(text.data() + start, i - start);
      start = i + 1;
      switch (u) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          out += "\\u00";
          out += hex[u >> 4];
          out += hex[u & 15];
      }
    }
  }
  out.append(text.data() + start, text.size() - start);
}

std::string jsonEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  appendJsonEscaped(out, text);
  return out;
}

}  // namespace platform::foundation
