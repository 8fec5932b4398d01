#include <gtest/gtest.h>

#include "Skorvel/Models/Dashboard/ExecutionFlow/ExecutionFlowModel.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;

std::string ids(const AgentGroup& g) {
  std::string out = std::to_string(g.rootSpan->spanId.id) + ":";
  for (auto* c : g.children) out += " " + std::to_string(c->spanId.id);
  return out;
}

TEST(ExecutionFlowModel, GroupsRootsWithTheirDirectChildren) {
  // A(0){c2(3), c1(1){g}}, B(5), orphan with a missing parent, tied siblings 6 and 7.
  auto t = trace({span({.id = 1, .start = 0, .end = 9}), span({.id = 3, .start = 3, .end = 4, .parent = 1}),
                  span({.id = 2, .start = 1, .end = 2, .parent = 1}), span({.id = 9, .start = 1.5, .end = 1.6, .parent = 2}),
                  span({.id = 5, .start = 5, .end = 5}), span({.id = 8, .start = 2, .end = 3, .parent = 99}),
                  span({.id = 7, .start = 6, .end = 7, .parent = 1}), span({.id = 6, .start = 6, .end = 7, .parent = 1})});
  auto groups = ExecutionFlowModel::agentGroups(t);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(ids(groups[0]), "1: 2 3 7 6");
  EXPECT_EQ(ids(groups[1]), "5:");

  // Every span has a parent: one group headed by the earliest.
  auto parts = trace({span({.id = 4, .start = 3, .parent = 90}), span({.id = 3, .start = 1, .parent = 91}),
                      span({.id = 2, .start = 2, .parent = 3})});
  auto fragment = ExecutionFlowModel::agentGroups(parts);
  ASSERT_EQ(fragment.size(), 1u);
  EXPECT_EQ(ids(fragment[0]), "3: 2 4");
  EXPECT_EQ(ExecutionFlowModel::kindTitle(FlowNodeKind::generic()), "span");
}

TEST(ExecutionFlowModel, MetricsLines) {
  const TelemetryAttributes llm{{"gen_ai.operation.name", text("chat")}, {"gen_ai.request.model", text("m")}};
  auto with = [&](TelemetryAttributes extra) {
    TelemetryAttributes a = llm;
    for (auto& [k, v] : extra) a.emplace(k, v);
    return span({.attributes = a});
  };
  struct Case {
    TelemetrySpan span;
    std::optional<std::string> line;
  };
  const Case cases[] = {
      {with({{"gen_ai.usage.input_tokens", integer(120)},
             {"gen_ai.usage.output_tokens", integer(48)},
             {"zolva.stream.tokens_per_second", number(42.46)},
             {"zolva.latency.ttft_ms", number(180.4)}}),
       "120\u219248 tok \u00B7 42.5 t/s \u00B7 TTFT 180ms"},
      {with({}), std::nullopt},
      {with({{"gen_ai.usage.output_tokens", integer(5)}}), "0\u21925 tok"},
      {with({{"zolva.stream.tokens_per_second", text("12.5")}}), "12.5 t/s"},
      {with({{"zolva.stream.tokens_per_second", number(-3)}, {"zolva.tokens.per_second", number(7)}}), "7.0 t/s"},
      {with({{"zolva.latency.ttft_ms", number(0.4)}}), "TTFT 0ms"},
      {span({.attributes = {{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.type", text("function")}}}), "function"},
      {span({.attributes = {{"gen_ai.operation.name", text("execute_tool")}}}), std::nullopt},
      {span({.name = "plain"}), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ExecutionFlowModel::metricsLine(c.span), c.line) << c.span.name;
}

TEST(InlineStepDetailModel, OverviewCellsByKind) {
  auto labels = [](const TelemetrySpan& s) {
    std::vector<std::string> out;
    for (const auto& c : InlineStepDetailModel::overviewCells(s)) out.push_back(c.label);
    return out;
  };
  auto llm = span({.attributes = {{"gen_ai.operation.name", text("chat")},
                                  {"gen_ai.request.model", text("m")},
                                  {"zolva.exec.route.observed", text("  ")},
                                  {"zolva.exec.route.estimated_primary", text("ane")}}});
  EXPECT_EQ(labels(llm), (std::vector<std::string>{"STATUS", "DURATION", "MODEL", "INPUT TOKENS", "OUTPUT TOKENS", "ROUTE", "KIND",
                                                   "STARTED"}));
  EXPECT_EQ(InlineStepDetailModel::overviewCells(llm)[5].value, "ane");
  auto tool = span({.attributes = {{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("search")}}});
  EXPECT_EQ(labels(tool), (std::vector<std::string>{"STATUS", "DURATION", "KIND", "STARTED"}));
  auto other = span({.attributes = {{"tool.name", text("  search ")}}});
  auto cells = InlineStepDetailModel::overviewCells(other);
  EXPECT_EQ(cells[2].label, "TOOL");
  EXPECT_EQ(cells[2].value, "search");
  EXPECT_EQ(cells[0].value, "Completed");
  EXPECT_EQ(InlineStepDetailModel::inputPreview(span({.attributes = {{"gen_ai.prompt", text(std::string(500, 'p'))}}})),
            std::string(120, 'p'));
  EXPECT_FALSE(InlineStepDetailModel::inputPreview(span({.attributes = {{"gen_ai.prompt", text("   ")}}})));
}

// The DURATION cell reads a step's length in the shared duration form, as the span tree does.
TEST(InlineStepDetailModel, DurationCellReadsSpanLengthsAsEverySurface) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{0.328, "328ms"}, {1.08, "1s"},     {1.52, "2s"},    {59.999, "1m"},
                        {125.9, "2m 6s"}, {3725, "1h 2m"}, {22 * 3600 + 60 + 19, "22h 1m"}, {-0.25, "0ms"}};
  for (const auto& c : cases) {
    const auto cells = InlineStepDetailModel::overviewCells(span({.start = 100, .end = 100 + c.seconds}));
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(cells[1].label, "DURATION");
    EXPECT_EQ(cells[1].value, c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace skorvel
