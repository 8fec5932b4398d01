/*
 * Checks how a trace is classified by the kinds of its spans and how the answer is cached.
 * methodSummary gives each span a kind, picks the primary one by a fixed precedence and stores the
 * result under a key made from the trace's id and outline. Inferred tool calls sit in a second map
 * of the same shared caches, and a summary store that passes the limit empties both. The caches
 * outlive a single test, so the fixture clears them before and after each one, and the tests tell
 * entries apart by trace id or span count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
using K = InsightsMethodKind;

// Attributes with nothing but an operation name, so that the kind of a span rests on that name
// alone.
TelemetryAttributes op(std::string name) { return {{"gen_ai.operation.name", text(std::move(name))}}; }

// Several tests compare exact entry counts, which hold only if no other test in the process has
// left entries behind.
class InsightsMethodSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override { InsightsTraceAnalysis::clearCachesForTesting(); }
  void TearDown() override { InsightsTraceAnalysis::clearCachesForTesting(); }
};

TEST_F(InsightsMethodSummaryTest, PrimaryAndSecondaryFollowPrecedence) {
  // The agent span comes first, yet tool wins: precedence decides, not span order. The two chat
  // spans appear once in the result.
  auto t = trace({span({.id = 1, .attributes = op("invoke_agent")}), span({.id = 2, .attributes = op("chat")}),
                  span({.id = 3, .attributes = op("chat")}), span({.id = 4, .attributes = op("execute_tool")})});
  auto s = InsightsTraceAnalysis::methodSummary(t);
  EXPECT_EQ(s.primary, K::tool);
  EXPECT_EQ(s.secondary, (std::vector<K>{K::chat, K::agent}));
  EXPECT_EQ(s.allKinds, (std::set<K>{K::tool, K::chat, K::agent}));

  // "decode" is not a known operation, so its span gets the general kind, which ranks after safe.
  // The new trace id keeps this trace, also three or four spans long, clear of earlier cache
  // entries.
  auto t2 = trace({span({.id = 1, .attributes = op("embeddings")}), span({.id = 2, .attributes = op("safety_check")}),
                   span({.id = 3, .attributes = op("decode")})},
                  "2000-t2");
  auto s2 = InsightsTraceAnalysis::methodSummary(t2);
  EXPECT_EQ(s2.primary, K::embed);
  EXPECT_EQ(s2.secondary, (std::vector<K>{K::safe, K::span}));

  // Four kinds are present, but the secondary list stops at two: tool is primary, chat and agent
  // follow, and embed is found only in allKinds.
  auto t3 = trace({span({.id = 1, .attributes = op("execute_tool")}), span({.id = 2, .attributes = op("chat")}),
                   span({.id = 3, .attributes = op("agent")}), span({.id = 4, .attributes = op("embeddings")})},
                  "3000-t3");
  auto s3 = InsightsTraceAnalysis::methodSummary(t3);
  EXPECT_EQ(s3.secondary, (std::vector<K>{K::chat, K::agent}));
  EXPECT_TRUE(s3.allKinds.contains(K::embed));

  // With no operation at all the general kind becomes primary and is not repeated as secondary.
  auto t4 = trace({span({.id = 1}), span({.id = 2})}, "4000-t4");
  auto s4 = InsightsTraceAnalysis::methodSummary(t4);
  EXPECT_EQ(s4.primary, K::span);
  EXPECT_TRUE(s4.secondary.empty());
  EXPECT_EQ(s4.allKinds, std::set<K>{K::span});
}

TEST_F(InsightsMethodSummaryTest, InferenceCountsAsChatWhateverItsAttributes) {
  // The agent mode attribute does not turn a chat span into an agent one; the operation name
  // decides.
  auto t = trace({span({.id = 1, .attributes = {{"gen_ai.operation.name", text("chat")},
                                                {"zolva.inference.mode", text("agent")}}})},
                 "5000-agentic");
  EXPECT_EQ(InsightsTraceAnalysis::methodSummary(t).primary, K::chat);
}

TEST_F(InsightsMethodSummaryTest, AgentInferenceMarkers) {
  // One matching argument is enough, after trimming and without regard to case. "work" matches by
  // itself but not as the start of "worker", while "workflow" and "autonomous" are also found
  // inside longer text. Blank text counts like an absent argument.
  EXPECT_TRUE(InsightsTraceAnalysis::indicatesAgentInference("  Agentic ", std::nullopt));
  EXPECT_TRUE(InsightsTraceAnalysis::indicatesAgentInference(std::nullopt, "workflow-runner"));
  EXPECT_TRUE(InsightsTraceAnalysis::indicatesAgentInference("work", std::nullopt));
  EXPECT_TRUE(InsightsTraceAnalysis::indicatesAgentInference("fully autonomous", std::nullopt));
  EXPECT_FALSE(InsightsTraceAnalysis::indicatesAgentInference("worker", std::nullopt));
  EXPECT_FALSE(InsightsTraceAnalysis::indicatesAgentInference(std::nullopt, std::nullopt));
  EXPECT_FALSE(InsightsTraceAnalysis::indicatesAgentInference(" ", "\n"));
}

TEST_F(InsightsMethodSummaryTest, CacheKeyForm) {
  // Start 1000 ms and end 2500 ms after 1970 are these offsets from 2001.
  const double start = 1.0 - 978307200.0;
  const double end = 2.5 - 978307200.0;
  // The middle span ends last, at 2.5 seconds, so the key's end time must be the maximum over all
  // spans and not the end of the last one.
  auto t = trace({span({.id = 0xa, .start = start, .end = 2 - 978307200.0}), span({.id = 0xb, .start = start, .end = end}),
                  span({.id = 0xc, .start = 1.5 - 978307200.0, .end = 2 - 978307200.0})},
                 "1-trace-1");
  // The parts are trace id, span count, earliest start and latest end in Unix milliseconds, then
  // the first and last span ids. Attributes are not part of the key, so a test that changes only
  // those needs another trace id or cleared caches.
  EXPECT_EQ(InsightsTraceAnalysis::traceAnalysisCacheKey(t),
            "1-trace-1|3|1000|2500|" + hexID(0xa) + "|" + hexID(0xc));
}

TEST_F(InsightsMethodSummaryTest, CachedUntilTheTraceChanges) {
  auto t = trace({span({.id = 1, .attributes = op("chat")})});
  auto a = InsightsTraceAnalysis::methodSummary(t);
  EXPECT_EQ(InsightsTraceAnalysis::cacheCounts().methodSummaries, 1u);
  auto b = InsightsTraceAnalysis::methodSummary(t);
  EXPECT_EQ(a, b);
  EXPECT_EQ(InsightsTraceAnalysis::cacheCounts().methodSummaries, 1u);
  // Same trace id as before but two spans, which changes the key. The old entry is not replaced,
  // hence two summaries.
  auto grown = trace({span({.id = 1, .attributes = op("chat")}), span({.id = 2, .attributes = op("tool")})});
  EXPECT_EQ(InsightsTraceAnalysis::methodSummary(grown).primary, K::tool);
  EXPECT_EQ(InsightsTraceAnalysis::cacheCounts().methodSummaries, 2u);
}

TEST_F(InsightsMethodSummaryTest, TrimEmptiesEveryMapOnTheStoreThatPassesTheLimit) {
  for (std::size_t i = 0; i < InsightsTraceAnalysis::cacheTrimThreshold; ++i) {
    auto t = trace({span({.id = 1})}, std::to_string(1000 + i) + "-t");
    InsightsTraceAnalysis::methodSummary(t);
    if (i < 10) InsightsTraceAnalysis::inferredToolCalls(t);
  }
  // Holding exactly the limit does not trim yet. The ten inferred entries are there to show that
  // the next store empties their map as well.
  EXPECT_EQ(InsightsTraceAnalysis::cacheCounts().methodSummaries, 4096u);
  EXPECT_EQ(InsightsTraceAnalysis::cacheCounts().inferredToolCalls, 10u);
  // This is entry 4097. The trim removes the new entry along with the rest, but the caller still
  // gets the computed result.
  auto last = trace({span({.id = 1, .attributes = op("chat")})}, "99999-t");
  EXPECT_EQ(InsightsTraceAnalysis::methodSummary(last).primary, K::chat);
  auto counts = InsightsTraceAnalysis::cacheCounts();
  EXPECT_EQ(counts.methodSummaries, 0u);
  EXPECT_EQ(counts.inferredToolCalls, 0u);
}

TEST_F(InsightsMethodSummaryTest, InferredStoresDoNotTrim) {
  // The <= makes one trace more than the limit, and all 4097 entries stay, because storing
  // inferred calls does not check it.
  for (std::size_t i = 0; i <= InsightsTraceAnalysis::cacheTrimThreshold; ++i)
    InsightsTraceAnalysis::inferredToolCalls(trace({span({.id = 1})}, std::to_string(5000 + i) + "-t"));
  EXPECT_EQ(InsightsTraceAnalysis::cacheCounts().inferredToolCalls, 4097u);
  // The summary map gets its first entry here, so the size of the inferred map must be what sets
  // off the trim.
  InsightsTraceAnalysis::methodSummary(trace({span({.id = 1})}, "1-x"));
  EXPECT_EQ(InsightsTraceAnalysis::cacheCounts().inferredToolCalls, 0u);
  EXPECT_EQ(InsightsTraceAnalysis::cacheCounts().methodSummaries, 0u);
}

TEST_F(InsightsMethodSummaryTest, EightThreadsShareTheCaches) {
  std::vector<Trace> traces;
  // Each trace has its own tool name and alternates between chat and tool by its index, so an
  // answer taken from another trace's entry can be noticed: trace 5 must give chat and "t5".
  for (int i = 0; i < 64; ++i) {
    std::string message = "ServiceToolInvocation(toolName: \"t" + std::to_string(i) + "\", toolCallId: c" +
                          std::to_string(i) + ")";
    traces.push_back(trace({span({.id = 1, .attributes = {{"otel.status.message", text(message)}}}),
                            span({.id = 2, .attributes = op(i % 2 ? "chat" : "execute_tool")})},
                           std::to_string(7000 + i) + "-t"));
  }
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < 8; ++w) {
    threads.emplace_back([&, w] {
      for (int round = 0; round < 50; ++round) {
        // Threads start 7 traces apart and walk 50 of the 64, so their ranges overlap. Thread 0
        // covers 0 to 49 and thread 1 covers 7 to 56, which makes them read and store the same
        // keys.
        const Trace& t = traces[(w * 7 + round) % traces.size()];
        const int i = static_cast<int>((w * 7 + round) % traces.size());
        auto summary = InsightsTraceAnalysis::methodSummary(t);
        if (summary.primary != (i % 2 ? K::chat : K::tool)) ++mismatches;
        auto calls = InsightsTraceAnalysis::inferredToolCalls(t);
        if (calls.size() != 1 || calls[0].name != "t" + std::to_string(i)) ++mismatches;
      }
    });
  }
  // The workers hold references to traces and mismatches, so they must finish before the count is
  // read and before those locals go away.
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_LE(InsightsTraceAnalysis::cacheCounts().methodSummaries, traces.size());
}

}  // namespace
}  // namespace skorvel
