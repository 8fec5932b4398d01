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

// True when `s` is well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view s);

// True when the character has a Unicode numeric type (decimal, digit or numeric): ASCII and other
// scripts' digits, superscripts, Roman numerals, vulgar fractions, CJK numerals...
bool hasNumericType(char32_t cp);

// Unicode White_Space (spaces, tabs, line and paragraph separators, newlines, NEL).
bool isWhitespaceOrNewline(char32_t cp);

// The ASCII members of White_Space (tab, line feed, vertical tab, form feed, carriage return and
// space), for fast paths that meet ASCII before decoding anything.
// True when every byte is below 0x80, so byte-wise comparisons and case folding are exact.
constexpr bool isAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

constexpr bool isAsciiWhitespace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// `s` with every run of Unicode whitespace and newlines replaced by one blank (ends included; trim
// separately). Invalid UTF-8 bytes are kept as they are and end a run.
std::string collapseWhitespaceRuns(std::string_view s);

// `s` without Unicode whitespace and newlines at both ends. Invalid UTF-8 is never trimmed.
std::string_view trimWhitespace(std::string_view s);

// Number of extended grapheme clusters (user-perceived characters).
std::size_t graphemeCount(std::string_view utf8);

// Length in UTF-16 code units (astral characters count 2).
std::size_t utf16Length(std::string_view utf8);

// Byte offset <-> UTF-16 offset within `utf8`. Offsets past the end clamp to the end; an offset
// inside a character (or between the halves of a surrogate pair) moves back to that character's
// start. Invalid bytes count as one U+FFFD each.
std::size_t utf16OffsetFromByte(std::string_view utf8, std::size_t byteOffset);
std::size_t byteOffsetFromUtf16(std::string_view utf8, std::size_t utf16Offset);

// Byte offset of the end of the user-perceived character that starts at `pos` (text.size() at or
// past the end). Lets callers walk characters: the first code point of each sits at `pos`.
std::size_t nextGraphemeBoundary(std::string_view utf8, std::size_t pos);

// The first `count` user-perceived characters of `utf8` (all of it when it has fewer).
std::string_view prefixGraphemes(std::string_view utf8, std::size_t count);

// The longest prefix of `utf8` of at most `maxBytes` bytes that does not split a code point's
// encoding (all of it when it is no longer).
std::string_view utf8PrefixWithin(std::string_view utf8, std::size_t maxBytes);

// General-category tests: letters (L*), decimal digits (Nd), letters/marks/numbers (L*, M*, N*),
// punctuation (P*), symbols (S*).
bool isLetter(char32_t cp);
bool isDecimalDigit(char32_t cp);
bool isAlphanumeric(char32_t cp);
bool isPunctuation(char32_t cp);
bool isSymbol(char32_t cp);

// Full Unicode case folding of the NFC form, for caseless matching ("Straße" -> "strasse").
std::string caseFolded(std::string_view utf8);

// True when `needle` occurs in `haystack` ignoring case (full folding, canonical equivalence).
// The empty needle is contained in every text.
bool containsCaseInsensitive(std::string_view haystack, std::string_view needle);

// Case folded with the combining marks of the canonical decomposition removed, recomposed
// ("Crème" -> "creme"), for matching that ignores case and diacritics.
std::string caseAndDiacriticFolded(std::string_view utf8);

// True when `needle` occurs in `haystack` ignoring case and diacritics, as a search field's
// standard containment test does ("MODEL" is in "gen_ai.request.model", "cafe" in "Café").
// The empty needle is contained in every text.
bool containsIgnoringCaseAndDiacritics(std::string_view haystack, std::string_view needle);

// Locale-independent full case mapping ("ß" upper-cases to "SS").
std::string lowercased(std::string_view utf8);
std::string uppercased(std::string_view utf8);

}  // namespace platform::foundation
