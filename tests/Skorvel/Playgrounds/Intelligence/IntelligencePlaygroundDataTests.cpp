// The sample: ten clusters and their summaries, members and buckets, dates relative to the
// build moment, and the ranked order the designs show.
#include <gtest/gtest.h>

#include <cstdio>

#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundData.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "tests/Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundTestSupport.h"

namespace skorvel::intelligenceplayground::test {
namespace {

using Data = IntelligencePlaygroundData;

std::string two(double v) { return twoDecimals(v); }

TEST(IntelligencePlaygroundData, TenClustersTenSummariesAndSeventyFourMembers) {
  const auto bundle = Data::makeBundle(kNow);
  ASSERT_EQ(bundle.clusters.size(), 10u);
  ASSERT_EQ(bundle.summaries.size(), 10u);
  std::size_t members = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "cluster_pg_%03zu", i + 1);
    EXPECT_EQ(bundle.clusters[i].id, id);
    EXPECT_EQ(bundle.summaries[i].clusterID, id);
    EXPECT_EQ(bundle.clusters[i].workspaceID, kPlaygroundWorkspaceID);
    members += bundle.members.at(id).size();
  }
  EXPECT_EQ(members, 74u);
  EXPECT_EQ(bundle.members.at("cluster_pg_008").size(), 6u);
  EXPECT_EQ(bundle.members.at("cluster_pg_009").size(), 4u);
  EXPECT_EQ(bundle.clusters[5].fingerprint, "operations::cluster_pg_006");
}

TEST(IntelligencePlaygroundData, SummaryCountsFollowTheDescriptor) {
  const auto bundle = Data::makeBundle(kNow);
  const auto& first = bundle.summaries[0];
  EXPECT_EQ(first.recurrenceCount, 10);
  EXPECT_EQ(first.rejectedReviewCount, 3);
  EXPECT_EQ(first.needsChangesReviewCount, 2);
  const auto& ninth = bundle.summaries[8];
  EXPECT_EQ(ninth.recurrenceCount, 1);
  EXPECT_EQ(ninth.rejectedReviewCount, 0);
  EXPECT_EQ(ninth.needsChangesReviewCount, 0);
  // The breakdown reads back, largest first.
  const auto breakdown = first.decodeRankingBreakdown();
  ASSERT_TRUE(breakdown);
  ASSERT_EQ(breakdown->components.size(), 4u);
  EXPECT_EQ(breakdown->components[0].name, "impact");
  EXPECT_DOUBLE_EQ(breakdown->components[0].value, 0.88);
  EXPECT_EQ(breakdown->components[3].name, "recurrence");
}

TEST(IntelligencePlaygroundData, MemberScoresDatesAndTraceIDs) {
  const auto bundle = Data::makeBundle(kNow);
  const auto& first = bundle.members.at("cluster_pg_001");
  std::vector<std::string> scores;
  for (const auto& m : first) scores.push_back(two(m.signalScore));
  EXPECT_EQ(scores, (std::vector<std::string>{"0.91", "0.85", "0.79", "0.73", "0.67", "0.61", "0.55", "0.49"}));
  for (const auto& m : bundle.members.at("cluster_pg_009")) EXPECT_DOUBLE_EQ(m.signalScore, 0.2);
  const auto& seventh = bundle.members.at("cluster_pg_007");
  EXPECT_GT(seventh[3].signalScore, 0.2);
  EXPECT_DOUBLE_EQ(seventh[4].signalScore, 0.2);
  EXPECT_DOUBLE_EQ(first.front().joinedAt, kNow - 12 * 60);
  EXPECT_DOUBLE_EQ(first.back().joinedAt, kNow - 96 * 60);
  EXPECT_EQ(first[0].traceID, "trace_cluster_pg_001_2f1c62ad");
  EXPECT_EQ(first[1].traceID, "trace_cluster_pg_001_2f1c62ae");
  EXPECT_EQ(first[2].traceID, "trace_cluster_pg_001_2f1c62af");
  EXPECT_EQ(first[0].traceSummaryID, "cluster_pg_001_ts_0");
  EXPECT_EQ(first[0].id(), "cluster_pg_001::trace_cluster_pg_001_2f1c62ad");
  std::set<std::string> ids;
  for (const auto& m : first) ids.insert(m.traceID);
  EXPECT_EQ(ids.size(), first.size());
}

