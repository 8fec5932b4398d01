// Rows of the span tree: tree guides, the span row adapter and the row records.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Skorvel/Pages/TraceViewer/Model/TraceTitleTail.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSample.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetail.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "tests/Skorvel/TraceViewer/TraceViewerTestSupport.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using TraceViewerSample::Span;
using G = TraceViewerSample::TreeGuide;

// Sets nothing but the depth, which is all the guide computations are given to tell rows apart.
std::vector<Span> rowsOf(const std::vector<std::int64_t>& depths) {
  std::vector<Span> rows;
  for (auto d : depths) rows.push_back(Span{.depth = d});
  return rows;
}

// One expected list per row, with as many entries as the row is deep.
struct GuideCase {
  const char* name;
  std::vector<std::int64_t> depths;
  std::vector<std::vector<G>> expected;
};

// Column k of a row stands for depth k + 1. In "gap" the row at depth 3 gets a line in column 0,
// because a row at depth 1 still follows, an empty column 1, because no row at depth 2 does, and a
// corner in its own last column. Two rows at depth 1 give a junction and then a corner.
TEST(TreeGuides, CasesByBothAlgorithms) {
  const G e = G::empty, l = G::line, t = G::tJunction, c = G::corner;
  const GuideCase cases[] = {
      {"empty", {}, {}},
      {"sample tree",
       {0, 1, 2, 3, 3, 3, 3, 3, 3, 2},
       {{}, {c}, {e, t}, {e, l, t}, {e, l, t}, {e, l, t}, {e, l, t}, {e, l, t}, {e, l, c}, {e, c}}},
      {"gap", {0, 3, 1}, {{}, {l, e, c}, {c}}},
      {"no root shown", {1, 1}, {{t}, {c}}},
      {"last row", {0, 4}, {{}, {e, e, e, c}}},
  };
  for (const auto& k : cases) {
    // The forward scan and the table are both held to the handwritten lists, so the random tests
    // below compare two algorithms that are anchored to known answers.
    EXPECT_EQ(TraceViewerSample::computeGuides(rowsOf(k.depths)), k.expected) << k.name;
    EXPECT_EQ(TraceViewerGuideTable::make(rowsOf(k.depths)).lists(), k.expected) << k.name;
  }
}

TEST(TreeGuides, TableAgreesWithTheForwardScanOnRandomDepths) {
  std::mt19937 rng(20);
  for (int run = 0; run < 10000; ++run) {
    // Between 0 and 19 rows, so the empty tree is drawn too.
    const int n = int(rng() % 20);
    std::vector<std::int64_t> depths;
    std::int64_t d = 0;
    for (int i = 0; i < n; ++i) {
      // Mostly tree-like steps, with gaps and jumps back up to 100 deep.
      switch (rng() % 6) {
        case 0: d = std::int64_t(rng() % 101); break;
        case 1: d += 1 + std::int64_t(rng() % 4); break;
        case 2: d = std::max<std::int64_t>(0, d - std::int64_t(rng() % 5)); break;
        // Three of the six draws land here and move the depth by -1, 0 or +1, which keeps siblings
        // and short runs frequent.
        default: d += std::int64_t(rng() % 3) - 1;
      }
      // The default step can reach -1 and the forward steps can pass 100. The cap matters because
      // full lists are compared below, so these depths must fit in the columns the table keeps.
      d = std::clamp<std::int64_t>(d, 0, 100);
      depths.push_back(d);
    }
    auto rows = rowsOf(depths);
    ASSERT_EQ(TraceViewerGuideTable::make(rows).lists(), TraceViewerSample::computeGuides(rows)) << "run " << run;
  }
}

