// Every intelligence body written from its member table decodes back to the same records.
#include "Skorvel/Models/Intelligence/IntelligenceWireFormat.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

namespace wire = intelligencewire;

// The values are chosen to strain the writer: the title holds a slash and the tag summary holds
// quotes that must be escaped. Optional dimensions not set here stay absent, so each record also
// covers a mix of present and missing members.
IntelligenceCluster cluster(std::string id) {
  IntelligenceCluster c;
  c.id = id;
  c.workspaceID = "w1";
  c.category = IntelligenceClusterCategory::quality;
  c.kind = IntelligenceClusterKind::qualityRegression;
  c.status = IntelligenceClusterStatus::monitoring;
  c.fingerprint = "fp";
  c.title = "Answers drift /" + id;
  c.summary = "summary";
  c.projectID = "p1";
  c.appID = "an app id longer than fourteen bytes";
  c.model = "m";
  c.tagSummaryJSON = R"({"a":1})";
  c.traceCount = 40;
  c.negativeFeedbackCount = 2;
  c.openAlertCount = 1;
  // 0.875 is exact in binary, as are the other fractions in these tests, so comparing whole
  // records with == doesn't depend on rounding.
  c.priorityScore = 0.875;
  c.priorityBand = IntelligencePriorityBand::high;
  // Dates are whole seconds because the decoder refuses fractional ones.
  c.firstSeenAt = 1'700'000'000;
  c.lastSeenAt = 1'700'000'600;
  c.createdAt = 1'699'999'000;
  c.updatedAt = 1'700'000'700;
  return c;
}

}  // namespace

TEST(IntelligenceWireRoundTrip, ClustersAndDetail) {
  // The unknown cases must be written as something that reads back as unknown, and the cleared
  // dimensions must return as nullopt and not as empty strings.
  IntelligenceCluster bare = cluster("c2");
  bare.category = IntelligenceClusterCategory::unknown;
  bare.kind = IntelligenceClusterKind::unknown;
  bare.status = IntelligenceClusterStatus::unknown;
  bare.priorityBand = IntelligencePriorityBand::unknown;
  bare.projectID = std::nullopt;
  bare.appID = std::nullopt;
  const std::vector<IntelligenceCluster> clusters{cluster("c1"), bare};
  auto back = wire::decodeClustersBody(wire::encodeClustersBody(clusters));
  ASSERT_TRUE(back) << back.error().description();
  // Comparing the vectors as a whole checks the order of the records as well as each member.
  EXPECT_EQ(*back, clusters);

  IntelligenceIssueSummary summary;
  summary.clusterID = "c1";
  summary.workspaceID = "w1";
  summary.category = IntelligenceClusterCategory::tooling;
  summary.kind = IntelligenceClusterKind::qualityRegression;
  summary.status = IntelligenceClusterStatus::active;
  summary.title = "t";
  summary.priorityScore = 12.5;
  summary.priorityBand = IntelligencePriorityBand::critical;
  summary.recurrenceCount = 3;
  summary.criticalAlertCount = 1;
  summary.maxEvaluatorRisk = 0.25;
  summary.scoreBreakdownJSON = R"({"impact":0.5})";
  summary.firstSeenAt = 1'700'000'000;
  summary.lastSeenAt = 1'700'000'001;
  summary.updatedAt = 1'700'000'002;
  // The summary deliberately differs from its cluster in category, status and scores, so a mix-up
  // of the two halves of the body would fail the comparison.
  const IntelligenceClusterDetail detail{cluster("c1"), summary};
  auto detailBack = wire::decodeDetailBody(wire::encodeDetailBody(detail));
  ASSERT_TRUE(detailBack) << detailBack.error().description();
  EXPECT_EQ(*detailBack, detail);
}

TEST(IntelligenceWireRoundTrip, MembersAndSegments) {
  // Designated initializers must follow the declaration order of the struct, so reordering its
  // fields breaks this line at compile time.
  const IntelligenceClusterMembership m{.clusterID = "c1", .workspaceID = "w1", .traceSummaryID = "ts", .traceID = "t",
                                         .platform = "ios", .toolPath = "search > fetch > a very long tool path",
                                         .membershipReasonJSON = "{}", .signalScore = 0.5, .joinedAt = 1'700'000'000};
  IntelligenceClusterMembership other = m;
  other.traceID = "t2";
  other.platform = std::nullopt;
  // The same record appears twice to show that neither side removes duplicates or sorts the list.
  const std::vector<IntelligenceClusterMembership> members{m, other, m};
  auto back = wire::decodeMembersBody(wire::encodeMembersBody(members));
  ASSERT_TRUE(back) << back.error().description();
  EXPECT_EQ(*back, members);

  // The empty value must survive as its own bucket. The buckets carry the same dimension that is
  // passed to both calls below, because decoding stamps the requested dimension on every bucket
  // and a different one would make the comparison fail.
  const std::vector<IntelligenceSegmentBucket> buckets{
      {IntelligenceSegmentDimension::platform, "ios", 3, 40, 0.5, 1, 2, 3},
      {IntelligenceSegmentDimension::platform, "", 0, 0, 0, 0, 0, 0}};
  auto bucketsBack =
      wire::decodeSegmentsBody(wire::encodeSegmentsBody(buckets, IntelligenceSegmentDimension::platform),
                               IntelligenceSegmentDimension::platform);
  ASSERT_TRUE(bucketsBack) << bucketsBack.error().description();
  EXPECT_EQ(*bucketsBack, buckets);
}

}  // namespace skorvel
