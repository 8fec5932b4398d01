// The texts the intelligence screens derive from model values.
#include "Skorvel/Models/Intelligence/IntelligenceTexts.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

namespace text = intelligencetext;

// Twelve characters is the limit that passes unchanged. At thirteen the first character is dropped
// and an ellipsis takes its place, so the shown text is again thirteen characters long.
TEST(IntelligenceTextsTest, TraceIdsShortenToTheirLastTwelveCharacters) {
  struct Case {
    std::string id, shown;
  };
  const Case cases[] = {
      {"abcdefghijkl", "abcdefghijkl"},
      {"abcdefghijklm", "…bcdefghijklm"},
      {"1000000000001", "…000000000001"},
      {"5a4f4c56000000010000000000000001", "…000000000001"},
      {"ééééééééééééé", "…éééééééééééé"},  // characters, not bytes
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text::shortTraceID(c.id), c.shown) << c.id;
  EXPECT_EQ(text::traceNotLoadedMessage("abcde"),
            "Trace abcde is not loaded locally. Trace id copied to the clipboard so you can pull it into the ingest source.");
  // The message uses the last twelve characters without the ellipsis: "Trace " is 6 characters,
  // the id 12 and the space 1, which makes the 19 compared here.
  EXPECT_EQ(text::traceNotLoadedMessage("5a4f4c56000000010000000000000001").substr(0, 19), "Trace 000000000001 ");
}

// An empty string counts as absent just like an unset optional, so no stray separator appears. The
// dash stands in only when no part is left, and the order is fixed: project, app, environment,
// then version before platform.
TEST(IntelligenceTextsTest, MemberDimensionsJoinWhatIsPresent) {
  IntelligenceClusterMembership m;
  EXPECT_EQ(text::projectAppEnv(m), "—");
  EXPECT_EQ(text::versionPlatform(m), "—");
  m.appID = "app_1";
  m.projectID = "";
  m.platform = "iOS";
  m.appVersion = "";
  EXPECT_EQ(text::projectAppEnv(m), "app_1");
  EXPECT_EQ(text::versionPlatform(m), "iOS");
  m.projectID = "p";
  m.environmentID = "e";
  m.appVersion = "1.0";
  EXPECT_EQ(text::projectAppEnv(m), "p / app_1 / e");
  EXPECT_EQ(text::versionPlatform(m), "1.0 · iOS");
}

TEST(IntelligenceTextsTest, LabelsAndSubHeaders) {
  EXPECT_EQ(text::rankingLabel("recency_decay"), "Recency Decay");
  // Each word is lowercased after its first letter, so "TOOL" becomes "Tool" whatever case the key
  // arrives in.
  EXPECT_EQ(text::rankingLabel("TOOL_path"), "Tool Path");
  // The critical part is left out entirely at zero.
  EXPECT_EQ(text::clustersSubHeader(0, 3), "3 active");
  EXPECT_EQ(text::clustersSubHeader(2, 3), "2 critical · 3 active");
  EXPECT_EQ(text::fixed(12.345, 1), "12.3");
  EXPECT_EQ(text::fixed(0.5, 2), "0.50");
  EXPECT_EQ(text::fixed(80, 1), "80.0");

  IntelligenceSegmentBucket bucket{IntelligenceSegmentDimension::platform, "ios", 3, 120, 62.5, 0, 0, 0};
  EXPECT_EQ(text::bucketAccessibilityLabel(bucket), "Platform ios. 3 clusters, 120 traces, priority 62.5.");
  bucket.value = "";
  EXPECT_EQ(text::bucketAccessibilityLabel(bucket), "Platform — unattributed —. 3 clusters, 120 traces, priority 62.5.");
  // Only a truly empty value gets the unattributed placeholder. A single space is a value of its
  // own and is shown as it is.
  bucket.value = " ";
  EXPECT_EQ(text::bucketValue(bucket), " ");

  IntelligenceCluster cluster;
  cluster.title = "Slow replies";
  cluster.priorityBand = IntelligencePriorityBand::high;
  cluster.traceCount = 1;
  EXPECT_EQ(text::clusterRowAccessibilityLabel(cluster),
            "Slow replies, High priority. 1 traces, 0 negative feedback, 0 escalated reviews, 0 open alerts.");
}

}  // namespace
}  // namespace skorvel
