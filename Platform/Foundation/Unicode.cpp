/*
 * Compares, searches, measures, slices and case-maps UTF-8 text, with ICU supplying normalization,
 * character properties and character breaks. Several functions settle pure ASCII input on the
 * bytes and convert to UTF-16 only for the rest. Comparison rests on nfc, caseless search on
 * caseFolded (which itself composes through nfc), and offset conversion and trimming on
 * decodeUtf8. Functions that need character boundaries share one break iterator per thread, so
 * each must reset it to its own text before asking it anything.
 */
#include "Platform/Foundation/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "Platform/Foundation/IcuStrings.h"

namespace platform::foundation {

namespace {

// The lambda runs once, on the first call, and its result is kept, a failure included. ICU owns
// the instance, so it is not deleted here.
const icu::Normalizer2* nfcInstance() {
  static const icu::Normalizer2* instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
  }();
  return instance;
}

int sign(int v) { return (v > 0) - (v < 0); }

// A character break iterator over UTF-8 text (native indexes are byte offsets). The iterator is
// per thread because ICU iterators are not thread-safe; creating one is costly.
struct Utf8CharacterBreaks {
  std::unique_ptr<icu::BreakIterator> iterator;
  // Null until the first reset, then reused by each later one. It points into the caller's bytes
  // without copying them, so that text must stay alive and unchanged while the iterator is in use.
  UText* text = nullptr;

  Utf8CharacterBreaks() {
    UErrorCode status = U_ZERO_ERROR;
    iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // A null iterator makes every reset return false, which sends callers to their fallbacks.
    if (U_FAILURE(status)) iterator.reset();
  }
  ~Utf8CharacterBreaks() {
    if (text) utext_close(text);
  }
  Utf8CharacterBreaks(const Utf8CharacterBreaks&) = delete;
  Utf8CharacterBreaks& operator=(const Utf8CharacterBreaks&) = delete;

  bool reset(std::string_view s) {
    if (!iterator) return false;
    UErrorCode status = U_ZERO_ERROR;
    text = utext_openUTF8(text, s.data(), static_cast<int64_t>(s.size()), &status);
    if (U_FAILURE(status)) return false;
    iterator->setText(text, status);
    return U_SUCCESS(status);
  }

  static Utf8CharacterBreaks& forThread() {
    thread_local Utf8CharacterBreaks breaks;
    return breaks;
  }
};

}  // namespace

std::string nfc(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  const icu::UnicodeString source = fromUtf8(utf8);
  const icu::Normalizer2* n = nfcInstance();
  if (!n) return toUtf8(source);
  UErrorCode status = U_ZERO_ERROR;
  // Returns the converted source rather than the input, so invalid bytes come back replaced even
  // when nothing needs composing.
  if (n->isNormalized(source, status) && U_SUCCESS(status)) return toUtf8(source);
  // ICU calls do nothing when handed a failed status, so an error from the check must be cleared
  // before normalizing.
  status = U_ZERO_ERROR;
  const icu::UnicodeString normalized = n->normalize(source, status);
  return U_SUCCESS(status) ? toUtf8(normalized) : toUtf8(source);
}

int compareCanonical(std::string_view a, std::string_view b) {
  // UTF-8 byte order is code-point order, so after composition a byte comparison is enough.
  if (isAscii(a) && isAscii(b)) return sign(a.compare(b));
  return sign(nfc(a).compare(nfc(b)));
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // Normalization leaves ASCII unchanged, so ASCII texts with different bytes cannot be
  // equivalent.
  if (isAscii(a) && isAscii(b)) return false;
  return nfc(a) == nfc(b);
}

