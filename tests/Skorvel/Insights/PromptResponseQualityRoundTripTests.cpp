// The quality report's stored form: its exact compact text, and a table of reports that read back
// equal and write the same text again.
#include "Skorvel/Insights/PromptResponseQualityReport.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

// Scalars get distinct numbers, 1 to 5 and 7 to 9, so a writer that swapped two of them would
// change the expected text. Suggestions stay empty on purpose of the exact-text check, which wants
// "[]" for them rather than a missing member.
PromptResponseQualityReport small() {
  PromptResponseQualityReport r;
  r.score = 5;
  r.summary = "s/";
  r.strengths = {"x"};
  r.issues.push_back({"i", PromptResponseIssueSeverity::low, "t", "d", "r", {{1, 2, 3, 4, "q"}}});
  r.characterCount = 7;
  r.wordCount = 8;
  r.readingSeconds = 9;
  return r;
}

TEST(PromptResponseQualityRoundTrip, WritesMembersInFieldOrder) {
  // The summary holds a slash because the stored form escapes it: "s/" must come out as "s\/".
  EXPECT_EQ(toJson(small()),
            R"({"score":5,"summary":"s\/","strengths":["x"],"issues":[{"id":"i","severity":"low","title":"t",)"
            R"("detail":"d","recommendation":"r","evidence":[{"startUTF16":1,"endUTF16":2,"lineStart":3,"lineEnd":4,)"
            R"("snippet":"q"}]}],"suggestions":[],"characterCount":7,"wordCount":8,"readingSeconds":9})");
}

TEST(PromptResponseQualityRoundTrip, ReportsReadBackEqual) {
  PromptResponseQualityReport many = small();
  many.score = -3;
  // Between them the two added issues bring a newline, quotes, a non-ASCII letter, empty texts, an
  // empty evidence list and one with two entries.
  many.issues.push_back({"j", PromptResponseIssueSeverity::high, "T\n", "", "", {}});
  many.issues.push_back({"k", PromptResponseIssueSeverity::medium, "", "\"quoted\"", "\u00e9", {{0, 0, 1, 1, ""}, {5, 9, 2, 2, "z"}}});
  many.suggestions = {"a", "b", ""};
  const PromptResponseQualityReport reports[] = {PromptResponseQualityReport{}, small(), many};
  for (const auto& report : reports) {
    const std::string json = toJson(report);
    auto back = qualityReportFromJson(json);
    // Stops the test before the dereferences below, which need a value.
    ASSERT_TRUE(back.has_value()) << description(back.error()) << "\n" << json;
    EXPECT_EQ(*back, report) << json;
    // Comparing the text as well catches a difference that report equality might overlook.
    EXPECT_EQ(toJson(*back), json);
  }
}

}  // namespace
}  // namespace skorvel
