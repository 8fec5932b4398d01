// The failing and preview clients: fixed errors, the sample with its relative times, filtering
// and the segment buckets.
#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Models/Intelligence/FailingIntelligenceAPIClient.h"
#include "Skorvel/Models/Intelligence/PreviewIntelligenceAPIClient.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
using namespace std::chrono_literals;
using Kind = IntelligenceAPIError::Kind;
using D = IntelligenceSegmentDimension;

constexpr IntelligenceDate kNow = 800'000'000;

class OfflineIntelligenceClientsTest : public ::testing::Test {
 protected:
  template <class T>
  IntelligenceResult<T> run(pc::Task<IntelligenceResult<T>> task) {
    auto handle = pc::spawn(executor, std::move(task));
    executor.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
    return std::move(**handle.outcome());
  }
  static std::vector<std::string> ids(const std::vector<IntelligenceCluster>& clusters) {
    std::vector<std::string> out;
    for (const auto& c : clusters) out.push_back(c.id);
    return out;
  }

  pc::ManualExecutor executor;
  PreviewIntelligenceAPIClient preview{PreviewIntelligenceSampleData(kNow, true)};
};

TEST_F(OfflineIntelligenceClientsTest, TheFailingClientFailsEveryCallWithItsError) {
  FailingIntelligenceAPIClient failing(IntelligenceAPIError::serverError("T"));
  const IntelligenceFailure expected = IntelligenceAPIError::serverError("T");
  EXPECT_EQ(run(failing.listClusters("", "W", {})).error(), expected);
  EXPECT_EQ(run(failing.getClusterDetail("", "W", "c")).error(), expected);
  EXPECT_EQ(run(failing.listClusterMembership("", "W", "c", {})).error(), expected);
  EXPECT_EQ(run(failing.segmentedSummary("", "W", D::model, {})).error(), expected);
  EXPECT_EQ(description(expected), "T");
}

TEST_F(OfflineIntelligenceClientsTest, TheSampleIsRelativeToItsMomentAndNamesDemoTracesInDemoMode) {
  const auto& sample = preview.sampleData();
  ASSERT_EQ(sample.clusters.size(), 2u);
  EXPECT_EQ(sample.clusters[0].title, "Billing summaries regress on invoice grounding");
  EXPECT_EQ(sample.clusters[0].lastSeenAt, kNow - 420);
  EXPECT_EQ(sample.clusters[1].firstSeenAt, kNow - 43'200);
  EXPECT_EQ(sample.summariesByClusterID.at("cluster_preview_001").impactScore, 0.88);
  const auto& members = sample.membersByClusterID.at("cluster_preview_001");
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[1].traceID, "1000000000001");
  EXPECT_EQ(members[1].joinedAt, kNow - 1'800);
  EXPECT_EQ(PreviewIntelligenceSampleData(kNow, false).membersByClusterID.at("cluster_preview_002")[0].traceID,
            "trace_slow_1");
}

TEST_F(OfflineIntelligenceClientsTest, FiltersRestrictClustersAndMembers) {
  struct Case {
    const char* name;
    IntelligenceFilter filter;
    std::vector<std::string> clusters;
    std::size_t membersOfFirst;
  };
  IntelligenceFilter monitoring;
  monitoring.status = IntelligenceClusterStatus::monitoring;
  IntelligenceFilter unknownCategory;
  unknownCategory.category = IntelligenceClusterCategory::unknown;
  IntelligenceFilter lowerCasePlatform;
  lowerCasePlatform.platform = "ios";
  IntelligenceFilter device;
  device.device = "iPhone 15";
  const Case cases[] = {
      {"none", IntelligenceFilter::none(), {"cluster_preview_001", "cluster_preview_002"}, 2},
      {"status (members ignore it)", monitoring, {"cluster_preview_002"}, 2},
      {"unknown category", unknownCategory, {}, 2},
      {"case-sensitive platform", lowerCasePlatform, {}, 0},
      {"exact device", device, {"cluster_preview_002"}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ids(*run(preview.listClusters("", "", c.filter))), c.clusters) << c.name;
    EXPECT_EQ(run(preview.listClusterMembership("", "", "cluster_preview_001", c.filter))->size(), c.membersOfFirst)
        << c.name;
  }
}

TEST_F(OfflineIntelligenceClientsTest, DetailOfAnUnknownClusterIsNotFoundButItsMembersAreEmpty) {
  auto detail = run(preview.getClusterDetail("", "", "cluster_preview_002"));
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->summary.scoreBreakdownJSON, R"({"impact":0.62,"tool_path":0.53,"alerts":0.48})");
  auto missing = run(preview.getClusterDetail("", "", "nope"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(description(missing.error()), "The requested cluster could not be found.");
  EXPECT_TRUE(run(preview.listClusterMembership("", "", "nope", {}))->empty());
}

TEST_F(OfflineIntelligenceClientsTest, BucketsGroupTheSampleByDimension) {
  using B = IntelligenceSegmentBucket;
  auto bucket = [](D d, std::string value, std::int64_t clusters, std::int64_t traces, double score, std::int64_t f,
                   std::int64_t r, std::int64_t a) { return B{d, std::move(value), clusters, traces, score, f, r, a}; };
  struct Case {
    D dimension;
    std::vector<std::pair<std::string, std::int64_t>> valuesAndClusters;
  };
  const Case cases[] = {
      {D::project, {{"proj_sample_001", 2}}},
      {D::app, {{"app_sample_001", 2}}},
      {D::environment, {{"env_sample_001", 1}, {"env_dev_001", 1}}},
      {D::version, {{"1.8.0", 1}, {"1.9.0-rc1", 1}}},
      {D::platform, {{"iOS", 2}}},
      {D::provider, {{"OpenAI", 2}}},
      {D::model, {{"gpt-5.4", 1}, {"gpt-5.4-mini", 1}}},
      {D::toolPath, {{"billing.lookup -> summarize", 1}, {"cart.fetch -> inventory.check -> purchase.commit", 1}}},
  };
  for (const auto& c : cases) {
    auto buckets = *run(preview.segmentedSummary("", "", c.dimension, {}));
    ASSERT_EQ(buckets.size(), c.valuesAndClusters.size()) << rawValue(c.dimension);
    for (std::size_t i = 0; i < buckets.size(); ++i) {
      EXPECT_EQ(buckets[i].value, c.valuesAndClusters[i].first);
      EXPECT_EQ(buckets[i].clusterCount, c.valuesAndClusters[i].second);
      EXPECT_EQ(buckets[i].dimension, c.dimension);
    }
  }
  EXPECT_EQ((*run(preview.segmentedSummary("", "", D::platform, {})))[0], bucket(D::platform, "iOS", 2, 23, 0.86, 6, 3, 2));
  IntelligenceFilter dev;
  dev.environmentID = "env_dev_001";
  EXPECT_EQ(*run(preview.segmentedSummary("", "", D::platform, dev)),
            std::vector<B>{bucket(D::platform, "iOS", 1, 9, 0.61, 1, 1, 1)});
}

}  // namespace
}  // namespace skorvel
