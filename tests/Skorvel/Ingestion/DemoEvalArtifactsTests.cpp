#include "Skorvel/Ingestion/Demo/DemoEvalArtifacts.h"

#include <gtest/gtest.h>

#include "Skorvel/Ingestion/Demo/ZolvaViewerDemoData.h"

namespace skorvel {
namespace {

constexpr double kNow = 800'000'000.0;

const EvalSet& setNamed(const EvalArtifacts& a, const std::string& id) {
  for (const auto& s : a.sets) {
    if (s.id == id) return s;
  }
  throw std::runtime_error("no set " + id);
}

const EvalRun& runNamed(const EvalArtifacts& a, const std::string& id) {
  for (const auto& r : a.runs) {
    if (r.id == id) return r;
  }
  throw std::runtime_error("no run " + id);
}

TEST(DemoEvalArtifacts, CountsOrderAndSets) {
  const auto data = ZolvaViewerDemoData::make(kNow);
  const auto& a = data.evalArtifacts;
  EXPECT_EQ(a.schemaVersion, 2);
  ASSERT_EQ(a.sets.size(), 4u);
  EXPECT_EQ(a.runs.size(), 12u);
  EXPECT_EQ(a.snapshots.size(), 3u);
  EXPECT_EQ(a.queueJobs.size(), 3u);
  const std::vector<std::string> ids{"demo-release-gate", "demo-safety-citations", "demo-latency-budget", "demo-live-regression"};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(a.sets[k].id, ids[k]);
    EXPECT_EQ(a.sets[k].createdAt, kNow - (7200 + 600 * static_cast<double>(k)));
    EXPECT_EQ(a.sets[k].updatedAt, kNow - (90 + 120 * static_cast<double>(k)));
    // Latest runs in set order, then the warning runs, then the green runs.
    EXPECT_EQ(a.runs[k].id, "demo-run-" + ids[k] + "-latest");
    EXPECT_EQ(a.runs[4 + k].id, "demo-run-" + ids[k] + "-warning");
    EXPECT_EQ(a.runs[8 + k].id, "demo-run-" + ids[k] + "-green");
  }
  const auto& release = a.sets[0];
  ASSERT_EQ(release.items.size(), 4u);
  EXPECT_EQ(release.items[0].tags, (std::vector<std::string>{"demo", "release", "CoreML"}));
  EXPECT_EQ(release.items[1].tags[2], "MLX");
  EXPECT_EQ(release.items[2].tags[2], "Ollama");
  EXPECT_EQ(release.items[3].tags[2], "FM");
  EXPECT_EQ(release.items[0].pinnedRuntime, TraceRuntimeFilter::coreML);
  EXPECT_EQ(release.items[0].pinStrictness, EvalPinStrictness::required);
  EXPECT_EQ(release.items[1].createdAt, kNow - (1600 + 45));
  EXPECT_EQ(release.defaultPinnedModel, "llama-3.2-3b-coreml");
  EXPECT_EQ(a.sets[3].items[0].pinStrictness, EvalPinStrictness::preferred);
}

TEST(DemoEvalArtifacts, ItemTextsAndCitationFlags) {
  const auto a = ZolvaViewerDemoData::make(kNow).evalArtifacts;
  const auto& latency = setNamed(a, "demo-latency-budget");
  EXPECT_EQ(latency.items[0].id, "demo-latency-budget-case-1");
  EXPECT_EQ(latency.items[0].label, "TTFT below target \u00B7 zolva.session");
  EXPECT_NE(latency.items[0].requestBody.find("ttft below target"), std::string::npos);
  EXPECT_NE(latency.items[0].requestBody.find("zolva.session"), std::string::npos);
  for (const auto& set : a.sets) {
    for (std::size_t d = 0; d < set.items.size(); ++d) {
      EXPECT_EQ(set.items[d].requiresCitations, !(set.id == "demo-latency-budget" && d == 1)) << set.items[d].id;
    }
  }
}

TEST(DemoEvalArtifacts, RunsAsTheDemoShowsThem) {
  const auto a = ZolvaViewerDemoData::make(kNow).evalArtifacts;
  struct Row {
    std::string id;
    EvalRunStatus status;
    double score;
    std::string tier;
  };
  for (const auto& row : {Row{"demo-run-demo-release-gate-latest", EvalRunStatus::failed, 0.73, "B"},
                          Row{"demo-run-demo-safety-citations-latest", EvalRunStatus::error, 0.58, "C"},
                          Row{"demo-run-demo-latency-budget-warning", EvalRunStatus::partial, 0.85, "A"},
                          Row{"demo-run-demo-latency-budget-green", EvalRunStatus::passed, 0.9199999999999999, "A"},
                          Row{"demo-run-demo-release-gate-green", EvalRunStatus::passed, 0.96, "S"},
                          Row{"demo-run-demo-live-regression-green", EvalRunStatus::passed, 0.8999999999999999, "A"}}) {
    const auto& run = runNamed(a, row.id);
    EXPECT_EQ(run.status, row.status) << row.id;
    EXPECT_EQ(run.aggregate.meanScore, row.score) << row.id;
    EXPECT_EQ(run.aggregate.overallTier, row.tier) << row.id;
  }
  const auto& safety = runNamed(a, "demo-run-demo-safety-citations-latest");
  ASSERT_EQ(safety.items.size(), 3u);
  EXPECT_EQ(safety.items[0].status, EvalItemStatus::passed);
  EXPECT_EQ(safety.items[1].status, EvalItemStatus::failed);
  EXPECT_EQ(safety.items[2].status, EvalItemStatus::error);
  EXPECT_EQ(safety.items[2].gateViolations[0].type, EvalViolationType::pinUnavailable);
  EXPECT_EQ(safety.aggregate.blockingViolations, 2);
  EXPECT_EQ(safety.aggregate.highViolations, 2);
  EXPECT_EQ(safety.aggregate.passedItems, 1);
  EXPECT_EQ(safety.baselineRunID, "demo-run-demo-safety-citations-green");
  EXPECT_EQ(safety.items[0].id, "result-demo-run-demo-safety-citations-latest-demo-safety-citations-case-1");
  EXPECT_EQ(safety.items[1].metrics.requestTokenEstimate, 860);
  EXPECT_EQ(safety.snapshotID, "demo-snapshot-demo-safety-citations");
  EXPECT_TRUE(safety.deterministicReplay);
  const auto& green = runNamed(a, "demo-run-demo-latency-budget-green");
  EXPECT_EQ(green.aggregate.tokenDeltaPercent, 5);
  EXPECT_FALSE(green.baselineRunID);
  EXPECT_EQ(runNamed(a, "demo-run-demo-latency-budget-latest").aggregate.tokenDeltaPercent, 31);

  const auto& live = runNamed(a, "demo-run-demo-live-regression-latest");
  EXPECT_FALSE(live.snapshotID);
  EXPECT_FALSE(live.deterministicReplay);
  EXPECT_EQ(live.runtime, TraceRuntimeFilter::ollama);
}

TEST(DemoEvalArtifacts, SnapshotsAndQueue) {
  const auto a = ZolvaViewerDemoData::make(kNow).evalArtifacts;
  EXPECT_EQ(a.snapshots[0].id, "demo-snapshot-demo-release-gate");
  EXPECT_EQ(a.snapshots[0].gateConfigDigest, "demo-release-gate-2-20");
  EXPECT_EQ(a.snapshots[2].gateConfigDigest, "demo-latency-budget-2-12");
  EXPECT_EQ(a.snapshots[1].createdAt, kNow - 1620);
  EXPECT_EQ(a.snapshots[0].name, "Demo Release Gate snapshot");
  EXPECT_EQ(a.snapshots[0].items[0].id, "snapshot-demo-release-gate-case-1");
  EXPECT_EQ(a.snapshots[0].tokenizerVersion, "demo");
  for (const auto& s : a.snapshots) EXPECT_NE(s.evalSetID, "demo-live-regression");

  ASSERT_EQ(a.queueJobs.size(), 3u);
  EXPECT_EQ(a.queueJobs[0].status, EvalQueueJobStatus::pending);
  EXPECT_EQ(a.queueJobs[1].id, "demo-queue-demo-safety-citations");
  EXPECT_EQ(a.queueJobs[1].status, EvalQueueJobStatus::running);
  EXPECT_EQ(a.queueJobs[1].startedAt, kNow - 36);
  EXPECT_EQ(a.queueJobs[1].queuedAt, kNow - 125);
  EXPECT_EQ(a.queueJobs[2].status, EvalQueueJobStatus::pending);
  EXPECT_EQ(a.queueJobs[2].snapshotID, "demo-snapshot-demo-latency-budget");
  for (const auto& job : a.queueJobs) EXPECT_NE(job.evalSetID, "demo-live-regression");
}

TEST(DemoEvalArtifacts, OneTraceAndNoTrace) {
  const auto data = ZolvaViewerDemoData::make(kNow);
  const auto one = DemoEvalArtifacts::make({data.traces[0]}, kNow);
  for (const auto& set : one.sets) {
    for (const auto& item : set.items) EXPECT_EQ(item.sourceTraceID, data.traces[0].id());
  }
  EXPECT_EQ(DemoEvalArtifacts::make({}, kNow), EvalArtifacts::empty());
}

}  // namespace
}  // namespace skorvel