bool hasCanonicalPrefix(std::string_view text, std::string_view prefix) {
  if (prefix.empty()) return true;
  if (isAscii(text) && isAscii(prefix)) return text.substr(0, prefix.size()) == prefix;
  const std::string t = nfc(text);
  const std::string p = nfc(prefix);
  if (t.size() < p.size() || t.compare(0, p.size(), p) != 0) return false;
  if (t.size() == p.size()) return true;
  // The prefix must end on a character boundary of the text: "e" is no prefix of "e" + a mark.
  Utf8CharacterBreaks& breaks = Utf8CharacterBreaks::forThread();
  // Without an iterator the byte-wise prefix match decides alone.
  if (!breaks.reset(t)) return true;
  // Matters for marks with no precomposed form: "x" + U+0301 stays three bytes after nfc, so the
  // prefix "x" matches byte-wise, but offset 1 is no boundary and the answer is false.
  return breaks.iterator->isBoundary(static_cast<int32_t>(p.size()));
}

// The lead byte gives the length and the top bits, and each continuation byte adds six more. For
// E2 82 AC, cp goes 0x2, 0x82, 0x20AC and pos moves by 3.
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos) {
  if (pos >= s.size()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to 0,
  // below 0x80, and is refused.
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (s.size() - pos < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  // pos moves only after every check has passed, so on failure callers choose for themselves how
  // far to skip; those here step one byte.
  pos += length;
  return cp;
}

bool isValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size())
    if (!decodeUtf8(s, pos)) return false;
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so the substitute is encoded by the three-byte branch
  // below.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool hasNumericType(char32_t cp) {
  // Checked before the cast because UChar32 is signed and a large char32_t would turn negative.
  if (cp > 0x10FFFF) return false;
  return u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhitespaceOrNewline(char32_t cp) {
  if (cp > 0x10FFFF) return false;
  return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_WHITE_SPACE);
}

// Whitespace is written when a run starts and skipped until it ends. inRun is shared by the ASCII
// and decoded paths, so a mixed run counts as one: "a", tab, U+00A0, "b" gives "a b". The output
// never outgrows the input, so the reservation suffices.
std::string collapseWhitespaceRuns(std::string_view s) {
  std::string collapsed;
  collapsed.reserve(s.size());
  bool inRun = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {  // ASCII needs no decoding
      const bool blank = isAsciiWhitespace(c);
      if (!blank) collapsed.push_back(static_cast<char>(c));
      else if (!inRun) collapsed.push_back(' ');
      inRun = blank;
      ++i;
      continue;
    }
    std::size_t pos = i;
    const auto cp = decodeUtf8(s, pos);
    // Only the one bad byte is consumed; the next byte gets its own chance to start a character.
    if (!cp) {
      collapsed.push_back(s[i]);
      inRun = false;
      ++i;
      continue;
    }
    if (!isWhitespaceOrNewline(*cp)) {
      collapsed.append(s.substr(i, pos - i));
      inRun = false;
    } else if (!inRun) {
      collapsed.push_back(' ');
      inRun = true;
    }
    i = pos;
  }
  return collapsed;
}