// Rows deeper than the kept columns: each row holds the forward scan's leading columns.
TEST(TreeGuides, TableKeepsTheLeadingColumnsOfRandomDeepRows) {
  std::mt19937 rng(21);
  const auto kept = std::int64_t(TraceViewerGuideTable::maxColumns);
  for (int run = 0; run < 2000; ++run) {
    const int n = int(rng() % 30);
    std::vector<std::int64_t> depths;
    // Starts just under the column limit, so that small steps cross it in both directions.
    std::int64_t d = kept - 4;
    for (int i = 0; i < n; ++i) {
      switch (rng() % 5) {
        // Jumps anywhere from 0 to 259, which mixes shallow rows among the deep ones.
        case 0: d = std::int64_t(rng() % 260); break;
        // Lands from two below the limit to two above it, where an off-by-one in the cut would
        // show.
        case 1: d = kept - 2 + std::int64_t(rng() % 5); break;
        default: d = std::max<std::int64_t>(0, d + std::int64_t(rng() % 5) - 2);
      }
      depths.push_back(d);
    }
    // Built from the bare depths here, while the forward scan needs rows made from them.
    const auto table = TraceViewerGuideTable::make(depths);
    const auto naive = TraceViewerSample::computeGuides(rowsOf(depths));
    ASSERT_EQ(table.size(), naive.size());
    for (size_t i = 0; i < naive.size(); ++i) {
      const auto g = table.guides(i);
      // A row within the limit keeps all its columns, and a deeper one is cut to maxColumns.
      const size_t shown = std::min(naive[i].size(), TraceViewerGuideTable::maxColumns);
      // Must come before the comparison below and must stop the test: std::equal is bounded by g
      // alone and would read past the end of naive[i] if g were longer.
      ASSERT_EQ(g.size(), shown) << "run " << run << " row " << i;
      ASSERT_TRUE(std::equal(g.begin(), g.end(), naive[i].begin())) << "run " << run << " row " << i;
    }
  }
}

// A single chain where each row is one deeper than the last, so row i has depth i and i guide
// columns before any cut.
TEST(TreeGuides, DeepChainsKeepTheirLeadingColumns) {
  std::vector<std::int64_t> depths(300);
  for (size_t i = 0; i < depths.size(); ++i) depths[i] = std::int64_t(i);
  auto table = TraceViewerGuideTable::make(depths);
  ASSERT_EQ(table.size(), 300u);
  EXPECT_EQ(table.guides(5).size(), 5u);
  EXPECT_EQ(table.guides(299).size(), TraceViewerGuideTable::maxColumns);
  // An index one past the last row gives an empty list.
  EXPECT_TRUE(table.guides(300).empty());
  auto naive = TraceViewerSample::computeGuides(rowsOf(depths));
  auto g = table.guides(200);
  // Compares as many columns as the table kept for this row, which may be fewer than the 200 of
  // the full scan.
  EXPECT_TRUE(std::equal(g.begin(), g.end(), naive[200].begin()));
}

// Icon and type follow separate rules and may disagree: "agent.tool_call" has the tool icon but
// the type agent. Where both a parser and a tool word occur, as in "ToolsParser", the parser wins
// in both.
TEST(SpanAdapter, IconsAndTypesByName) {
  struct Case {
    const char* name;
    std::optional<std::string> icon;
    const char* type;
  };
  const Case cases[] = {
      {"tool.call", "wrench.and.screwdriver", "tool"},
      {"ChatAnthropic", "sparkles", "llm"},
      {"call openai", "sparkles", "client"},
      {"agent.executor", "person.crop.circle", "agent"},
      {"ToolsParser", "chevron.left.forwardslash.chevron.right", "parser"},
      {"response.parse", "chevron.left.forwardslash.chevron.right", "parser"},
      {"etl_chain", "link.circle", "chain"},
      {"vector.search", "magnifyingglass.circle", "client"},
      {"qualify_lead", std::nullopt, "client"},
      {"agent.tool_call", "wrench.and.screwdriver", "agent"},
  };
  for (const auto& c : cases) {
    auto span = makeSpan({.name = c.name});
    // The type falls back to the span's kind when no name rule applies, so "call openai",
    // "vector.search" and "qualify_lead" all read "client". "call openai" still gets its icon from
    // the name.
    span.kind = zolva::tracekit::TelemetrySpanKind::client;
    // Both functions are handed the name already lower-cased; "ChatAnthropic" and "ToolsParser"
    // depend on it.
    const std::string lower = traceviewer::lowered(c.name);
    EXPECT_EQ(TraceViewerSpanAdapter::icon(lower), c.icon) << c.name;
    EXPECT_EQ(TraceViewerSpanAdapter::typeLabel(span, lower), c.type) << c.name;
  }
  struct AttrCase {
    tkv::TelemetryAttributeValue value;
    const char* type;
  };
  // A span.type attribute beats the name, which would otherwise give "agent". It wins even as an
  // empty string, and numbers and booleans are shown as their text.
  for (const auto& c : {AttrCase{str(""), ""}, AttrCase{num(3), "3"}, AttrCase{tkv::TelemetryAttributeValue::makeBool(true), "true"}}) {
    auto span = makeSpan({.name = "agent", .attributes = {{"span.type", c.value}}});
    EXPECT_EQ(TraceViewerSpanAdapter::typeLabel(span, "agent"), c.type);
  }
}

