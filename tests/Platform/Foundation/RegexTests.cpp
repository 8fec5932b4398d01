/*
 * Checks a regular expression wrapper from compiling to matching. make returns either a usable
 * pattern or an error text, so tests look at that result before they match. Matches report byte
 * ranges into the UTF-8 subject, with the end exclusive. A time limit bounds runaway patterns, and
 * a separate query tells a timeout from a plain mismatch.
 */
#include "Platform/Foundation/Regex.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::foundation;

namespace {

TEST(Regex, CompileErrorsAreReported) {
  const auto bad = Regex::make("(unclosed");
  ASSERT_FALSE(bad.has_value());
  EXPECT_FALSE(bad.error().empty());
  // The repeat bounds are reversed, which is an error, while the empty pattern below is valid.
  EXPECT_FALSE(Regex::make("a{2,1}").has_value());
  EXPECT_TRUE(Regex::make("").has_value());
}

TEST(Regex, MatchesAnywhere) {
  const auto re = Regex::make("gpt-[0-9]+");
  ASSERT_TRUE(re.has_value());
  EXPECT_TRUE(re->matches("model gpt-4 turbo"));
  EXPECT_FALSE(re->matches("model claude"));
  EXPECT_FALSE(re->matches(""));
}

TEST(Regex, RangesAreByteOffsetsIntoUtf8) {
  const auto re = Regex::make("(\\p{L}+)-(x)?(\\d+)");
  ASSERT_TRUE(re.has_value());
  const std::string text = "\xC3\xA9t\xC3\xA9 caf\xC3\xA9-42";  // "été café-42"
  const auto m = re->firstMatch(text);
  ASSERT_TRUE(m.has_value());
  // The first word takes 5 bytes, since each é is two, and the space is byte 5. The match
  // therefore starts at 6; its own é fills bytes 9 and 10, the hyphen is 11 and the digits are 12
  // and 13.
  EXPECT_EQ(m->range, (Regex::Range{6, 14}));
  EXPECT_EQ(text.substr(m->range.begin, m->range.length()), "caf\xC3\xA9-42");
  ASSERT_EQ(m->groups.size(), 3u);
  EXPECT_EQ(m->groups[0], (Regex::Range{6, 11}));
  // A group that took no part keeps its place as an empty entry, so later groups keep their
  // numbers.
  EXPECT_EQ(m->groups[1], std::nullopt);
  EXPECT_EQ(m->groups[2], (Regex::Range{12, 14}));
}

TEST(Regex, FirstMatchFromAStartByte) {
  const auto re = Regex::make("\\d+");
  ASSERT_TRUE(re.has_value());
  // Byte 2 is the blank after "12". The range still counts from the start of the text, not from
  // the start byte. A start past the end, as below, finds nothing.
  const auto m = re->firstMatch("12 345 6", 2);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->range, (Regex::Range{3, 6}));
  EXPECT_FALSE(re->firstMatch("12", 3).has_value());
}

TEST(Regex, AllMatchesWithEmptyMatchesAndLimit) {
  const auto digits = Regex::make("\\d+");
  ASSERT_TRUE(digits.has_value());
  const auto all = digits->allMatches("a1b22c333");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].range, (Regex::Range{6, 9}));
  EXPECT_EQ(digits->allMatches("a1b22c333", 2).size(), 2u);

  const auto empty = Regex::make("x*");
  ASSERT_TRUE(empty.has_value());
  // An empty match must still move the search forward, or the loop would never end.
  EXPECT_EQ(empty->allMatches("ab").size(), 3u);  // before a, before b, at the end
}

TEST(Regex, Options) {
  Regex::Options ci;
  ci.caseInsensitive = true;
  EXPECT_TRUE(Regex::make("ERROR", ci)->matches("an error here"));
  EXPECT_FALSE(Regex::make("ERROR")->matches("an error here"));

  Regex::Options dotAll;
  dotAll.dotAll = true;
  EXPECT_TRUE(Regex::make("a.b", dotAll)->matches("a\nb"));
  EXPECT_FALSE(Regex::make("a.b")->matches("a\nb"));

  Regex::Options multiline;
  multiline.multiline = true;
  EXPECT_TRUE(Regex::make("^b$", multiline)->matches("a\nb\nc"));
  EXPECT_FALSE(Regex::make("^b$")->matches("a\nb\nc"));
}

// The nested repeats can split 64 letters in exponentially many ways, and the final "!" makes
// every split fail. The 50 ms limit ends the search, and the caller sees false or an empty list,
// just as for no match.
TEST(Regex, CatastrophicBacktrackingEndsAsNoMatch) {
  Regex::Options options;
  options.timeLimitMilliseconds = 50;
  const auto re = Regex::make("(a+)+$", options);
  ASSERT_TRUE(re.has_value());
  const std::string subject = std::string(64, 'a') + "!";
  EXPECT_FALSE(re->matches(subject));
  EXPECT_TRUE(Regex::lastMatchTimedOut());
  EXPECT_TRUE(re->allMatches(subject).empty());
  EXPECT_TRUE(Regex::lastMatchTimedOut());

  EXPECT_TRUE(re->matches("aaa"));
  // The flag describes the latest match only, so a quick one clears it; read it before matching
  // again.
  EXPECT_FALSE(Regex::lastMatchTimedOut());
}

TEST(Regex, CopiesShareTheCompiledPattern) {
  auto re = Regex::make("b+");
  ASSERT_TRUE(re.has_value());
  Regex copy = *re;
  EXPECT_EQ(copy.pattern(), "b+");
  EXPECT_TRUE(copy.matches("abba"));
}

}  // namespace
