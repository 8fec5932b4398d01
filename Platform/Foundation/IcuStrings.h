#pragma once
// Conversions between UTF-8 and ICU's UTF-16 strings, for the sources that call ICU.
#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace platform::foundation {

inline std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

inline icu::UnicodeString fromUtf8(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

}  // namespace platform::foundation