// A dash means no readable count, which is kept apart from a count of 0. An unreadable total falls
// through to the next key, so "1,200" as text gives way to the 7 of ai.tokens. Of input and
// output, one readable side is enough. A sum below zero, 5 - 9, is no count, while a single total
// of -1234 is shown as it was reported.
TEST(SpanAdapter, TokenTexts) {
  using A = std::vector<std::pair<std::string, tkv::TelemetryAttributeValue>>;
  struct Case {
    const char* what;
    A attributes;
    const char* tokens;
  };
  const Case cases[] = {
      {"zero total", {{"gen_ai.usage.total_tokens", num(0)}}, "0"},
      {"text total", {{"gen_ai.usage.total_tokens", str("1200")}}, "1,200"},
      {"comma text unreadable", {{"gen_ai.usage.total_tokens", str("1,200")}, {"ai.tokens", num(7)}}, "7"},
      {"input plus output", {{"gen_ai.usage.input_tokens", num(30)}, {"gen_ai.usage.output_tokens", num(12)}}, "42"},
      {"none", {}, "\u2014"},
      // A reported 0 is a count, as a chat span of an exporter that counted nothing sends it.
      {"input and output 0", {{"gen_ai.usage.input_tokens", num(0)}, {"gen_ai.usage.output_tokens", num(0)}}, "0"},
      {"input 0 alone", {{"gen_ai.usage.input_tokens", num(0)}}, "0"},
      {"output 0 as text", {{"gen_ai.usage.output_tokens", str("0")}}, "0"},
      {"input 0, output unreadable", {{"gen_ai.usage.input_tokens", num(0)}, {"gen_ai.usage.output_tokens", str("n/a")}}, "0"},
      {"both unreadable", {{"gen_ai.usage.input_tokens", str("")}, {"gen_ai.usage.output_tokens", str("n/a")}}, "\u2014"},
      {"negative sum", {{"gen_ai.usage.input_tokens", num(5)}, {"gen_ai.usage.output_tokens", num(-9)}}, "\u2014"},
      {"double truncates", {{"ai.tokens", dbl(41.9)}}, "41"},
      {"millions", {{"ai.tokens", num(1234567)}}, "1,234,567"},
      {"negative total", {{"tokens.total", num(-1234)}}, "-1,234"},
      {"not finite", {{"ai.tokens", dbl(std::numeric_limits<double>::infinity())}}, "\u2014"},
      {"spaces", {{"ai.tokens", str(" 12")}}, "\u2014"},
      {"overflow", {{"ai.tokens", str("99999999999999999999")}}, "\u2014"},
  };
  for (const auto& c : cases) {
    auto trace = makeTrace({{.id = 1, .attributes = c.attributes}});
    EXPECT_EQ(TraceViewerSpanAdapter::adapt(trace, "")[0].tokens, c.tokens) << c.what;
    // The trace's total of one span reads as its row: no count where the row shows none.
    EXPECT_EQ(TraceViewerSpanAdapter::totalTokens(trace), c.tokens) << c.what;
    // The combined call has to give the same rows and the same total as the two separate calls, so
    // either route can feed the view.
    const auto both = TraceViewerSpanAdapter::adaptWithTotal(trace, "");
    EXPECT_EQ(both.rows, TraceViewerSpanAdapter::adapt(trace, "")) << c.what;
    EXPECT_EQ(both.totalTokens, c.tokens) << c.what;
  }
}

// The keys a row reads are found among as many other attributes as a span carries, beside keys of
// their length and first letter, and past keys longer than any of them.
TEST(SpanAdapter, RowKeysAmongManyAttributes) {
  // The number of attributes beyond the three that the row reads. At 0 there are no decoys either.
  for (const std::size_t others : {0, 3, 30, 100, 400}) {
    SCOPED_TRACE(others);
    std::vector<std::pair<std::string, tkv::TelemetryAttributeValue>> attributes{
        {"gen_ai.usage.input_tokens", num(30)}, {"gen_ai.usage.output_tokens", num(12)}, {"span.type", str("tool")}};
    if (others > 0) {
      // Decoys that differ from a real key in their last letter. Matching by length and first
      // letter alone would take this 1000 or the type "wrong" instead of the expected 42 and
      // "tool".
      attributes.push_back({"gen_ai.usage.input_tokenz", num(1000)});
      attributes.push_back({"span.typo", str("wrong")});
      // At 75 characters this key is longer than the ones the row reads.
      attributes.push_back({std::string(70, 'a') + ".kind", str("long")});
    }
    // Starts at 3 because the three decoys above already count towards others.
    for (std::size_t i = 3; i < others; ++i) attributes.push_back({"app.detail." + std::to_string(i), num(std::int64_t(i))});
    auto trace = makeTrace({{.id = 1, .attributes = attributes}});
    const auto rows = TraceViewerSpanAdapter::adapt(trace, "");
    EXPECT_EQ(rows[0].tokens, "42");
    EXPECT_EQ(rows[0].type, "tool");
    EXPECT_EQ(TraceViewerSpanAdapter::totalTokens(trace), "42");
  }
}

