#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// Canonical composition (NFC). Pure ASCII input is returned unchanged without going through ICU.
// Invalid UTF-8 sequences are replaced by U+FFFD.
std::string nfc(std::string_view utf8);

// Three-way comparison (<0, 0, >0) of the NFC forms in Unicode code-point order (not UTF-16 unit
// order, so astral characters sort after U+FFFF). ASCII-only inputs compare bytes, no allocation.
int compareCanonical(std::string_view a, std::string_view b);

// True when both texts have the same NFC form.
bool canonicallyEqual(std::string_view a, std::string_view b);

// True when the NFC form of `text` starts with the NFC form of `prefix` on a character boundary
// (a base letter does not count as a prefix of the same letter with a combining mark).
bool hasCanonicalPrefix(std::string_view text, std::string_view prefix);

// Decodes one code point at `pos` and advances `pos` past it. Returns nullopt (pos unchanged) for
// an invalid, overlong or truncated sequence, a surrogate, or pos at the end.
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos);

// Appends the UTF-8 form of `cp`; invalid code points (surrogates, > U+10FFFF) append U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

// True when the character has a Unicode numeric type (decimal, digit or numeric): ASCII and other
// scripts' digits, superscripts, Roman numerals, vulgar fractions, CJK numerals...
bool hasNumericType(char32_t cp);

// Unicode White_Space (spaces, tabs, line and paragraph separators, newlines, NEL).
bool isWhitespaceOrNewline(char32_t cp);

// `s` without Unicode whitespace and newlines at both ends. Invalid UTF-8 is never trimmed.
std::string_view trimWhitespace(std::string_view s);

// Number of extended grapheme clusters (user-perceived characters).
std::size_t graphemeCount(std::string_view utf8);

// Length in UTF-16 code units (astral characters count 2).
std::size_t utf16Length(std::string_view utf8);

// Locale-independent full case mapping ("ß" upper-cases to "SS").
std::string lowercased(std::string_view utf8);
std::string uppercased(std::string_view utf8);

}  // namespace platform::foundation
