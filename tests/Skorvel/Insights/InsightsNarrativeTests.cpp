/*
 * Checks the short list of steps drawn from a trace, and the text forms of the enums.
 * narrativeSteps orders the spans by start time, keeps at most the requested number and gives each
 * a label, a kind and its distance in milliseconds from the first start. The enum test needs no
 * trace: it turns values into raw strings and back.
 */
#include <gtest/gtest.h>

#include "Skorvel/Insights/InsightsQuickFilter.h"
#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;

TEST(InsightsNarrative, FirstStepsInTimeOrder) {
  std::vector<TelemetrySpan> spans;
  // Spans are added latest first, so taking them in input order would start with 12. The unsigned
  // counter ends at 0, which fails the condition before it could wrap.
  for (std::uint64_t i = 12; i >= 1; --i)
    spans.push_back(span({.id = i, .start = static_cast<double>(i), .end = static_cast<double>(i) + 1}));
  auto t = trace(spans);
  auto steps = InsightsTraceAnalysis::narrativeSteps(t, 10);
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(steps[0].id, hexID(1));
  EXPECT_EQ(steps[0].relativeTimeMs, 0);
  EXPECT_EQ(steps[9].id, hexID(10));
  // Span 10 starts at second 10, nine seconds after span 1.
  EXPECT_DOUBLE_EQ(steps[9].relativeTimeMs, 9000);
  EXPECT_TRUE(InsightsTraceAnalysis::narrativeSteps(t, 0).empty());
  EXPECT_EQ(InsightsTraceAnalysis::narrativeSteps(trace({span({.id = 1}), span({.id = 2}), span({.id = 3})}), 10).size(),
            3u);
}

TEST(InsightsNarrative, LabelsAndKinds) {
  auto t = trace({
      span({.id = 1, .name = "gen_ai.agent", .attributes = {{"gen_ai.agent.name", text("planner")}}, .start = 0}),
      span({.id = 2, .name = "gen_ai.agent", .start = 0.5}),
      span({.id = 3, .name = " infer ", .attributes = {{"gen_ai.operation.name", text("chat")}}, .start = 1.5}),
      span({.id = 4, .name = "x", .attributes = {{"gen_ai.operation.name", text("chat")},
                                                  {"gen_ai.request.model", text("llama3")}}, .start = 2}),
      span({.id = 5, .name = "embed me", .attributes = {{"gen_ai.operation.name", text("embeddings")},
                                                         {"gen_ai.request.model", text("e5")}}, .start = 3}),
      span({.id = 6, .name = "zolva.stage.decode", .start = 4}),
      span({.id = 7, .name = "gen_ai.tool", .start = 5}),
      span({.id = 8, .name = "zolva.safety_check", .start = 6}),
  });
  auto steps = InsightsTraceAnalysis::narrativeSteps(t, 20);
  ASSERT_EQ(steps.size(), 8u);
  // An agent name replaces the generic span name; without one, as in the next step, the label is
  // the span name less its "gen_ai." prefix.
  EXPECT_EQ(steps[0], (InsightsNarrativeStep{hexID(1), "planner", InsightsMethodKind::agent, 0}));
  EXPECT_EQ(steps[1].label, "agent");
  // A span's own name is used as it is, with its outer spaces.
  EXPECT_EQ(steps[2].label, " infer ");
  EXPECT_EQ(steps[2].kind, InsightsMethodKind::chat);
  EXPECT_DOUBLE_EQ(steps[2].relativeTimeMs, 1500);
  // A chat step is labelled with its model, whereas the embedding step below keeps its span name
  // although it has a model too.
  EXPECT_EQ(steps[3].label, "llama3");
  EXPECT_EQ(steps[4].label, "embed me");
  EXPECT_EQ(steps[4].kind, InsightsMethodKind::embed);
  EXPECT_EQ(steps[5].kind, InsightsMethodKind::span);
  EXPECT_EQ(steps[6].label, "tool");
  EXPECT_EQ(steps[6].kind, InsightsMethodKind::tool);
  EXPECT_EQ(steps[7].kind, InsightsMethodKind::safe);
  // Only the time differs here, so equality must take it into account.
  EXPECT_NE(steps[0], (InsightsNarrativeStep{hexID(1), "planner", InsightsMethodKind::agent, 1}));
}

TEST(InsightsEnums, RawValues) {
  for (auto f : kAllInsightsQuickFilters) EXPECT_EQ(insightsQuickFilterFromRawValue(rawValue(f)), f);
  EXPECT_EQ(rawValue(InsightsQuickFilter::highOutputTokens), "highOutputTokens");
  // Lookups are exact, and a difference in case gives no value.
  EXPECT_FALSE(insightsQuickFilterFromRawValue("LinkedOnly"));
  for (auto k : kInsightsMethodKindPrecedence) EXPECT_EQ(insightsMethodKindFromRawValue(rawValue(k)), k);
  EXPECT_FALSE(insightsMethodKindFromRawValue("Tool"));
  // The underscore only avoids the C++ keyword and must not reach the raw string.
  EXPECT_EQ(rawValue(InsightsToolCallKind::explicit_), "explicit");
  EXPECT_EQ(insightsToolCallSourceFromRawValue("error"), InsightsToolCallSource::error);
  EXPECT_FALSE(insightsToolCallConfidenceFromRawValue("HIGH"));
}

}  // namespace
}  // namespace skorvel