// A span's row reads its length in the shared duration form; the agent graph's steps keep their
// own form with two decimals from one second on.
TEST(SpanAdapter, DurationsReadInTheSharedForm) {
  struct Case {
    double seconds;
    const char* row;
    const char* step;
  };
  // Below one second both forms show milliseconds, so 0.9996 rounds to 1000ms instead of turning
  // into seconds. Above it they part: 75.5 is rounded to 1m 16s in the row but cut to 1m 15s in
  // the step. For 3725 the row drops the seconds, while the step has no hours and counts 62
  // minutes.
  const Case cases[] = {{0.328, "328ms", "328ms"},   {0.9996, "1000ms", "1000ms"}, {1, "1s", "1.00s"},
                        {1.08, "1s", "1.08s"},       {1.52, "2s", "1.52s"},       {59.999, "1m", "60.00s"},
                        {75.5, "1m 16s", "1m 15s"},  {3725, "1h 2m", "62m 5s"},   {-0.002, "0ms", "-2ms"}};
  for (const auto& c : cases) {
    // The span starts away from zero, so the row has to take the difference of the two times and
    // not just the end.
    auto trace = makeTrace({{.id = 1, .start = 0.25, .end = 0.25 + c.seconds}});
    // An end before the start is OTLP's "no end yet": that row reads its run instead.
    if (c.seconds >= 0) {
      EXPECT_EQ(TraceViewerSpanAdapter::adapt(trace, "")[0].duration, c.row) << c.seconds;
    }
    EXPECT_EQ(TraceFormatter::duration(c.seconds), c.row) << c.seconds;
    EXPECT_EQ(TraceFormatter::spanDuration(c.seconds), c.step) << c.seconds;
  }
}

// Rows list each span under its parent: roots in start order, each followed by its children's
// subtrees in start order, even where a later sibling or another root starts in between.
TEST(SpanAdapter, RowsFollowTheTreeInStartOrderWithDepthsAndBars) {
  // The trace runs from 0 to 20, because the orphan ends after the root does. That length of 20 is
  // what the bar fractions below are measured against.
  auto trace = makeTrace({{.id = 1, .name = "root", .start = 0, .end = 10},
                          {.id = 2, .parent = 1, .name = "late child", .start = 6, .end = 8},
                          {.id = 3, .parent = 1, .name = "early child", .start = 1, .end = 1},
                          {.id = 4, .parent = 99, .name = "orphan", .start = 2, .end = 20, .error = true},
                          {.id = 5, .parent = 4, .name = "orphan child", .start = 3, .end = 4}});
  // The selection is given as the span's id in 16 hex digits, here that of span 3.
  auto rows = TraceViewerSpanAdapter::adapt(trace, "0000000000000003");
  ASSERT_EQ(rows.size(), 5u);
  std::vector<std::string> names;
  std::vector<std::int64_t> depths, indices;
  for (const auto& r : rows) {
    names.push_back(r.name.str());
    depths.push_back(r.depth);
    indices.push_back(r.index);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"root", "early child", "late child", "orphan", "orphan child"}));
  // Parent 99 is not in the trace, so the orphan is a root at depth 0 and its child is at depth 1.
  EXPECT_EQ(depths, (std::vector<std::int64_t>{0, 1, 1, 0, 1}));
  // Indices count the rows as shown, from 1, and not the spans' ids: span 3 is row 2.
  EXPECT_EQ(indices, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(rows[1].isSelected);
  // This span has no length at all; the smallest bar is 0.001 of the trace, so that it does not
  // vanish.
  EXPECT_DOUBLE_EQ(rows[1].widthFraction, 0.001);
  EXPECT_EQ(rows[2].duration, "2s");
  EXPECT_EQ(rows[3].status, TraceViewerSample::SpanStatus::error);
  EXPECT_TRUE(rows[3].hasError);
  // It starts at 2 of 20 and lasts 18 of 20, hence 0.1 and 0.9.
  EXPECT_DOUBLE_EQ(rows[3].startFraction, 0.1);
  EXPECT_DOUBLE_EQ(rows[3].widthFraction, 0.9);
  // One leading zero short: ids are compared as full text and not as numbers, so nothing is
  // selected.
  EXPECT_FALSE(TraceViewerSpanAdapter::adapt(trace, "000000000000003")[1].isSelected);
}