TEST(IntelligencePlaygroundData, TraceIDsOfAnyHashHaveAMagnitude) {
  // Whatever the hash, the id is "trace_<id>_" and at least three lowercase hex digits.
  for (const char* id : {"", "a", "cluster_pg_001", "\xff\xfe"}) {
    for (std::int64_t i : {std::int64_t(0), std::int64_t(7), INT64_MIN, INT64_MAX}) {
      const std::string trace = Data::traceID(id, i);
      const std::string prefix = "trace_" + std::string(id) + "_";
      ASSERT_EQ(trace.rfind(prefix, 0), 0u) << trace;
      const std::string hex = trace.substr(prefix.size());
      EXPECT_GE(hex.size(), 3u);
      EXPECT_LE(hex.size(), 8u);
      EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
    }
  }
}

TEST(IntelligencePlaygroundData, ModelBucketsInScoreOrder) {
  const auto buckets = Data::makeBundle(kNow).segmentBuckets(IntelligenceSegmentDimension::model);
  struct Row {
    const char* value;
    std::int64_t clusters, traces;
    double score;
    std::int64_t negative, escalated, alerts;
  };
  const Row expected[] = {{"gpt-5.4", 2, 73, 0.91, 28, 4, 2},
                          {"gpt-5.4-mini", 4, 55, 0.83, 7, 9, 4},
                          {"claude-4.6-sonnet", 2, 40, 0.79, 2, 1, 6},
                          {"llama-3.1-70b-instruct", 1, 9, 0.41, 0, 0, 1},
                          {"claude-4.6-haiku", 1, 6, 0.34, 1, 0, 0}};
  ASSERT_EQ(buckets.size(), std::size(expected));
  for (std::size_t i = 0; i < buckets.size(); ++i) {
    const auto& b = buckets[i];
    const Row& r = expected[i];
    EXPECT_EQ(b.value, r.value);
    EXPECT_EQ(b.dimension, IntelligenceSegmentDimension::model);
    EXPECT_EQ(b.clusterCount, r.clusters) << r.value;
    EXPECT_EQ(b.traceCount, r.traces) << r.value;
    EXPECT_DOUBLE_EQ(b.priorityScore, r.score) << r.value;
    EXPECT_EQ(b.negativeFeedbackCount, r.negative) << r.value;
    EXPECT_EQ(b.escalatedReviewCount, r.escalated) << r.value;
    EXPECT_EQ(b.openAlertCount, r.alerts) << r.value;
  }
}

TEST(IntelligencePlaygroundData, TheStateRanksTheSampleAndSelectsTheFirst) {
  playgrounds::FixedPlaygroundClock clock(kNow);
  auto state = makePlaygroundState();
  std::vector<std::string> ranked;
  for (const auto* c : state->rankedClusters()) ranked.push_back(c->id);
  EXPECT_EQ(ranked, (std::vector<std::string>{"cluster_pg_001", "cluster_pg_002", "cluster_pg_003", "cluster_pg_004",
                                              "cluster_pg_005", "cluster_pg_006", "cluster_pg_007", "cluster_pg_008",
                                              "cluster_pg_010", "cluster_pg_009"}));
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_001");
  EXPECT_EQ(state->criticalClusterCount(), 3u);
  EXPECT_EQ(state->activeClusterCount(), 5u);
  EXPECT_EQ(state->segmentBuckets().size(), 5u);
  EXPECT_EQ(state->segmentDimension(), IntelligenceSegmentDimension::model);
  EXPECT_TRUE(state->clustersPhase().isLoaded());
  EXPECT_TRUE(state->membersPhase().isLoaded());
  EXPECT_EQ(state->clusters().front().lastSeenAt, kNow - 300);
}

}  // namespace
}  // namespace skorvel::intelligenceplayground::test