std::string_view trimWhitespace(std::string_view s) {
  // Only the ends are read: a long text costs what its leading and trailing blanks cost.
  std::size_t begin = 0;
  while (begin < s.size()) {
    // Decoding advances a copy, so begin moves only once the character is known to be whitespace.
    std::size_t pos = begin;
    const auto cp = decodeUtf8(s, pos);
    // Invalid bytes are content, never trimmed.
    if (!cp || !isWhitespaceOrNewline(*cp)) break;
    begin = pos;
  }
  if (begin == s.size()) return s.substr(0, 0);
  std::size_t end = s.size();
  while (end > begin) {
    // The last character starts at the nearest byte that is not a continuation byte. Reading
    // forward would start a character there too (a valid sequence holds continuation bytes
    // only after its lead), so the characters met here are the ones a forward walk meets.
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::size_t pos = start;
    const auto cp = decodeUtf8(s, pos);
    // pos != end catches stray continuation bytes. In "a", 20, 80 the backward walk lands on the
    // blank, which decodes to one byte and stops short of end, so the 80 counts as content and
    // trimming stops.
    if (!cp || pos != end || !isWhitespaceOrNewline(*cp)) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

std::size_t graphemeCount(std::string_view utf8) {
  if (utf8.empty()) return 0;
  // CR is excluded because CR LF is one character, so "\r\n" counts 1 and not 2.
  if (isAscii(utf8) && utf8.find('\r') == std::string_view::npos) return utf8.size();
  Utf8CharacterBreaks& breaks = Utf8CharacterBreaks::forThread();
  if (!breaks.reset(utf8)) return utf16Length(utf8);
  std::size_t count = 0;
  // Starts at offset 0, so each successful next() marks the end of one character.
  breaks.iterator->first();
  while (breaks.iterator->next() != icu::BreakIterator::DONE) ++count;
  return count;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto cp = decodeUtf8(utf8, pos);
    if (!cp) {
      ++pos;
      ++count;  // replaced by U+FFFD
    } else {
      count += *cp >= 0x10000 ? 2 : 1;
    }
  }
  return count;
}

// Walks whole characters up to byteOffset. In "a😀" (five bytes) offset 5 gives 3 units, while
// offset 3 lies inside the emoji and gives 1.
std::size_t utf16OffsetFromByte(std::string_view utf8, std::size_t byteOffset) {
  byteOffset = std::min(byteOffset, utf8.size());
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < byteOffset) {
    std::size_t next = pos;
    const auto cp = decodeUtf8(utf8, next);
    if (!cp) next = pos + 1;
    if (next > byteOffset) break;  // inside a character
    units += cp && *cp >= 0x10000 ? 2 : 1;
    pos = next;
  }
  return units;
}

std::size_t byteOffsetFromUtf16(std::string_view utf8, std::size_t utf16Offset) {
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t next = pos;
    const auto cp = decodeUtf8(utf8, next);
    if (!cp) next = pos + 1;
    const std::size_t width = cp && *cp >= 0x10000 ? 2 : 1;
    // Stops before a character that would overshoot: in "a😀" UTF-16 offset 2 falls between the
    // surrogates, and 1 + 2 > 2 leaves pos at byte 1.
    if (units + width > utf16Offset) break;
    units += width;
    pos = next;
  }
  return pos;
}

std::size_t nextGraphemeBoundary(std::string_view utf8, std::size_t pos) {
  if (pos >= utf8.size()) return utf8.size();
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  // Two ASCII characters other than CR are always separate characters.
  if (byteAt(pos) < 0x80 && byteAt(pos) != '\r' && (pos + 1 == utf8.size() || byteAt(pos + 1) < 0x80)) {
    return pos + 1;
  }
  Utf8CharacterBreaks& breaks = Utf8CharacterBreaks::forThread();
  if (!breaks.reset(utf8)) return pos + 1;
  // Finds the first boundary strictly after pos. The iterator was reset to the whole text, so
  // callers may use it for other text between steps.
  const int32_t next = breaks.iterator->following(static_cast<int32_t>(pos));
  return next == icu::BreakIterator::DONE ? utf8.size() : static_cast<std::size_t>(next);
}

std::string_view utf8PrefixWithin(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  // Index cut is the first byte left out, and it exists because the text is longer than maxBytes.
  // While it is a continuation byte the cut splits a character: "a€" with maxBytes 3 backs up from
  // 3 to 1 and gives "a".
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return utf8.substr(0, cut);
}

std::string_view prefixGraphemes(std::string_view utf8, std::size_t count) {
  if (count == 0) return utf8.substr(0, 0);
  Utf8CharacterBreaks& breaks = Utf8CharacterBreaks::forThread();
  if (!breaks.reset(utf8)) return utf8;
  breaks.iterator->first();
  int32_t end = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int32_t next = breaks.iterator->next();
    // The text ran out before count characters, so all of it is the answer.
    if (next == icu::BreakIterator::DONE) return utf8;
    end = next;
  }
  return utf8.substr(0, static_cast<std::size_t>(end));
}

namespace {
bool inCategories(char32_t cp, uint32_t mask) {
  if (cp > 0x10FFFF) return false;
  // ICU turns the code point's category into a single bit, so one test covers any set of
  // categories.
  return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & mask) != 0;
}
}  // namespace

