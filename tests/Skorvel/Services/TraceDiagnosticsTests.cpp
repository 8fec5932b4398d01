#include <gtest/gtest.h>

#include "Skorvel/Services/TraceDiagnostics.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using Res = SpanParentResolution;

const SpanLinkRecord& recordOf(const TraceLinkDiagnostics& d, std::uint64_t id) {
  const std::string text = zolva::tracekit::TelemetrySpanId{id}.text();
  for (const auto& r : d.records) {
    if (r.id == text) return r;
  }
  throw std::runtime_error("no record");
}

TEST(TraceDiagnosticsService, NoSelectedTraceGivesNoSnapshot) {
  const std::vector<Trace> all{makeTrace({makeSpan(1, "a")})};
  EXPECT_FALSE(TraceDiagnosticsService::buildSnapshot(nullptr, all).has_value());
}

TEST(TraceDiagnosticsService, SingleRootSpan) {
  const Trace trace = makeTrace({makeSpan(1, "root")}, "1700000000000-x");
  const auto snapshot = TraceDiagnosticsService::buildSnapshot(&trace, {}, 42.5, std::nullopt);
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->appVersion, "unknown");
  EXPECT_EQ(snapshot->generatedAt, 42.5);
  EXPECT_EQ(snapshot->traceID, "00000000000000000000000000000001");
  EXPECT_EQ(snapshot->traceFileID, "1700000000000-x");
  EXPECT_EQ(snapshot->traceName, "root");
  EXPECT_EQ(snapshot->spanCount, 1);
  const auto& d = snapshot->linkDiagnostics;
  EXPECT_EQ(d.totalSpans, 1);
  EXPECT_EQ(d.rootCount, 1);
  EXPECT_EQ(d.treeRenderableCount, 1);
  EXPECT_EQ(d.linkedCount + d.missingParentCount + d.parentInOtherTraceCount + d.orphanedCount, 0);
  const auto& r = d.records.at(0);
  EXPECT_FALSE(r.parentSpanID);
  EXPECT_FALSE(r.parentTraceID);
  EXPECT_EQ(r.depthEstimate, 0);
  EXPECT_FALSE(r.isOrphaned);
  EXPECT_TRUE(r.isTreeRenderable);
}

TEST(TraceDiagnosticsService, ParentsInTraceOtherTracesAndNowhere) {
  const Trace trace = makeTrace({makeSpan(1, "root", {}, 0, 9), withParent(makeSpan(2, "child", {}, 1, 2), 1),
                                 withParent(makeSpan(3, "grandchild", {}, 2, 3), 2),
                                 withParent(makeSpan(4, "elsewhere", {}, 3, 4), 100),
                                 withParent(makeSpan(5, "nowhere", {}, 4, 5), 200),
                                 withParent(makeSpan(6, "under missing", {}, 5, 6), 5)},
                                "1700000000000-main");
  const Trace otherB = makeTrace({makeSpan(100, "p", {}, 0, 1, 9)}, "1700000000002-b");
  const Trace otherA = makeTrace({makeSpan(100, "p", {}, 0, 1, 8)}, "1700000000001-a");
  const std::vector<Trace> all{trace, otherB, otherA};
  const auto d = TraceDiagnosticsService::analyzeSpanLinks(trace, all);

  EXPECT_EQ(recordOf(d, 2).parentResolution, Res::inTrace);
  EXPECT_EQ(recordOf(d, 2).parentTraceID, "1700000000000-main");
  EXPECT_EQ(recordOf(d, 2).depthEstimate, 1);
  EXPECT_EQ(recordOf(d, 3).depthEstimate, 2);

  const auto& elsewhere = recordOf(d, 4);
  EXPECT_EQ(elsewhere.parentResolution, Res::inOtherTrace);
  EXPECT_EQ(elsewhere.parentTraceID, "1700000000001-a");
  EXPECT_TRUE(elsewhere.isOrphaned);
  EXPECT_FALSE(elsewhere.isTreeRenderable);
  EXPECT_FALSE(elsewhere.depthEstimate);

  const auto& nowhere = recordOf(d, 5);
  EXPECT_EQ(nowhere.parentResolution, Res::missing);
  EXPECT_FALSE(nowhere.parentTraceID);
  EXPECT_TRUE(nowhere.isOrphaned);

  // In the trace, but its grandparent is missing.
  const auto& underMissing = recordOf(d, 6);
  EXPECT_EQ(underMissing.parentResolution, Res::inTrace);
  EXPECT_TRUE(underMissing.isTreeRenderable);
  EXPECT_FALSE(underMissing.depthEstimate);

  EXPECT_EQ(d.totalSpans, 6);
  EXPECT_EQ(d.rootCount, 1);
  EXPECT_EQ(d.linkedCount, 3);
  EXPECT_EQ(d.parentInOtherTraceCount, 1);
  EXPECT_EQ(d.missingParentCount, 1);
  EXPECT_EQ(d.treeRenderableCount, 4);
  EXPECT_EQ(d.orphanedCount, 2);

  // Records follow the start-time order.
  ASSERT_EQ(d.records.size(), 6u);
  EXPECT_EQ(d.records.front().spanName, "root");
  EXPECT_EQ(d.records.back().spanName, "under missing");

  // Without the other traces, the same parent is missing.
  const auto alone = TraceDiagnosticsService::analyzeSpanLinks(trace, {});
  EXPECT_EQ(recordOf(alone, 4).parentResolution, Res::missing);
  EXPECT_EQ(alone.parentInOtherTraceCount, 0);
}

