/*
 * Checks Unicode text helpers on UTF-8 strings: normalization, comparison, decoding, trimming,
 * case handling, character classes and lengths. Three units of position occur and must not be
 * mixed: bytes, UTF-16 units and graphemes, the characters a reader sees. Many cases pair a
 * composed letter with its decomposed form, since the two have different bytes but should count as
 * the same text. Invalid bytes are part of the input too, and what becomes of them depends on the
 * function.
 */
#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

using namespace platform::foundation;

namespace {

const std::string kPrecomposedE = "\xC3\xA9";      // U+00E9
const std::string kDecomposedE = "e\xCC\x81";      // e + U+0301
const std::string kReplacement = "\xEF\xBF\xBD";   // U+FFFD

TEST(Nfc, ComposesAndLeavesAsciiAlone) {
  EXPECT_EQ(nfc("plain ascii"), "plain ascii");
  EXPECT_EQ(nfc(kDecomposedE), kPrecomposedE);
  EXPECT_EQ(nfc(kPrecomposedE), kPrecomposedE);
  EXPECT_EQ(nfc("A\xCC\x8A"), "\xC3\x85");  // A + ring above -> Å
  EXPECT_EQ(nfc("\xE2\x84\xAB"), "\xC3\x85");  // ANGSTROM SIGN -> Å (singleton)
  // The literal is split because b is a hex digit and would otherwise become part of the \xFF
  // escape. The invalid byte turns into U+FFFD, and the text around it stays.
  EXPECT_EQ(nfc("a\xFF" "b"), "a" + kReplacement + "b");
}

TEST(CompareCanonical, EquivalentTextsAreEqual) {
  EXPECT_EQ(compareCanonical(kPrecomposedE, kDecomposedE), 0);
  EXPECT_TRUE(canonicallyEqual("caf" + kPrecomposedE, "caf" + kDecomposedE));
  EXPECT_FALSE(canonicallyEqual("cafe", "caf" + kPrecomposedE));
}

struct OrderCase {
  std::string a;
  std::string b;
  int expected;
};

class CanonicalOrder : public testing::TestWithParam<OrderCase> {};

// Results are exactly -1, 0 or 1, and swapping the arguments must flip the sign.
TEST_P(CanonicalOrder, ThreeWay) {
  const auto& c = GetParam();
  EXPECT_EQ(compareCanonical(c.a, c.b), c.expected);
  EXPECT_EQ(compareCanonical(c.b, c.a), -c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanonicalOrder,
    testing::Values(OrderCase{"a", "b", -1}, OrderCase{"a", "a", 0}, OrderCase{"", "a", -1},
                    OrderCase{"B", "a", -1}, OrderCase{"ab", "a", 1},
                    // U+FF5E (one UTF-16 unit) sorts before U+1F600 (a surrogate pair that UTF-16
                    // order would put first).
                    OrderCase{"\xEF\xBD\x9E", "\xF0\x9F\x98\x80", -1},
                    // The decomposed e composes to U+00E9, which sorts after "f".
                    OrderCase{kDecomposedE, "f", 1}, OrderCase{"z", kPrecomposedE, -1}));

TEST(HasCanonicalPrefix, WholeCharactersOnly) {
  EXPECT_TRUE(hasCanonicalPrefix("chat.completion", "chat."));
  EXPECT_TRUE(hasCanonicalPrefix("anything", ""));
  EXPECT_FALSE(hasCanonicalPrefix("chat", "chat.completion"));
  // The text starts with e plus accent and the prefix is the composed é, so comparing bytes would
  // fail. The reverse pairing follows on the next line.
  EXPECT_TRUE(hasCanonicalPrefix(kDecomposedE + "t" + kPrecomposedE, kPrecomposedE));
  EXPECT_TRUE(hasCanonicalPrefix(kPrecomposedE + "x", kDecomposedE));
  // The accented letter is one character, so its base letter alone is no prefix of it.
  EXPECT_FALSE(hasCanonicalPrefix(kPrecomposedE, "e"));
  // U+0229 (e with cedilla) + U+0301 stays two code points under NFC; the bare U+0229 is no
  // whole-character prefix of it.
  EXPECT_FALSE(hasCanonicalPrefix("\xC8\xA9\xCC\x81", "\xC8\xA9"));
  EXPECT_FALSE(hasCanonicalPrefix("Chat", "chat"));
}

TEST(Utf8, DecodeAdvancesAndRejectsInvalid) {
  // The four characters take 1, 2, 3 and 4 bytes, so one string covers each UTF-8 length and pos
  // ends at 10.
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  std::size_t pos = 0;
  EXPECT_EQ(decodeUtf8(text, pos), U'a');
  EXPECT_EQ(decodeUtf8(text, pos), U'\u00E9');
  EXPECT_EQ(decodeUtf8(text, pos), U'\u20AC');
  EXPECT_EQ(decodeUtf8(text, pos), U'\U0001F600');
  EXPECT_EQ(pos, text.size());
  // The end of the text and an invalid sequence both give an empty result; comparing pos with the
  // size tells them apart.
  EXPECT_EQ(decodeUtf8(text, pos), std::nullopt);

  // In order: a stray continuation byte, overlong forms of two and three bytes, a surrogate, a
  // value above U+10FFFF, two sequences cut short, and a byte that never occurs in UTF-8.
  for (const std::string bad : {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3",
                                "\xE2\x82", "\xFF"}) {
    std::size_t p = 0;
    EXPECT_EQ(decodeUtf8(bad, p), std::nullopt);
    // On failure the position does not move, so a loop that wants to go on has to step over the
    // bad byte itself.
    EXPECT_EQ(p, 0u);
  }
}

TEST(Utf8, AppendRoundTripsAndReplacesInvalid) {
  std::string out;
  for (char32_t cp : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) appendUtf8(out, cp);
  std::size_t pos = 0;
  std::u32string back;
  while (auto cp = decodeUtf8(out, pos)) back.push_back(*cp);
  EXPECT_EQ(back, U"a\u00E9\u20AC\U0001F600\U0010FFFF");

  std::string bad;
  // A surrogate and a value past U+10FFFF have no UTF-8 form. Each becomes one U+FFFD, so the
  // output stays valid UTF-8.
  appendUtf8(bad, 0xD800);
  appendUtf8(bad, 0x110000);
  EXPECT_EQ(bad, kReplacement + kReplacement);
}

struct NumericCase {
  char32_t cp;
  bool numeric;
};

class NumericType : public testing::TestWithParam<NumericCase> {};

TEST_P(NumericType, Classifies) { EXPECT_EQ(hasNumericType(GetParam().cp), GetParam().numeric) << std::hex << static_cast<unsigned>(GetParam().cp); }

// The property is wider than decimal digits: superscripts, fractions, Roman numeral signs and
// number ideographs count. The plain letter V does not, even though it can be read as a numeral. A
// value outside Unicode gives false.
INSTANTIATE_TEST_SUITE_P(Cases, NumericType,
                         testing::Values(NumericCase{U'0', true}, NumericCase{U'9', true},
                                         NumericCase{U'\u0663', true},   // ARABIC-INDIC DIGIT THREE
                                         NumericCase{U'\u06F5', true},   // EXTENDED ARABIC-INDIC FIVE
                                         NumericCase{U'\u0967', true},   // DEVANAGARI ONE
                                         NumericCase{U'\uFF11', true},   // FULLWIDTH ONE
                                         NumericCase{U'\u00B2', true},   // SUPERSCRIPT TWO
                                         NumericCase{U'\u2075', true},   // SUPERSCRIPT FIVE
                                         NumericCase{U'\u2163', true},   // ROMAN NUMERAL FOUR
                                         NumericCase{U'\u00BD', true},   // VULGAR FRACTION ONE HALF
                                         NumericCase{U'\u2155', true},   // VULGAR FRACTION ONE FIFTH
                                         NumericCase{U'\u4E09', true},   // CJK three
                                         NumericCase{U'+', false}, NumericCase{U'-', false},
                                         NumericCase{U'.', false}, NumericCase{U'a', false},
                                         NumericCase{U'V', false}, NumericCase{U' ', false},
                                         NumericCase{char32_t{0x110000}, false}));

TEST(CollapseWhitespaceRuns, OneBlankPerRunOfAnyWhitespace) {
  EXPECT_EQ(collapseWhitespaceRuns(""), "");
  // Runs at the ends shrink to one blank but are not removed; dropping them is the job of
  // trimWhitespace.
  EXPECT_EQ(collapseWhitespaceRuns("  a \t\r\n b  "), " a b ");
  EXPECT_EQ(collapseWhitespaceRuns("a\xC2\xA0\xE3\x80\x80 b"), "a b");        // NBSP, IDEOGRAPHIC SPACE
  EXPECT_EQ(collapseWhitespaceRuns("a\xE2\x80\xA8\xC2\x85" "b"), "a b");       // LINE SEPARATOR, NEL
  EXPECT_EQ(collapseWhitespaceRuns("a\x1F\x1C" "b"), "a\x1F\x1C" "b");          // separators, not blanks
  EXPECT_EQ(collapseWhitespaceRuns("a \xFF b"), "a \xFF b");                   // invalid byte ends a run
  EXPECT_EQ(collapseWhitespaceRuns("caf\xC3\xA9  \xF0\x9F\x98\x80"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST(Trim, UnicodeWhitespaceAndNewlinesAtBothEnds) {
  EXPECT_EQ(trimWhitespace("  a b \t\r\n"), "a b");
  EXPECT_EQ(trimWhitespace(""), "");
  EXPECT_EQ(trimWhitespace(" \n\t "), "");
  EXPECT_EQ(trimWhitespace("\xC2\xA0x\xE3\x80\x80"), "x");                 // NBSP, IDEOGRAPHIC SPACE
  EXPECT_EQ(trimWhitespace("\xE2\x80\xA8x\xC2\x85"), "x");                 // LINE SEPARATOR, NEL
  EXPECT_EQ(trimWhitespace("\xE2\x80\x83" "a\xE2\x80\x83" "b "), "a\xE2\x80\x83" "b");  // EM SPACE inside stays
  EXPECT_EQ(trimWhitespace("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");  // ZERO WIDTH SPACE is not white space
  // An invalid byte counts as text, so trimming stops at it and keeps it unchanged.
  EXPECT_EQ(trimWhitespace(" \xFF "), "\xFF");
}

// Trimming reads only the ends; a walk over every character from the start is the reference,
// on random mixes of blanks, letters, broken and stray continuation bytes.
TEST(Trim, EndsAgreeWithAWalkOverTheWholeText) {
  const auto walked = [](std::string_view s) {
    // begin starts at the end and end at zero, so a text made only of blanks leaves begin >= end
    // and gives an empty view.
    std::size_t pos = 0, begin = s.size(), end = 0;
    while (pos < s.size()) {
      const std::size_t start = pos;
      const auto cp = decodeUtf8(s, pos);
      // decodeUtf8 leaves pos alone on a bad byte, so without this step the loop would never end.
      // The byte then counts as text, just as a visible character does.
      if (!cp) pos = start + 1;
      else if (isWhitespaceOrNewline(*cp)) continue;
      // min keeps the start of the first piece of text, while end is overwritten by each later one
      // and finishes behind the last.
      begin = std::min(begin, start);
      end = pos;
    }
    return begin >= end ? s.substr(0, 0) : s.substr(begin, end - begin);
  };
  // The broken pieces can join into valid characters: E2 80 followed by 80 is U+2000, a space. A
  // trim that reads backward from the end has to find the same borders as the forward walk.
  const char* pieces[] = {" ",        "\n",          "a",   "\xC2\xA0", "\xE3\x80\x80", "\x80", "\xFF",
                          "\xE2\x80", "\xC2\x85",    "\xF0\x9F\x98\x80", "\xE2\x80\xA8", "\xBF\xBF", "\xC3"};
  // The fixed seed makes each run of the test produce the same texts, so a reported run number can
  // be reproduced.
  std::uint32_t seed = 7;
  for (int run = 0; run < 20000; ++run) {
    std::string text;
    seed = seed * 1664525u + 1013904223u;
    // The top four bits give 0 to 15 pieces, so empty texts occur as well.
    const int count = int(seed >> 28);
    for (int i = 0; i < count; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The upper half of the seed is used because the low bits of such a generator repeat after
      // short periods.
      text += pieces[(seed >> 16) % std::size(pieces)];
    }
    const std::string_view trimmed = trimWhitespace(text);
    const std::string_view expected = walked(text);
    ASSERT_EQ(trimmed, expected) << "run " << run;
    if (!trimmed.empty()) {
      // Equal text is not enough: the view must begin at the same byte of the input. Empty results
      // are left out, as their address carries no meaning.
      ASSERT_EQ(trimmed.data(), expected.data()) << "run " << run;
    }
  }
}

TEST(Whitespace, Classifies) {
  for (char32_t cp : {U' ', U'\t', U'\n', U'\r', U'\v', U'\f', U'\u0085', U'\u00A0', U'\u2028', U'\u2029', U'\u3000'}) {
    EXPECT_TRUE(isWhitespaceOrNewline(cp)) << std::hex << static_cast<unsigned>(cp);
  }
  // U+200B has "space" in its name but no width, and it does not count as white space.
  for (char32_t cp : {U'a', U'\u200B', U'\0', U'_'}) EXPECT_FALSE(isWhitespaceOrNewline(cp));
}

TEST(Lengths, GraphemesAndUtf16Units) {
  EXPECT_EQ(graphemeCount(""), 0u);
  EXPECT_EQ(graphemeCount("abc"), 3u);
  // A carriage return with its line feed is one grapheme, so four code points give three.
  EXPECT_EQ(graphemeCount("a\r\nb"), 3u);
  EXPECT_EQ(graphemeCount(kDecomposedE + "x"), 2u);
  EXPECT_EQ(graphemeCount("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"), 1u);  // flag: two regional indicators
  // Code points above U+FFFF take two UTF-16 units, though this is one character and four bytes.
  EXPECT_EQ(utf16Length("\xF0\x9F\x98\x80"), 2u);
  EXPECT_EQ(utf16Length("a" + kPrecomposedE), 2u);
  EXPECT_EQ(utf16Length(""), 0u);
}

TEST(CaseMapping, FullAndLocaleIndependent) {
  EXPECT_EQ(lowercased("HeLLo"), "hello");
  // Upper-casing can change the length: ß becomes SS, so results must not be written over the
  // input character by character.
  EXPECT_EQ(uppercased("stra\xC3\x9F" "e"), "STRASSE");
  EXPECT_EQ(lowercased("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(uppercased("i"), "I");        // no Turkish dotted capital
  EXPECT_EQ(lowercased("I"), "i");
}

}  // namespace

namespace {

// Offsets inside a character snap back to its start, so byte 2 gives unit 1 and unit 3 gives byte
// 3. Offsets past the end stop at the end: 5 units or 8 bytes. Going from a snapped offset and
// back therefore gives the character's start, not the original offset.
TEST(Utf16Offsets, ConvertBothWaysAndSnapToCharacterStarts) {
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a é 😀 z: bytes 0,1,3,7; UTF-16 0,1,2,4
  EXPECT_EQ(utf16OffsetFromByte(text, 0), 0u);
  EXPECT_EQ(utf16OffsetFromByte(text, 1), 1u);
  EXPECT_EQ(utf16OffsetFromByte(text, 2), 1u);  // inside é
  EXPECT_EQ(utf16OffsetFromByte(text, 3), 2u);
  EXPECT_EQ(utf16OffsetFromByte(text, 7), 4u);
  EXPECT_EQ(utf16OffsetFromByte(text, 8), 5u);
  EXPECT_EQ(utf16OffsetFromByte(text, 100), 5u);

  EXPECT_EQ(byteOffsetFromUtf16(text, 0), 0u);
  EXPECT_EQ(byteOffsetFromUtf16(text, 2), 3u);
  EXPECT_EQ(byteOffsetFromUtf16(text, 3), 3u);  // between the halves of the pair
  EXPECT_EQ(byteOffsetFromUtf16(text, 4), 7u);
  EXPECT_EQ(byteOffsetFromUtf16(text, 5), 8u);
  EXPECT_EQ(byteOffsetFromUtf16(text, 99), 8u);
}

TEST(PrefixGraphemes, WholeCharacters) {
  // Four graphemes: e with its accent (3 bytes), b, a flag of two code points (8 bytes), and c.
  // Asking for three must keep both halves of the flag, 12 bytes in all.
  const std::string text = "e\xCC\x81" "b\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA" "c";
  EXPECT_EQ(prefixGraphemes(text, 0), "");
  EXPECT_EQ(prefixGraphemes(text, 1), "e\xCC\x81");
  EXPECT_EQ(prefixGraphemes(text, 3), "e\xCC\x81" "b\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
  EXPECT_EQ(prefixGraphemes(text, 4), text);
  EXPECT_EQ(prefixGraphemes(text, 40), text);
  EXPECT_EQ(prefixGraphemes("abc", 2), "ab");
}

TEST(Utf8PrefixWithin, NeverSplitsACodePoint) {
  const std::string text = "a\xC3\xA9" "\xF0\x9F\x98\x80" "b";  // a, é (2 bytes), 😀 (4 bytes), b
  struct Case {
    std::size_t maxBytes;
    std::string_view prefix;
  };
  // The emoji fills bytes 3 to 6, so a limit of 6 still gives only the 3 bytes before it, and 7 is
  // the first that includes it. A limit beyond the text returns all of it.
  for (const Case c : {Case{0, ""}, Case{1, "a"}, Case{2, "a"}, Case{3, "a\xC3\xA9"}, Case{6, "a\xC3\xA9"},
                       Case{7, "a\xC3\xA9\xF0\x9F\x98\x80"}, Case{8, text}, Case{99, text}}) {
    // Names the byte limit in a failure message, since the loop shares one assertion.
    SCOPED_TRACE(c.maxBytes);
    EXPECT_EQ(utf8PrefixWithin(text, c.maxBytes), c.prefix);
  }
}

TEST(CharacterProperties, GeneralCategories) {
  EXPECT_TRUE(isLetter(U'a'));
  EXPECT_TRUE(isLetter(U'\u00E9'));
  EXPECT_TRUE(isLetter(U'\u4E2D'));
  EXPECT_FALSE(isLetter(U'1'));
  EXPECT_TRUE(isDecimalDigit(U'7'));
  EXPECT_TRUE(isDecimalDigit(U'\u0663'));
  EXPECT_FALSE(isDecimalDigit(U'\u00B2'));  // superscript: numeric, not a decimal digit
  EXPECT_TRUE(isAlphanumeric(U'\u0301'));    // marks count
  EXPECT_TRUE(isAlphanumeric(U'\u00BD'));
  EXPECT_FALSE(isAlphanumeric(U'-'));
  EXPECT_TRUE(isPunctuation(U'-'));
  EXPECT_TRUE(isPunctuation(U'\u201C'));
  // Plus is a math symbol in Unicode and the hyphen is punctuation, so the two ASCII signs fall
  // into different classes.
  EXPECT_FALSE(isPunctuation(U'+'));
  EXPECT_TRUE(isSymbol(U'+'));
  EXPECT_TRUE(isSymbol(U'\u20AC'));
  EXPECT_FALSE(isSymbol(char32_t{0x110000}));
}

TEST(CaseInsensitive, FoldingAndContainment) {
  EXPECT_EQ(caseFolded("HeLLo"), "hello");
  // Folding expands ß to ss, which lower-casing would not do. That is why GROSSE contains "groß"
  // below: both become grosse.
  EXPECT_EQ(caseFolded("Stra\xC3\x9F" "e"), "strasse");
  EXPECT_EQ(caseFolded("\xC3\x89"), "\xC3\xA9");
  EXPECT_TRUE(containsCaseInsensitive("Evaluation FAILED", "eval"));
  EXPECT_TRUE(containsCaseInsensitive("anything", ""));
  EXPECT_FALSE(containsCaseInsensitive("", "a"));
  EXPECT_TRUE(containsCaseInsensitive("GROSSE", "gro\xC3\x9F"));
  // The needle spells its accent as a separate code point, so both sides have to be normalized as
  // well as folded.
  EXPECT_TRUE(containsCaseInsensitive("Caf\xC3\x89", "cafe\xCC\x81"));
  EXPECT_FALSE(containsCaseInsensitive("caf\xC3\xA9", "cafe"));      // accents count
  EXPECT_FALSE(containsCaseInsensitive("cafe\xCC\x81", "cafe"));     // no half characters
}

}  // namespace

namespace {

TEST(NextGraphemeBoundary, WalksUserPerceivedCharacters) {
  // "1", "2" + combining acute, "\r\n", Arabic-Indic three, "x"
  const std::string text = "12\xCC\x81\r\n\xD9\xA3x";
  std::vector<std::size_t> ends;
  // The loop relies on each call returning a later position until the end is reached; a boundary
  // equal to pos would keep it running forever.
  for (std::size_t pos = 0; pos < text.size(); pos = nextGraphemeBoundary(text, pos)) {
    ends.push_back(nextGraphemeBoundary(text, pos));
  }
  // The 2 and its accent cover bytes 1 to 3, the line break 4 and 5, and the two-byte Arabic digit
  // 6 and 7.
  EXPECT_EQ(ends, (std::vector<std::size_t>{1, 4, 6, 8, 9}));
  // At the end there is nothing to step over, so the size comes back unchanged.
  EXPECT_EQ(nextGraphemeBoundary(text, text.size()), text.size());
  EXPECT_EQ(nextGraphemeBoundary("ab", 0), 1u);
  EXPECT_EQ(nextGraphemeBoundary("", 0), 0u);
}

}  // namespace

namespace {

// Accents are dropped on both sides, so "cafe" finds Café and CAFÉ finds cafe, where
// containsCaseInsensitive would find neither. Blanks still have to match, and an empty needle is
// contained in any text.
TEST(ContainsIgnoringCaseAndDiacritics, MatchesAsASearchFieldDoes) {
  struct Case {
    const char* haystack;
    const char* needle;
    bool contained;
  };
  const Case cases[] = {
      {"gen_ai.request.model", "MODEL", true},
      {"Caf\xC3\xA9 cr\xC3\xA8me", "cafe creme", true},
      {"cafe", "CAF\xC3\x89", true},
      {"Stra\xC3\x9F" "e", "STRASSE", true},
      {"ollama", "llama.cpp", false},
      {"a b", " ", true},
      {"ab", " ", false},
      {"anything", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(containsIgnoringCaseAndDiacritics(c.haystack, c.needle), c.contained) << c.haystack << " / " << c.needle;
  // The folded form is plain letters: Å loses its ring and its case, and ö loses its dots.
  EXPECT_EQ(caseAndDiacriticFolded("\xC3\x85ngstr\xC3\xB6m"), "angstrom");
}

}  // namespace
