/*
 * Compares two texts without regard to case: bytes are folded in place when both are ASCII, and
 * any other pair goes through the platform's Unicode lower-casing and canonical comparison.
 */
#include "Skorvel/Services/TextOrdering.h"

#include "Platform/Foundation/Unicode.h"

namespace skorvel {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int caseInsensitiveCompare(std::string_view a, std::string_view b) {
  if (platform::foundation::isAscii(a) && platform::foundation::isAscii(b)) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      const char x = lower(a[i]);
      const char y = lower(b[i]);
      if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    // With a shared prefix the length decides, so "ab" comes before "abc".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  }
  return platform::foundation::compareCanonical(platform::foundation::lowercased(a),
                                                platform::foundation::lowercased(b));
}

bool caseInsensitiveLess(std::string_view a, std::string_view b) {
  const int c = caseInsensitiveCompare(a, b);
  if (c != 0) return c < 0;
  // "Ab" and "ab" tie above; bytes 65 and 97 put "Ab" first.
  return a < b;
}

}  // namespace skorvel