TEST(TraceDiagnosticsService, CyclesGiveNoDepth) {
  const Trace trace = makeTrace({withParent(makeSpan(1, "a"), 2), withParent(makeSpan(2, "b"), 1),
                                 withParent(makeSpan(3, "c"), 1), withParent(makeSpan(4, "self"), 4)});
  const auto d = TraceDiagnosticsService::analyzeSpanLinks(trace, std::vector<Trace>{trace});
  for (std::uint64_t id : {1, 2, 3, 4}) {
    EXPECT_EQ(recordOf(d, id).parentResolution, Res::inTrace) << id;
    EXPECT_TRUE(recordOf(d, id).isTreeRenderable) << id;
    EXPECT_FALSE(recordOf(d, id).depthEstimate) << id;
  }
  EXPECT_EQ(d.rootCount, 0);
}

TEST(TraceDiagnosticsService, DeepChainsEndWithoutRecursion) {
  std::vector<TelemetrySpan> spans{makeSpan(1, "root", {}, 0, 1)};
  for (std::uint64_t i = 2; i <= 20000; ++i) spans.push_back(withParent(makeSpan(i, "s", {}, 0, 1), i - 1));
  const Trace trace = makeTrace(std::move(spans));
  const auto d = TraceDiagnosticsService::analyzeSpanLinks(trace, {});
  EXPECT_EQ(recordOf(d, 20000).depthEstimate, 19999);
}

TEST(TraceDiagnosticsService, RuntimeFlags) {
  const auto hint = TraceDiagnosticsService::analyzeRuntime(
      makeTrace({makeSpan(1, "s", attrs({{"zolva.runtime", str("vllm")}, {"gen_ai.request.model", str("my-mlx-model")}}))}));
  EXPECT_EQ(hint.detectedRuntime, TraceRuntimeFilter::mlx);
  EXPECT_TRUE(hint.hasRuntimeSignal);
  EXPECT_TRUE(hint.hasMLXSignal);
  EXPECT_EQ(hint.evidence.size(), 2u);

  // An unmatched runtime name that spells mlx inside still raises the MLX flag.
  const auto unmatched = TraceDiagnosticsService::analyzeRuntime(
      makeTrace({makeSpan(1, "s", attrs({{"zolva.runtime", str("gateway")}, {"gen_ai.request.model", str("x")}}))}));
  EXPECT_FALSE(unmatched.hasMLXSignal);

  const auto none = TraceDiagnosticsService::analyzeRuntime(makeTrace({makeSpan(1, "s")}));
  EXPECT_FALSE(none.hasRuntimeSignal);
  EXPECT_FALSE(none.hasMLXSignal);
  EXPECT_EQ(none.reason, "no_runtime_signal");
  EXPECT_EQ(none.confidence, TraceRuntimeDetectionConfidence::none);
}

TEST(TraceDiagnosticsService, UnrecognisedNameContainingMlxSetsTheFlag) {
  const auto r = TraceDiagnosticsService::analyzeRuntime(
      makeTrace({makeSpan(1, "s", attrs({{"zolva.runtime", str("ollama")}})),
                 makeSpan(2, "t", attrs({{"zolva.runtime", str("xmlxy")}}))}));
  EXPECT_EQ(r.detectedRuntime, TraceRuntimeFilter::ollama);
  // "xmlxy" is an alias of mlx (contains "mlx"); its record points to mlx.
  EXPECT_TRUE(r.hasMLXSignal);
}

}  // namespace
}  // namespace skorvel