// Sorting by start time alone would put a child before its parent or let a later sibling cut into
// a subtree. In the cycle case "two" is a child of "one" by its parent id, yet it gets a row as a
// root of its own, after "below one".
TEST(SpanAdapter, AChildStartingWithItsParentComesAfterIt) {
  struct Case {
    const char* name;
    std::vector<SpanSpec> spans;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      // Start order puts the shorter child first (ties by end time).
      {"same start", {{.id = 1, .name = "agent", .start = 0, .end = 10}, {.id = 2, .parent = 1, .name = "chat", .start = 0, .end = 5},
                      {.id = 3, .parent = 2, .name = "tool", .start = 1, .end = 2}, {.id = 4, .parent = 1, .name = "reply", .start = 6, .end = 9}},
       {"agent", "chat", "tool", "reply"}},
      // Two parallel calls: the first one's child starts after the second call.
      {"parallel siblings", {{.id = 1, .name = "agent", .start = 0, .end = 10}, {.id = 2, .parent = 1, .name = "call a", .start = 1, .end = 8},
                             {.id = 3, .parent = 1, .name = "call b", .start = 2, .end = 4}, {.id = 4, .parent = 2, .name = "inside a", .start = 5, .end = 6}},
       {"agent", "call a", "inside a", "call b"}},
      // A parent cycle's members are roots; what hangs below one follows it.
      {"cycle", {{.id = 1, .parent = 3, .name = "one", .start = 0}, {.id = 2, .parent = 1, .name = "two", .start = 1},
                 {.id = 3, .parent = 2, .name = "three", .start = 2}, {.id = 4, .parent = 1, .name = "below one", .start = 3}},
       {"one", "below one", "two", "three"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const auto& r : TraceViewerSpanAdapter::adapt(makeTrace(c.spans), "")) names.push_back(r.name.str());
    EXPECT_EQ(names, c.rows) << c.name;
  }
}

TEST(SpanAdapter, ZeroLengthTraceAndParentCycles) {
  auto single = makeTrace({{.id = 1, .start = 5, .end = 5}});
  // Taken by value, since the vector it comes from is gone at the end of this statement.
  auto row = TraceViewerSpanAdapter::adapt(single, "")[0];
  EXPECT_EQ(row.depth, 0);
  EXPECT_EQ(row.index, 1);
  // The trace's length is 0, so a plain division by it would give no usable fraction; the bar
  // starts at 0 with the smallest width.
  EXPECT_DOUBLE_EQ(row.startFraction, 0);
  EXPECT_DOUBLE_EQ(row.widthFraction, 0.001);

  // 1 -> 2 -> 3 -> 1 is a loop; 4 hangs below 3.
  auto loop = makeTrace({{.id = 1, .parent = 3, .start = 0}, {.id = 2, .parent = 1, .start = 1},
                         {.id = 3, .parent = 2, .start = 2}, {.id = 4, .parent = 3, .start = 3}});
  // Following parents upwards from inside the loop would never end. The loop's three members count
  // as roots at depth 0, and span 4 is one below its parent.
  auto depths = TraceViewerSpanAdapter::computeDepths(loop);
  EXPECT_EQ(depths, (std::vector<std::int64_t>{0, 0, 0, 1}));
}

TEST(SpanAdapter, FindSpanAndTotals) {
  // 1000 from the first span and 200 + 34 from the second make 1,234. The third adds up to -4,
  // which is no count, and so takes nothing off the total.
  auto trace = makeTrace({{.id = 0xab, .attributes = {{"ai.tokens", num(1000)}}},
                          {.id = 2, .start = 1, .attributes = {{"gen_ai.usage.input_tokens", num(200)}, {"gen_ai.usage.output_tokens", num(34)}}},
                          {.id = 3, .start = 2, .attributes = {{"gen_ai.usage.input_tokens", num(5)}, {"gen_ai.usage.output_tokens", num(-9)}}}});
  ASSERT_NE(TraceViewerSpanAdapter::findSpan(trace, "00000000000000ab"), nullptr);
  EXPECT_EQ(TraceViewerSpanAdapter::findSpan(trace, "00000000000000ab")->spanId.id, 0xabu);
  // Ids are looked up in lower-case hex, so the same id in capitals finds nothing. Unknown and
  // empty ids give a null pointer, which callers have to check.
  EXPECT_EQ(TraceViewerSpanAdapter::findSpan(trace, "00000000000000AB"), nullptr);
  EXPECT_EQ(TraceViewerSpanAdapter::findSpan(trace, "00000000000000ff"), nullptr);
  EXPECT_EQ(TraceViewerSpanAdapter::findSpan(trace, ""), nullptr);
  EXPECT_EQ(TraceViewerSpanAdapter::totalTokens(trace), "1,234");
  EXPECT_EQ(TraceViewerSpanAdapter::adaptWithTotal(trace, "").totalTokens, "1,234");
  // No span reports anything, so the total is a dash and not 0.
  EXPECT_EQ(TraceViewerSpanAdapter::totalTokens(makeTrace({{.id = 1}})), "\u2014");
  // One span reporting 0 beside one reporting nothing: the trace reports 0.
  auto zero = makeTrace({{.id = 1},
                         {.id = 2, .start = 1, .attributes = {{"gen_ai.usage.input_tokens", num(0)}, {"gen_ai.usage.output_tokens", num(0)}}}});
  EXPECT_EQ(TraceViewerSpanAdapter::totalTokens(zero), "0");
  const auto rows = TraceViewerSpanAdapter::adapt(zero, "");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].tokens, "\u2014");
  EXPECT_EQ(rows[1].tokens, "0");
}

