/*
 * Checks how tool calls are grouped into bursts, how a trace becomes a rule-based snapshot, and
 * which answer the coordinator gives when providers fail. Hand-made call records go straight to
 * the static helpers, while toolTrace builds whole traces for enrichNow and the coordinator. The
 * coordinator's coroutine runs on a ManualExecutor, so runUntil has to drive it to the end before
 * its outcome is read.
 */
#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Insights/Enrichment/TraceEnrichmentService.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using R = RuleBasedTraceEnrichmentService;
namespace pc = platform::concurrency;

// The id must be built before name is moved from. std::to_string writes six decimals, so
// call("search", 10) gets the id search10.000000, and two calls with the same name and time share
// an id.
InsightsToolCallRecord call(std::string name, double observedAt, std::optional<std::string> callID = std::nullopt) {
  InsightsToolCallRecord r;
  r.id = name + std::to_string(observedAt);
  r.name = std::move(name);
  r.observedAt = observedAt;
  r.callID = std::move(callID);
  return r;
}

TEST(RuleBasedTraceEnrichment, BurstWindowIsInclusive) {
  EXPECT_TRUE(R::groupToolBursts({}, 2000).empty());
  const auto joined = R::groupToolBursts({call("search", 10), call("search", 12)}, 2000);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].count, 2);
  // The gap is 2000.001 ms, so a comparison that first cut the times to whole milliseconds would
  // wrongly join these calls.
  const auto split = R::groupToolBursts({call("search", 10), call("search", 12.000001)}, 2000);
  EXPECT_EQ(split.size(), 2u);
}

TEST(RuleBasedTraceEnrichment, BurstGroupFields) {
  auto a = call("search", 1, "c1");
  a.durationMs = 5;
  // Differs in case and trailing space, has no call id and keeps its duration in the payload. It
  // must still join the group and add its 7 ms to the 5 ms of a.
  auto b = call("Search ", 1.5);
  b.payload.durationMs = 7;
  auto c = call("search", 2, "c3");
  // Passed out of time order: the expected call ids c1, c3 follow observedAt, not the order of the
  // arguments.
  const auto groups = R::groupToolBursts({c, a, b}, 2000);
  ASSERT_EQ(groups.size(), 1u);
  const auto& g = groups[0];
  EXPECT_EQ(g.count, 3);
  EXPECT_EQ(g.toolName, "search");
  EXPECT_EQ(g.reason, "Burst of repeated search calls");
  EXPECT_EQ(g.id, "search-978307201000-3");
  EXPECT_EQ(g.totalDurationMs, 12);
  EXPECT_EQ(g.callIDs, (std::vector<std::string>{"c1", "c3"}));
  EXPECT_EQ(g.firstObservedAt, 1);
  EXPECT_EQ(g.lastObservedAt, 2);
}

TEST(RuleBasedTraceEnrichment, AnotherToolClosesTheBurst) {
  // All three calls lie within 0.2 s, yet the second A does not rejoin the first, because a group
  // holds consecutive calls of one tool.
  const auto groups = R::groupToolBursts({call("A", 1), call("B", 1.1), call("A", 1.2)}, 2000);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1].reason, "Single B call");
}

TEST(RuleBasedTraceEnrichment, FirstMeaningfulLine) {
  EXPECT_EQ(R::firstMeaningfulLine(" \n\t "), std::nullopt);
  EXPECT_EQ(R::firstMeaningfulLine("  hello\n\n  world  "), "hello world");
  const std::string long300(300, 'p');
  EXPECT_EQ(R::firstMeaningfulLine(long300), std::string(140, 'p') + "\u2026");
  EXPECT_EQ(R::firstMeaningfulLine(std::string(140, 'q')), std::string(140, 'q'));
}

// Builds a root span with id 1 from 0 to 100 s and tool spans below it with ids from 2 up. Span i
// starts at 1 + i * gapSeconds and lasts half a second, so toolTrace(5, 0.5) has starts at 1, 1.5,
// 2, 2.5 and 3. With failing set, the first tool span alone ends in error.
Trace toolTrace(int calls, double gapSeconds, bool failing = false) {
  std::vector<TelemetrySpan> spans{makeSpan(1, "root", {}, 0, 100)};
  for (int i = 0; i < calls; ++i) {
    auto span = withParent(makeSpan(static_cast<std::uint64_t>(i + 2), "tool",
                                    attrs({{"gen_ai.operation.name", str("execute_tool")}, {"gen_ai.tool.name", str("search")}}),
                                    1 + i * gapSeconds, 1.5 + i * gapSeconds),
                           1);
    spans.push_back(failing && i == 0 ? withError(span) : span);
  }
  return makeTrace(std::move(spans));
}

