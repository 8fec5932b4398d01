/*
 * Checks how a list of spans is folded into per-agent, per-tool, per-model and per-route summaries
 * with overall call totals. Entries are grouped by a normalised name, the group keeps the spelling
 * it met first, and later spans only add counts or fill in details still missing. Input order
 * therefore matters for labels and identifiers, while the order of the tool groups comes from
 * counts and names.
 */
#include <gtest/gtest.h>

#include "Skorvel/Services/TraceTelemetryFocus.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using F = TraceTelemetryFocus;

F build(const std::vector<TelemetrySpan>& spans) { return F::build(spans); }

TEST(TraceTelemetryFocus, EmptyListGivesEmpty) {
  const F f = build({});
  EXPECT_EQ(f, F::empty());
  EXPECT_TRUE(f.agents.empty());
  EXPECT_TRUE(f.captureModes.empty());
  EXPECT_EQ(f.totalAgentCalls + f.totalToolCalls + f.totalModelCalls, 0);
}

TEST(TraceTelemetryFocus, AgentsGroupByTrimmedLowerCasedName) {
  // The first two names both normalise to "planner" and share a group. The third span has no agent
  // attribute, but its generic name makes it an agent called "agent"; the fourth adds nothing, so
  // the total is 2 + 1 = 3.
  const F f = build({makeSpan(1, "a", attrs({{"gen_ai.agent.name", str("planner")}})),
                     makeSpan(2, "b", attrs({{"gen_ai.agent.name", str("Planner ")}})),
                     makeSpan(3, "gen_ai.agent"), makeSpan(4, "plain")});
  ASSERT_EQ(f.agents.size(), 2u);
  EXPECT_EQ(f.agents[0].id, "planner");
  EXPECT_EQ(f.agents[0].name, "planner");
  EXPECT_EQ(f.agents[0].spanCount, 2);
  EXPECT_EQ(f.agents[1].name, "agent");
  EXPECT_EQ(f.totalAgentCalls, 3);
}

TEST(TraceTelemetryFocus, FirstAgentIdentifierSticks) {
  // The group starts without an identifier, takes id-3 from the third span, and then ignores the
  // id-4 that the fourth offers under another key.
  const F f = build({makeSpan(1, "a", attrs({{"gen_ai.agent.name", str("x")}})),
                     makeSpan(2, "b", attrs({{"gen_ai.agent.name", str("x")}})),
                     makeSpan(3, "c", attrs({{"gen_ai.agent.name", str("x")}, {"gen_ai.agent.id", str("id-3")}})),
                     makeSpan(4, "d", attrs({{"gen_ai.agent.name", str("x")}, {"agent.id", str("id-4")}}))});
  ASSERT_EQ(f.agents.size(), 1u);
  EXPECT_EQ(f.agents[0].agentID, "id-3");
}

TEST(TraceTelemetryFocus, ToolErrorsAndTypes) {
  auto tool = [](std::uint64_t id) {
    return makeSpan(id, "s", attrs({{"gen_ai.tool.name", str("search")}, {"gen_ai.tool.type", str("function")}}));
  };
  auto ok = tool(2);
  ok.status = zolva::tracekit::TelemetryStatus::ok();
  // The spans carry an error, an ok and an untouched status; just the first raises errorCount,
  // while all three count as spans.
  const F f = build({withError(tool(1)), ok, tool(3)});
  ASSERT_EQ(f.tools.size(), 1u);
  EXPECT_EQ(f.tools[0].spanCount, 3);
  EXPECT_EQ(f.tools[0].errorCount, 1);
  EXPECT_EQ(f.tools[0].type, "function");
}

TEST(TraceTelemetryFocus, ModelTokensIgnoreNegativeAndMissing) {
  // The -5 is skipped rather than added, so input stays 100 instead of 95, yet its span still
  // counts as a model call.
  const F f = build({makeSpan(1, "a", attrs({{"gen_ai.request.model", str("m")}, {"gen_ai.usage.input_tokens", integer(100)}})),
                     makeSpan(2, "b", attrs({{"gen_ai.request.model", str("m")}, {"gen_ai.usage.input_tokens", integer(-5)},
                                             {"gen_ai.usage.output_tokens", integer(20)}}))});
  ASSERT_EQ(f.models.size(), 1u);
  EXPECT_EQ(f.models[0].inputTokens, 100);
  EXPECT_EQ(f.models[0].outputTokens, 20);
  EXPECT_EQ(f.totalModelCalls, 2);
}

TEST(TraceTelemetryFocus, OrderByCountThenName) {
  auto tool = [](std::uint64_t id, const char* name) {
    return makeSpan(id, "s", attrs({{"gen_ai.tool.name", str(name)}}));
  };
  // Alpha and beta tie at two spans each, and beta comes first in the input, so the name decides
  // and not the order of arrival.
  const F f = build({tool(1, "beta"), tool(2, "beta"), tool(3, "Alpha"), tool(4, "Alpha"), tool(5, "gamma"),
                     tool(6, "gamma"), tool(7, "gamma")});
  ASSERT_EQ(f.tools.size(), 3u);
  EXPECT_EQ(f.tools[0].name, "gamma");
  EXPECT_EQ(f.tools[1].name, "Alpha");
  EXPECT_EQ(f.tools[2].name, "beta");
}

TEST(TraceTelemetryFocus, RoutesAndSupportedLists) {
  // The supported text splits into gpu, ane and gpu, and each mention is counted. That gives gpu a
  // spanCount of 2 from a single span, so the field is not a count of distinct spans for these
  // lists.
  const F f = build({makeSpan(1, "a", attrs({{"zolva.exec.route.supported", str("gpu, ane; gpu")},
                                             {"zolva.exec.route.observed", str("ANE")},
                                             {"zolva.exec.route.capture_mode", str("probe")}})),
                     makeSpan(2, "b", attrs({{"zolva.exec.route.observed", str(" ane")}}))});
  ASSERT_EQ(f.supportedRoutes.size(), 2u);
  EXPECT_EQ(f.supportedRoutes[0].id, "gpu");
  EXPECT_EQ(f.supportedRoutes[0].spanCount, 2);
  ASSERT_EQ(f.observedRoutes.size(), 1u);
  // "ANE" and " ane" fold into one route, whose label is the trimmed first spelling.
  EXPECT_EQ(f.observedRoutes[0].label, "ANE");
  EXPECT_EQ(f.observedRoutes[0].spanCount, 2);
  ASSERT_EQ(f.captureModes.size(), 1u);
  // Supported or observed routes do not stand in for a requested one.
  EXPECT_TRUE(f.requestedRoutes.empty());
}

}  // namespace
}  // namespace skorvel