// A trace's total counts a span's tokens only where none below it has a count of its own: an
// agent that reports its whole run beside its calls' counts is not added again, an agent whose
// calls report nothing keeps its figure, calls below an agent without one are summed.
TEST(SpanAdapter, TotalsCountEachRunsTokensOnce) {
  using A = std::vector<std::pair<std::string, tkv::TelemetryAttributeValue>>;
  // Builds the input and output pair of one span; an empty A in its place means that the span
  // reports nothing.
  auto usage = [](std::int64_t in, std::int64_t out) {
    return A{{"gen_ai.usage.input_tokens", num(in)}, {"gen_ai.usage.output_tokens", num(out)}};
  };
  // The agent run of OpenTelemetry's GenAI conventions: the agent, three chat calls, two tools.
  auto run = [&](A agent, A chat1, A chat2, A chat3) {
    // The two tool spans carry no counts in any case, so a total must pass over them without
    // treating them as 0. The figures are chosen so that the agent's 580 + 155 equals the sum of
    // its three calls, 150 + 245 + 340, which is 735. Adding both levels would show as 1,470.
    return std::vector<SpanSpec>{{.id = 1, .name = "invoke_agent planner", .start = 0, .end = 14, .attributes = agent},
                                 {.id = 2, .parent = 1, .name = "chat gpt-4o", .start = 1, .end = 3, .attributes = chat1},
                                 {.id = 3, .parent = 1, .name = "execute_tool search", .start = 3, .end = 4},
                                 {.id = 4, .parent = 1, .name = "chat gpt-4o", .start = 4, .end = 7, .attributes = chat2},
                                 {.id = 5, .parent = 1, .name = "execute_tool fetch", .start = 7, .end = 8},
                                 {.id = 6, .parent = 1, .name = "chat gpt-4o", .start = 8, .end = 13, .attributes = chat3}};
  };
  struct Case {
    const char* what;
    std::vector<SpanSpec> spans;
    const char* total;
  };
  // In "mixed, two levels" the researcher has no counted call below it and gives its own 400, and
  // the writer's two calls give 120 and 230, together 750. The root's 2000 and the writer's 1000
  // are left out. With two roots, the call's 0 replaces agent a's 42, so the 10 of agent b is all
  // that remains. The cycle's members both count, 10 + 2.
  const Case cases[] = {
      {"agent and calls all report", run(usage(580, 155), usage(120, 30), usage(200, 45), usage(260, 80)), "735"},
      {"only the agent reports", run(usage(580, 155), {}, {}, {}), "735"},
      {"only the calls report", run({}, usage(120, 30), usage(200, 45), usage(260, 80)), "735"},
      {"the agent's total key over one call's count", run({{"gen_ai.usage.total_tokens", num(900)}}, {}, usage(200, 45), {}), "245"},
      // A sub-agent without counted calls keeps its figure beside its sibling's calls; the root's
      // own figure covers both and is not added.
      {"mixed, two levels",
       {{.id = 1, .name = "invoke_agent root", .end = 20, .attributes = usage(1000, 1000)},
        {.id = 2, .parent = 1, .name = "invoke_agent researcher", .start = 1, .end = 9, .attributes = usage(300, 100)},
        {.id = 3, .parent = 2, .name = "execute_tool search", .start = 2, .end = 3},
        {.id = 4, .parent = 1, .name = "invoke_agent writer", .start = 10, .end = 19, .attributes = usage(500, 500)},
        {.id = 5, .parent = 4, .name = "chat gpt-4o", .start = 11, .end = 13, .attributes = usage(100, 20)},
        {.id = 6, .parent = 4, .name = "chat gpt-4o", .start = 14, .end = 18, .attributes = usage(200, 30)}},
       "750"},
      // Two roots each keep their own counts; a reported 0 below an agent is its count.
      {"two roots, one with a call reporting 0",
       {{.id = 1, .name = "invoke_agent a", .end = 5, .attributes = usage(40, 2)},
        {.id = 2, .parent = 1, .name = "chat", .start = 1, .end = 2, .attributes = usage(0, 0)},
        {.id = 3, .name = "invoke_agent b", .start = 6, .end = 9, .attributes = usage(7, 3)}},
       "10"},
      // Parent cycles are roots, as their rows are.
      {"a parent cycle", {{.id = 1, .parent = 2, .attributes = usage(5, 5)}, {.id = 2, .parent = 1, .start = 1, .attributes = usage(1, 1)}}, "12"},
  };
  for (const auto& c : cases) {
    auto trace = makeTrace(c.spans);
    EXPECT_EQ(TraceViewerSpanAdapter::totalTokens(trace), c.total) << c.what;
    // The combined call must apply the same rule as the separate total.
    EXPECT_EQ(TraceViewerSpanAdapter::adaptWithTotal(trace, "").totalTokens, c.total) << c.what;
  }
}