bool isLetter(char32_t cp) { return inCategories(cp, U_GC_L_MASK); }
bool isDecimalDigit(char32_t cp) { return inCategories(cp, U_GC_ND_MASK); }
bool isAlphanumeric(char32_t cp) { return inCategories(cp, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK); }
bool isPunctuation(char32_t cp) { return inCategories(cp, U_GC_P_MASK); }
bool isSymbol(char32_t cp) { return inCategories(cp, U_GC_S_MASK); }

std::string caseFolded(std::string_view utf8) {
  // For ASCII, folding and lower-casing give the same result.
  if (isAscii(utf8)) return lowercased(utf8);
  // Composed first so that equivalent spellings enter folding in the same form.
  icu::UnicodeString s = fromUtf8(nfc(utf8));
  s.foldCase(U_FOLD_CASE_DEFAULT);
  // Folding can leave decomposed sequences behind, so compose again.
  return nfc(toUtf8(s));
}

bool containsCaseInsensitive(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  const std::string h = caseFolded(haystack);
  const std::string n = caseFolded(needle);
  std::size_t at = h.find(n);
  // ASCII holds no combining marks, so the byte search settles it.
  if (isAscii(h) && isAscii(n)) return at != std::string::npos;
  // A match must start and end on character boundaries: "e" is not inside "e" + a combining mark.
  Utf8CharacterBreaks& breaks = Utf8CharacterBreaks::forThread();
  if (!breaks.reset(h)) return at != std::string::npos;
  while (at != std::string::npos) {
    if (breaks.iterator->isBoundary(static_cast<int32_t>(at)) &&
        breaks.iterator->isBoundary(static_cast<int32_t>(at + n.size()))) {
      return true;
    }
    // A rejected hit does not end the search. For "x" in "x" + U+0301 + "x", the hit at 0 fails
    // because offset 1 is no boundary, and the hit at 3 succeeds.
    at = h.find(n, at + 1);
  }
  return false;
}

std::string caseAndDiacriticFolded(std::string_view utf8) {
  if (isAscii(utf8)) return lowercased(utf8);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  // The fallback still ignores case but keeps diacritics.
  if (U_FAILURE(status)) return caseFolded(utf8);
  icu::UnicodeString folded = fromUtf8(caseFolded(utf8));
  icu::UnicodeString decomposed = nfd->normalize(folded, status);
  if (U_FAILURE(status)) return caseFolded(utf8);
  icu::UnicodeString stripped;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 cp = decomposed.char32At(i);
    // Drops nonspacing marks only; spacing and enclosing marks stay. "é" has become "e" + U+0301
    // by now and leaves "e".
    if (u_charType(cp) != U_NON_SPACING_MARK) stripped.append(cp);
    // Code points above U+FFFF take two UTF-16 units, so the step varies.
    i += U16_LENGTH(cp);
  }
  // Decomposition also split characters that carry no marks, such as Hangul syllables, and
  // composing joins them again.
  return nfc(toUtf8(stripped));
}

bool containsIgnoringCaseAndDiacritics(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  // Both sides go through the same folding, so a plain byte search compares like with like; unlike
  // containsCaseInsensitive, it does not check character boundaries.
  return caseAndDiacriticFolded(haystack).find(caseAndDiacriticFolded(needle)) != std::string::npos;
}

std::string lowercased(std::string_view utf8) {
  if (isAscii(utf8)) {
    std::string out(utf8);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  icu::UnicodeString s = fromUtf8(utf8);
  // The root locale keeps results independent of the user's settings; Turkish rules would map "I"
  // to a dotless i.
  s.toLower(icu::Locale::getRoot());
  return toUtf8(s);
}

std::string uppercased(std::string_view utf8) {
  if (isAscii(utf8)) {
    std::string out(utf8);
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }
  icu::UnicodeString s = fromUtf8(utf8);
  s.toUpper(icu::Locale::getRoot());
  return toUtf8(s);
}

}  // namespace platform::foundation