TEST(RuleBasedTraceEnrichment, SnapshotOfAToolBurst) {
  const auto s = R::enrichNow({toolTrace(5, 0.5), false, 1200}, 7);
  EXPECT_EQ(s.traceID, "00000000000000000000000000000001");
  EXPECT_EQ(s.provider, TraceEnrichmentProviderKind::rules);
  EXPECT_EQ(s.generatedAt, 7);
  ASSERT_EQ(s.groupedToolBursts.size(), 1u);
  EXPECT_EQ(s.groupedToolBursts[0].count, 5);
  EXPECT_EQ(s.summary.goal, "Analyze telemetry trace root");
  EXPECT_NE(s.summary.whatHappened.find("6 spans, 5 tool calls, "), std::string::npos) << s.summary.whatHappened;
  EXPECT_NE(s.summary.whatHappened.find(", largest burst: search \u00D75"), std::string::npos);
  EXPECT_EQ(s.summary.warnings, (std::vector<std::string>{"High-frequency repeated tool burst detected."}));
  EXPECT_EQ(s.summary.confidence, "low");
  EXPECT_EQ(s.summary.outcome, "Completed in 1m 40s with no response payload captured.");
  EXPECT_EQ(s.whyLinesByNodeID.size(), 6u);
  EXPECT_EQ(s.whyLinesByNodeID.at("0000000000000002"), "Repeated search tool call burst (5x) to gather context.");
  ASSERT_FALSE(s.phaseSegments.empty());
  EXPECT_EQ(s.phaseSegments.back().id, "phase-final-00000000000000000000000000000001");
  EXPECT_EQ(s.phaseSegments.back().label, "Complete");
  EXPECT_EQ(s.phaseSegments.back().startOffsetMs, 100000);
  EXPECT_EQ(s.phaseSegments.size(), 7u);
}

TEST(RuleBasedTraceEnrichment, FailedTraceAndSingleCallsFarApart) {
  // The calls start at 1 s and 121 s and form two groups of one, so neither the largest burst
  // phrase nor the burst warning may appear.
  const auto s = R::enrichNow({toolTrace(2, 120, true), false, 1200}, 0);
  ASSERT_EQ(s.groupedToolBursts.size(), 2u);
  EXPECT_EQ(s.summary.whatHappened.find("largest burst"), std::string::npos);
  EXPECT_EQ(s.summary.confidence, "medium");
  EXPECT_EQ(s.summary.outcome.rfind("Completed with errors after ", 0), 0u);
  EXPECT_EQ(s.summary.warnings, (std::vector<std::string>{"One or more spans ended in error."}));
  EXPECT_EQ(s.phaseSegments.back().label, "Complete (errors)");
  // The 2x cannot come from a burst group, since each group here holds one call; it counts both
  // search calls of the trace.
  EXPECT_EQ(s.whyLinesByNodeID.at("0000000000000003"), "Repeated search tool call burst (2x) to gather context.");
}

TEST(RuleBasedTraceEnrichment, TwentyFiveSpansGiveElevenSegments) {
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t i = 1; i <= 25; ++i) spans.push_back(makeSpan(i, "step", {}, static_cast<double>(i), i + 1.0));
  const auto segments = R::buildPhaseSegments(makeTrace(std::move(spans)));
  // Ten segments stand for the 25 spans, and the closing one follows at index 10.
  ASSERT_EQ(segments.size(), 11u);
  EXPECT_EQ(segments[0].id, "phase-0-0000000000000001");
  EXPECT_EQ(segments[10].phase, TraceEnrichmentPhase::complete);
}

TEST(TraceEnrichmentCoordinator, RulesAnswerWithTheModelsReason) {
  pc::ManualExecutor main;
  TraceEnrichmentCoordinator coordinator;
  auto handle = pc::spawn(main, coordinator.enrich({toolTrace(1, 1), false, 1200}));
  ASSERT_TRUE(main.runUntil([&] { return handle.isFinished(); }));
  const auto outcome = handle.outcome();
  // The outcome is an optional around an expected, so both levels are checked before the double
  // dereference below.
  ASSERT_TRUE(outcome && outcome->has_value());
  const auto& resolution = **outcome;
  const auto* fallback = std::get_if<TraceEnrichmentResolution::Fallback>(&resolution.value);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->reason, "Foundation Models requires macOS 15 or later.");
  EXPECT_EQ(fallback->snapshot.provider, TraceEnrichmentProviderKind::rules);
}

// Fails with the given error whatever the request. The coroutine reads error_ when its body runs,
// so the provider must still be alive then.
class FailingProvider : public TraceEnrichmentProviding {
public:
  explicit FailingProvider(TraceEnrichmentError e) : error_(std::move(e)) {}
  TraceEnrichmentProviderKind providerKind() const override { return TraceEnrichmentProviderKind::rules; }
  pc::Task<TraceEnrichmentOutcome> enrich(TraceEnrichmentRequest) override {
    co_return TraceEnrichmentOutcome(std::unexpect, error_);
  }

private:
  TraceEnrichmentError error_;
};

TEST(TraceEnrichmentCoordinator, BothProvidersFailing) {
  auto run = [](TraceEnrichmentError first, TraceEnrichmentError second) {
    pc::ManualExecutor main;
    TraceEnrichmentCoordinator c(std::make_shared<FailingProvider>(first), std::make_shared<FailingProvider>(second));
    auto handle = pc::spawn(main, c.enrich({toolTrace(1, 1), false, 1200}));
    EXPECT_TRUE(main.runUntil([&] { return handle.isFinished(); }));
    return **handle.outcome();
  };
  // When both fail, an unavailable first provider decides the result and its text is kept, so "x"
  // is dropped. After a timeout of the first, the second error's message is reported as failed.
  EXPECT_EQ(run(TraceEnrichmentError::unavailable("off"), TraceEnrichmentError::failed("x")),
            TraceEnrichmentResolution::unavailable("off"));
  EXPECT_EQ(run(TraceEnrichmentError::timeout(), TraceEnrichmentError::parseFailure()),
            TraceEnrichmentResolution::failed("Unable to parse enrichment payload."));
  EXPECT_EQ(FoundationModelsTraceEnrichmentService(15).error(),
            TraceEnrichmentError::failed("Foundation Models adapter is not enabled in this build yet."));
}

}  // namespace
}  // namespace skorvel