TEST(Rows, EqualityCoversEveryFieldAndFreshIds) {
  Span a{.id = "x", .name = "n"};
  Span b = a;
  b.isSelected = true;
  EXPECT_NE(a, b);
  // Two objects built from the same texts still differ, because each one gets its own id when it
  // is made. Equality therefore cannot be used to look for a field or a tag by its content.
  EXPECT_NE(TraceViewerSample::DetailField("Type", "internal"), TraceViewerSample::DetailField("Type", "internal"));
  EXPECT_NE(TraceViewerSample::Tag("x"), TraceViewerSample::Tag("x"));
  // Category names match whole and with their capital; anything else gives nullopt.
  EXPECT_EQ(TraceViewerSample::eventCategory("Policy"), TraceViewerSample::EventCategory::policy);
  EXPECT_EQ(TraceViewerSample::eventCategory("policy"), std::nullopt);
  EXPECT_EQ(TraceViewerSample::eventCategory("Policies"), std::nullopt);
}

// Guards the links inside the sample set, which edits to one list can easily break: rows, details
// and events refer to each other by span id.
TEST(SampleData, TellsOneConsistentStory) {
  const auto& spans = TraceViewerSample::spans();
  ASSERT_EQ(spans.size(), 10u);
  EXPECT_EQ(TraceViewerSample::traces().size(), 8u);
  EXPECT_EQ(TraceViewerSample::detailIndex().size(), 10u);
  // An event whose span has no detail would point nowhere when it is opened.
  for (const auto& e : TraceViewerSample::events()) EXPECT_TRUE(TraceViewerSample::detailIndex().contains(e.spanId)) << e.id;
  // at() throws on a missing id, so a span without details fails the test here and does not read
  // an absent entry.
  const auto& d2 = TraceViewerSample::detailIndex().at(spans[1].id.str());
  const auto& d3 = TraceViewerSample::detailIndex().at(spans[2].id.str());
  EXPECT_EQ(d2.metadata[0].value, "1");
  EXPECT_EQ(d3.metadata[0].value, "2");
  EXPECT_EQ(TraceViewerSample::detailIndex().at(spans[7].id.str()).inference->inputTokens, "268");
  EXPECT_EQ(TraceViewerSample::detailIndex().at(spans[3].id.str()).inference->inputTokens, "942");
  const G e = G::empty, l = G::line, t = G::tJunction, c = G::corner;
  // Row 8 is the last of its siblings at depth 3 while row 9 follows at depth 2, hence the line in
  // the middle column. These are the guides that the "sample tree" case above lists for the same
  // row.
  EXPECT_EQ(TraceViewerGuideTable::make(spans).lists()[8], (std::vector<G>{e, l, c}));
  (void)t;
}

