/*
 * Covers the report as a value: the tier derived from its score, its JSON form and its equality.
 * One shared sample holds an issue with evidence and one without, so the round trip and the
 * comparisons pass through nested lists. Decoding returns either a report or an error code, and
 * the failure cases each break one thing in otherwise complete JSON.
 */
#include <gtest/gtest.h>

#include "Skorvel/Insights/PromptResponseQualityReport.h"

namespace skorvel {
namespace {

TEST(PromptResponseQualityReport, TierBoundsAreInclusive) {
  struct Case {
    std::int64_t score;
    std::string_view tier;
  };
  // Both sides of each boundary are listed, for example 92 for S and 91 for A. Scores outside 0 to
  // 100 are not clamped first: 101 gives F, not S+.
  const Case cases[] = {{100, "S+"}, {97, "S+"}, {96, "S"}, {92, "S"}, {91, "A"}, {85, "A"}, {84, "B"},
                        {75, "B"},   {74, "C"},  {65, "C"}, {64, "D"}, {50, "D"}, {49, "F"}, {0, "F"},
                        {-5, "F"},   {101, "F"}};
  for (const auto& c : cases) {
    PromptResponseQualityReport r;
    r.score = c.score;
    EXPECT_EQ(r.tier(), c.tier) << c.score;
  }
}

PromptResponseQualityReport sample() {
  PromptResponseQualityReport r;
  r.score = 78;
  r.summary = "Prompt is usable but could be tightened.";
  r.strengths = {"a", "b"};
  r.issues.push_back({"duplicate-lines", PromptResponseIssueSeverity::medium, "Repeated prompt lines", "d", "r",
                      {{0, 31, 1, 3, "be   CONCISE. \u2026 \"q\" /"}}});
  r.issues.push_back({"thin-context", PromptResponseIssueSeverity::high, "Thin", "d2", "r2", {}});
  r.suggestions = {"r", "r2"};
  r.characterCount = 6;
  r.wordCount = 2;
  r.readingSeconds = 1;
  return r;
}

TEST(PromptResponseQualityReport, JsonRoundTrip) {
  const auto report = sample();
  const std::string json = toJson(report);
  // Position 0 fixes the start of the output: score comes first, then summary, with no whitespace
  // between them.
  EXPECT_EQ(json.find("{\"score\":78,\"summary\":"), 0u);
  EXPECT_NE(json.find("\"evidence\":[]"), std::string::npos);
  auto back = qualityReportFromJson(json);
  // The streamed message is evaluated only when the assertion fails, so the error is not read from
  // a successful result.
  ASSERT_TRUE(back.has_value()) << description(back.error());
  EXPECT_EQ(*back, report);
}

TEST(PromptResponseQualityReport, MissingOrNullEvidenceReadsAsEmpty) {
  // The first pass leaves the key out and the second sets it to null. Both decode to an empty
  // list, which is written back as an explicit empty array. The unknown "extra" key is ignored.
  for (std::string evidence : {"", ",\"evidence\":null"}) {
    std::string json = R"({"score":1,"summary":"s","strengths":[],"issues":[{"id":"x","severity":"low","title":"t",)"
                       R"("detail":"d","recommendation":"r")" +
                       evidence + R"(}],"suggestions":[],"characterCount":0,"wordCount":0,"readingSeconds":0,"extra":1})";
    auto r = qualityReportFromJson(json);
    ASSERT_TRUE(r.has_value()) << evidence;
    ASSERT_EQ(r->issues.size(), 1u);
    EXPECT_TRUE(r->issues[0].evidence.empty());
    EXPECT_NE(toJson(*r).find("\"evidence\":[]"), std::string::npos);
  }
}

TEST(PromptResponseQualityReport, DecodingFailures) {
  // Deliberately left open, without its closing brace or readingSeconds, so that each case below
  // can complete it differently.
  const std::string base = R"({"score":1,"summary":"s","strengths":[],"issues":[],"suggestions":[],"characterCount":0,"wordCount":0)";
  EXPECT_EQ(qualityReportFromJson(base + "}").error(), QualityReportDecodingError::missingKey);
  EXPECT_TRUE(qualityReportFromJson(base + R"(,"readingSeconds":0})").has_value());
  // The field must be an integer: neither a fraction nor a number in quotes is converted.
  EXPECT_EQ(qualityReportFromJson(base + R"(,"readingSeconds":0.5})").error(), QualityReportDecodingError::wrongType);
  EXPECT_EQ(qualityReportFromJson(base + R"(,"readingSeconds":"0"})").error(), QualityReportDecodingError::wrongType);
  EXPECT_EQ(qualityReportFromJson("{").error(), QualityReportDecodingError::invalidJson);
  const std::string critical =
      R"({"score":1,"summary":"s","strengths":[],"issues":[{"id":"x","severity":"critical","title":"t","detail":"d",)"
      R"("recommendation":"r"}],"suggestions":[],"characterCount":0,"wordCount":0,"readingSeconds":0})";
  EXPECT_EQ(qualityReportFromJson(critical).error(), QualityReportDecodingError::unknownSeverity);
  const std::string badRange =
      R"({"score":1,"summary":"s","strengths":[],"issues":[{"id":"x","severity":"low","title":"t","detail":"d",)"
      R"("recommendation":"r","evidence":[{"startUTF16":0,"endUTF16":1,"lineStart":1,"lineEnd":1}]}],)"
      R"("suggestions":[],"characterCount":0,"wordCount":0,"readingSeconds":0})";
  // The range lacks its snippet. An issue may omit its evidence altogether, but a range that is
  // present must be complete.
  EXPECT_EQ(qualityReportFromJson(badRange).error(), QualityReportDecodingError::missingKey);
  EXPECT_FALSE(description(QualityReportDecodingError::wrongType).empty());
}

TEST(PromptResponseQualityReport, EqualityIsMemberwiseAndOrdered) {
  auto a = sample();
  auto b = sample();
  EXPECT_EQ(a, b);
  std::swap(b.suggestions[0], b.suggestions[1]);
  EXPECT_NE(a, b);
  // Start again from a fresh sample, so the nested snippet is the sole difference in the last
  // comparison.
  b = sample();
  b.issues[0].evidence[0].snippet = "other";
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace skorvel
