// Eight threads reading, storing and trimming the shared analysis caches at once. Run under
// ThreadSanitizer: any unguarded access to the maps fails the program.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fmt/format.h>

#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;

TEST(InsightsCacheRaces, EightThreadsWithTrims) {
  constexpr int kTraces = 5000;  // more than the trim threshold, so trims happen while others read
  std::vector<Trace> traces;
  traces.reserve(kTraces);
  for (int i = 0; i < kTraces; ++i) {
    const std::string message = fmt::format("ServiceToolInvocation(toolName: \"t{}\", toolCallId: c{})", i % 13, i);
    traces.push_back(trace({span({.id = 1, .attributes = {{"otel.status.message", text(message)}}}),
                            span({.id = 2, .attributes = {{"gen_ai.operation.name", text(i % 2 ? "chat" : "tool")}}})},
                           fmt::format("{}-race", 10000 + i)));
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < 8; ++w) {
    threads.emplace_back([&, w] {
      for (int k = 0; k < kTraces; k += 3) {
        const int i = (k + w * 617) % kTraces;
        const auto summary = InsightsTraceAnalysis::methodSummary(traces[i]);
        if (summary.primary != (i % 2 ? InsightsMethodKind::chat : InsightsMethodKind::tool)) ++wrong;
        const auto calls = InsightsTraceAnalysis::inferredToolCalls(traces[i]);
        if (calls.size() != 1 || calls[0].callID != fmt::format("c{}", i)) ++wrong;
        if (k % 97 == 0) (void)InsightsTraceAnalysis::cacheCounts();
        (void)InsightsTraceAnalysis::mergedToolCalls(traces[i], true);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_LE(InsightsTraceAnalysis::cacheCounts().methodSummaries, InsightsTraceAnalysis::cacheTrimThreshold + 1);
}

}  // namespace
}  // namespace skorvel