// Row texts: the inline id at, below and past its capacity, copies, moves and reassignment from
// its own text; the shared name by content, empty and shared.
TEST(RowTexts, InlineTextKeepsEveryLengthAndSurvivesCopiesAndMoves) {
  using traceviewer::InlineText;
  // The lengths sit on both sides of the inline capacity, at it and one past it, where the way the
  // text is stored has to change.
  const std::string cases[] = {"", "a", "00000000000000a1", std::string(InlineText::inlineCapacity, 'c'),
                               std::string(InlineText::inlineCapacity + 1, 'h'), std::string(300, 'x')};
  for (const std::string& text : cases) {
    InlineText t(text);
    EXPECT_EQ(t.view(), text);
    EXPECT_EQ(t.size(), text.size());
    EXPECT_EQ(t.empty(), text.empty());
    InlineText copy = t;
    EXPECT_EQ(copy, t);
    EXPECT_EQ(copy.str(), text);
    // From here on copy is moved from and is not read again.
    InlineText moved = std::move(copy);
    EXPECT_EQ(moved, text);
    // Starts with another text, so the assignment has to replace content and not just fill an
    // empty object.
    InlineText assigned("before");
    assigned = moved;
    EXPECT_EQ(assigned, text);
    // Each pair of the six lengths is tried, so the text grows and shrinks across the inline
    // capacity in both directions.
    for (const std::string& other : cases) {
      InlineText swapped(text);
      swapped = InlineText(other);
      EXPECT_EQ(swapped.view(), other) << text.size() << " then " << other.size();
      // The source view points into the object being assigned. The new text has to be taken out
      // before the old storage is overwritten or released. For the 16-character id this leaves its
      // second half, "000000a1".
      swapped = std::string_view(swapped.view()).substr(swapped.size() / 2);  // its own text
      EXPECT_EQ(swapped.view(), std::string_view(other).substr(other.size() / 2));
    }
  }
  EXPECT_NE(InlineText("a"), InlineText("b"));
  EXPECT_EQ(InlineText("0123"), "0123");
}

// a and b are built apart from each other and still compare equal, so equality goes by characters
// and not by address.
TEST(RowTexts, SharedTextComparesByContent) {
  using traceviewer::SharedText;
  const SharedText a("tool.call.search"), b(std::string("tool.call.search")), c("agent.step"), none;
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.str(), "tool.call.search");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none, "");
  // A text made from "" and a default one count as the same, so callers need not tell the two
  // apart.
  EXPECT_EQ(SharedText(""), none);
  const SharedText copy = a;
  EXPECT_EQ(&copy.str(), &a.str());  // copies share the one text
  // Converts to a string reference without a call, so a row's name can go where a std::string is
  // expected.
  const std::string& asString = a;
  EXPECT_EQ(asString, "tool.call.search");
}

TEST(RowTexts, RowsOfOneNameShareItsTextAndIdsMatchTheSpans) {
  const auto trace = agentRun(3, 4);
  const auto rows = TraceViewerSpanAdapter::adapt(trace, "");
  ASSERT_EQ(rows.size(), trace.spanCount());
  for (const Span& row : rows) {
    // Takes the row's id text back to its span, which works only if the row writes ids in the same
    // form that findSpan reads.
    const auto* span = TraceViewerSpanAdapter::findSpan(trace, row.id.view());
    ASSERT_NE(span, nullptr) << row.id.view();
    EXPECT_EQ(row.name, span->name);
  }
  const Span* first = nullptr;
  for (const Span& r : rows) {
    if (r.name != "tool.call.search") continue;
    if (!first) first = &r;
    // Compares addresses: equal characters in separate strings would not be enough, as rows with
    // one name must share one stored text. The pointer to the first row stays valid because rows
    // does not change.
    EXPECT_EQ(&r.name.str(), &first->name.str());
  }
  // Without this the loop above would also pass on a run that has no such span.
  ASSERT_NE(first, nullptr);
}

// The part of a title that names its run, kept whole when a list row cuts the title.
TEST(TraceTitleTail, NamesTheRunAfterAnOperationWord) {
  // The tail covers the space before the name as well: "chat gpt-4o" gives 1 + 6 = 7. "Reisebüro"
  // is nine characters, so its tail is 10, although it takes 11 bytes in UTF-8. A title gives 0
  // when nothing but spaces follows the operation word, or when it does not begin with a known one
  // in lower case.
  const std::pair<const char*, std::size_t> cases[] = {
      {"invoke_agent TravelAgent-proto", 18},    // " TravelAgent-proto", with its space
      {"chat gpt-4o", 7},
      {"execute_tool get_weather", 12},
      {"invoke_agent Reisebüro", 10},            // counted in characters, not bytes
      {"invoke_agent", 0},                       // nothing named
      {"invoke_agent   ", 0},
      {"agent.executor", 0},                     // no operation word
      {"POST /v1/traces", 0},
      {"Invoke_agent TravelAgent", 0},           // the words are written in lower case
      {"", 0},
  };
  for (const auto& [title, tail] : cases) EXPECT_EQ(traceviewer::runNameTailLength(title), tail) << title;
}

}  // namespace
}  // namespace skorvel
