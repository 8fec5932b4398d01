/*
 * Builds small traces in memory and checks the two models made from them, the graph's placed cards
 * with their connector lines and the table's rows, along with the text used for durations. Spans
 * go through trace() into make(), for the graph together with a set of expanded ids that decides
 * both which cards are tall and which deep steps show their children. Frames, lines and line
 * ranges share one index, the position among the visible steps. The expected frames rest on a
 * margin of 16, cards 400 by 40, 8 between rows and 32 of indent per depth. Several tests hold a
 * shortcut against a full layout or a fresh build, so both paths have to change together.
 */
#include <gtest/gtest.h>

#include <set>

#include "Skorvel/Models/AgentTrace/AgentTraceFormat.h"
#include "Skorvel/Models/AgentTrace/AgentTraceRenderModel.h"
#include "Skorvel/Models/AgentTrace/AgentTraceTableRows.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
using platform::ui::Rect;
using platform::ui::Size;

// Span i starts at i, ends at 100 and has span i - 1 as its parent, so it sits at depth i - 1;
// span 1 is the root. Above n = 100 the later spans start after their end, which does not disturb
// the nesting, since that follows the parent ids.
std::vector<TelemetrySpan> chain(int n) {
  std::vector<TelemetrySpan> spans;
  for (int i = 1; i <= n; ++i)
    spans.push_back(span({.id = std::uint64_t(i), .start = double(i), .end = 100,
                          .parent = i > 1 ? std::optional<std::uint64_t>(i - 1) : std::nullopt}));
  return spans;
}

TEST(AgentTraceRenderModel, FramesLinesAndContentSize) {
  // One closed card gives the outer sizes: 16 + 400 + 16 = 432 wide and 16 + 40 + 16 = 72 high.
  auto single = AgentTraceRenderModel::make(trace({span({.id = 1})}), {});
  ASSERT_EQ(single.layoutNodes().size(), 1u);
  EXPECT_EQ(single.layoutNodes()[0].frame, Rect(16, 16, 400, 40));
  EXPECT_EQ(single.contentSize, (Size{432, 72}));
  EXPECT_TRUE(single.lines.empty());
  EXPECT_TRUE(single.parentChildMap().empty());

  auto spans = std::vector{span({.id = 1, .start = 0, .end = 9}), span({.id = 2, .start = 1, .end = 2, .parent = 1}),
                           span({.id = 3, .start = 2, .end = 3, .parent = 1})};
  auto model = AgentTraceRenderModel::make(trace(spans), {});
  ASSERT_EQ(model.layoutNodes().size(), 3u);
  // Rows start 40 + 8 = 48 apart, at 16, 64 and 112, and depth 1 moves x from 16 to 48. The
  // content ends 16 past the deepest card, 48 + 400 + 16 = 464, and 16 below the last one, 112 +
  // 40 + 16 = 168.
  EXPECT_EQ(model.layoutNodes()[0].frame, Rect(16, 16, 400, 40));
  EXPECT_EQ(model.layoutNodes()[1].frame, Rect(48, 64, 400, 40));
  EXPECT_EQ(model.layoutNodes()[2].frame, Rect(48, 112, 400, 40));
  EXPECT_EQ(model.contentSize, (Size{464, 168}));
  ASSERT_EQ(model.lines.size(), 2u);
  EXPECT_EQ(model.lineID(model.lines[0]), hexID(1) + "->" + hexID(2));
  EXPECT_EQ(model.toSpanId(model.lines[1]), 3u);
  EXPECT_EQ(model.parentChildMap().at(hexID(1)), (std::vector<std::string>{hexID(2), hexID(3)}));
  EXPECT_EQ(model.linesFrom(hexID(1)), model.lines);
  auto anchors = model.anchors(0);
  ASSERT_EQ(anchors.size(), 2u);
  // The anchor's 132 is the y of the child's icon centre, 112 + 20, and its 68 the x, 48 + 20.
  EXPECT_EQ(anchors[1], (AgentTraceLineAnchor{hexID(3), 1, 132, 68, true}));
  EXPECT_FALSE(anchors[0].isLastChild);

  auto expanded = AgentTraceRenderModel::make(trace(spans), {hexID(1)});
  // An open card is its 40 of header plus the default detail height of 200, and the next row moves
  // down with it: 16 + 240 + 8 = 264.
  EXPECT_EQ(expanded.layoutNodes()[0].frame.height, 240);
  EXPECT_EQ(expanded.layoutNodes()[1].frame.y, 264);
  EXPECT_TRUE(expanded.layoutNodes()[0].isExpanded);
  EXPECT_EQ(expanded.layoutNodes()[0].detailHeight, 200);
}

TEST(AgentTraceRenderModel, AutoCollapseBelowDepthFour) {
  auto t = trace(chain(6));
  auto model = AgentTraceRenderModel::make(t, {});
  // Span 5 is at depth 4, where a step hides its children unless its own id is expanded, so 6 is
  // left out. childIDs still names 6, as it tells of the tree, while the map and the lines tell of
  // visible steps.
  ASSERT_EQ(model.visibleCount(), 5u);
  EXPECT_EQ(model.childIDs(4), (std::vector<std::string>{hexID(6)}));
  EXPECT_EQ(model.parentChildMap().count(hexID(5)), 0u);
  EXPECT_TRUE(model.linesFrom(hexID(5)).empty());

  // The one set has two effects: 5 gets an open card, 40 + 200 = 240 high, and its child 6 comes
  // into view.
  auto opened = AgentTraceRenderModel::make(t, {hexID(5)});
  ASSERT_EQ(opened.visibleCount(), 6u);
  EXPECT_EQ(opened.layoutNodes()[4].frame.height, 240);

  // An expanded id under a collapsed ancestor changes nothing.
  auto hidden = AgentTraceRenderModel::make(trace(chain(7)), {hexID(7)});
  EXPECT_EQ(hidden.visibleCount(), 5u);
}

TEST(AgentTraceRenderModel, LineRangesFramesAndSizeAgreeWithTheLayoutEngine) {
  // 1{2{4{6}}, 3{5}} with collapse below depth 1: 2 and 3 show no children unless expanded.
  const auto spans = std::vector{span({.id = 1, .start = 0, .end = 9}), span({.id = 2, .start = 1, .end = 2, .parent = 1}),
                                 span({.id = 3, .start = 2, .end = 3, .parent = 1}), span({.id = 4, .start = 1, .end = 2, .parent = 2}),
                                 span({.id = 5, .start = 2, .end = 3, .parent = 3}), span({.id = 6, .start = 1, .end = 2, .parent = 4})};
  using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  struct Case {
    const char* what;
    std::set<std::string> expanded;
    std::vector<std::uint64_t> visible;
    // One pair for each visible position: the index of the first line leaving it and the index
    // past its last. With 2 expanded the order is 1, 2, 4, 3, so {0, 2} holds 0->1 and 0->3, {2,
    // 3} holds 1->2, and 4 has the empty {3, 3} because its child 6 is hidden.
    Ranges ranges;
    // Grouped by parent in visible order, not by child: 0->3 comes before 1->2. The ranges depend
    // on this grouping.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lines;  // (from, to) positions
  };
  const Case cases[] = {
      {"nothing expanded", {}, {1, 2, 3}, Ranges{{0, 2}, {2, 2}, {2, 2}}, {{0, 1}, {0, 2}}},
      {"2 expanded", {hexID(2)}, {1, 2, 4, 3}, Ranges{{0, 2}, {2, 3}, {3, 3}, {3, 3}}, {{0, 1}, {0, 3}, {1, 2}}},
      {"2 and 4 expanded", {hexID(2), hexID(4)}, {1, 2, 4, 6, 3}, Ranges{{0, 2}, {2, 3}, {3, 4}, {4, 4}, {4, 4}},
       {{0, 1}, {0, 4}, {1, 2}, {2, 3}}},
      {"3 expanded, hidden 6 ignored", {hexID(3), hexID(6)}, {1, 2, 3, 5}, Ranges{{0, 2}, {2, 2}, {2, 3}, {3, 3}}, {{0, 1}, {0, 2}, {2, 3}}},
  };
  for (const auto& c : cases) {
    // An open detail is 100 high here, and children are hidden from depth 1 on. Steps 2 and 3 are
    // at that depth and 4 is below it, so each needs its own id in the set to show its child.
    const auto model = AgentTraceRenderModel::make(trace(spans), c.expanded, 100, 1);
    std::vector<std::uint64_t> visible;
    for (const auto& n : model.layoutNodes()) visible.push_back(n.spanId);
    EXPECT_EQ(visible, c.visible) << c.what;
    EXPECT_EQ(model.linesByPosition, c.ranges) << c.what;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lines;
    for (const auto& l : model.lines) {
      lines.emplace_back(l.fromPosition, l.toPosition);
      EXPECT_EQ(model.fromSpanId(l), model.layoutNodes()[l.fromPosition].spanId) << c.what;
      EXPECT_EQ(model.toSpanId(l), model.layoutNodes()[l.toPosition].spanId) << c.what;
    }
    EXPECT_EQ(lines, c.lines) << c.what;
    // The copy keeps depth and expansion but loses its frames, so the match below has to come from
    // what layout() computes, not from values carried over.
    auto relaid = model.layoutNodes();
    for (auto& n : relaid) n.frame = {};
    AgentTraceLayoutEngine::layout(relaid);
    EXPECT_EQ(relaid, model.layoutNodes()) << c.what;
    EXPECT_EQ(AgentTraceLayoutEngine::contentSize(relaid), model.contentSize) << c.what;
  }
}

TEST(AgentTraceRenderModel, FramesMadeOnDemandMatchAFullLayoutOfTheVisibleSteps) {
  // Three roots of four children of three grandchildren each, steps expanded at the top, in the
  // middle, at the end and under a collapsed step; collapse below depth 1, so only expanded
  // children open.
  std::vector<TelemetrySpan> spans;
  // Ids are given depth first, 17 to a root (itself, 4 children and 12 grandchildren). The roots
  // are therefore 1, 18 and 35, the first two roots have 2 and 19 as their first children, and 2
  // has 3, 4 and 5 below it.
  std::uint64_t id = 1;
  for (int r = 0; r < 3; ++r) {
    const std::uint64_t root = id++;
    spans.push_back(span({.id = root, .start = double(r) * 100, .end = double(r) * 100 + 90}));
    for (int c = 0; c < 4; ++c) {
      const std::uint64_t child = id++;
      spans.push_back(span({.id = child, .start = double(r) * 100 + c * 10, .end = double(r) * 100 + c * 10 + 9, .parent = root}));
      for (int g = 0; g < 3; ++g)
        spans.push_back(span({.id = id++, .start = double(r) * 100 + c * 10 + g, .end = double(r) * 100 + c * 10 + g + 1,
                              .parent = child, .error = g == 2}));
    }
  }
  // With nothing expanded, 3 roots and 12 children show, 15 rows. Expanding 2 and 19 adds three
  // grandchildren each, making 21, and 4 can have an open card there because its parent 2 is open.
  const std::set<std::string> sets[] = {
      {}, {hexID(1)}, {hexID(2), hexID(4), hexID(19)}, {hexID(38), hexID(39)}, {hexID(3)} /* hidden: under collapsed 2 */};
  for (const auto& expanded : sets) {
    const auto model = AgentTraceRenderModel::make(trace(spans), expanded, 120, 1);
    // The visible steps are rebuilt as plain nodes without frames and placed in one pass by the
    // engine. This is the reference for frame(), layoutNode() and layout(), which answer for one
    // step at a time.
    std::vector<AgentTraceLayoutNode> full;
    for (std::size_t p = 0; p < model.visibleCount(); ++p) {
      AgentTraceLayoutNode n;
      n.spanId = model.treeNode(p).spanIdValue();
      n.treeIndex = model.treeIndex(p);
      n.depth = model.treeNode(p).depth;
      n.isExpanded = expanded.count(model.id(p)) > 0;
      n.detailHeight = n.isExpanded ? 120 : 0;
      full.push_back(n);
    }
    AgentTraceLayoutEngine::layout(full);
    const std::string what = expanded.empty() ? "none" : *expanded.begin();
    ASSERT_EQ(model.layoutNodes().size(), full.size()) << what;
    for (std::size_t p = 0; p < full.size(); ++p) {
      EXPECT_EQ(model.frame(p), full[p].frame) << what << " at " << p;
      EXPECT_EQ(model.layoutNode(p), full[p]) << what << " at " << p;
      EXPECT_EQ(model.layout(model.id(p)), full[p]) << what << " at " << p;
    }
    EXPECT_EQ(model.contentSize, AgentTraceLayoutEngine::contentSize(full)) << what;
    // The glowing box spans the failed lines' icon centres, from their parents' to their own.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    // No span here is running, so the failed lines are the active ones. They lead to the third
    // grandchild of a child and show when that child is expanded. The limits start at opposite
    // extremes, so the first failed line sets all four.
    for (const auto& l : model.lines) {
      if (!l.isError) continue;
      const auto& from = full[l.fromPosition].frame;
      const auto& to = full[l.toPosition].frame;
      left = std::min(left, from.x), top = std::min(top, from.y), right = std::max(right, to.x), bottom = std::max(bottom, to.y);
    }
    // The frames give card corners; adding 20 to left and top moves the box to the icon centres
    // without changing its size. With no failed line shown, left still has its starting 1e9, which
    // the other branch checks.
    if (model.hasActiveLines()) EXPECT_EQ(model.activeLineBounds, Rect(left + 20, top + 20, right - left, bottom - top)) << what;
    else EXPECT_EQ(left, 1e9) << what;
  }
}

TEST(AgentTraceRenderModel, RunningAndErrorLines) {
  auto model = AgentTraceRenderModel::make(
      trace({span({.id = 1, .start = 0, .end = 9}), span({.id = 2, .start = 3, .end = 3, .parent = 1}),
             span({.id = 3, .start = 4, .end = kUnsetSpanEnd, .parent = 1}), span({.id = 4, .start = 5, .end = 6, .parent = 1, .ended = false}),
             span({.id = 5, .start = 6, .end = 7, .parent = 1, .error = true}), span({.id = 6, .start = 7, .end = 6.995, .parent = 1})}),
      {});
  // Five children give five lines in order of start, so lines[i] leads to span i + 2.
  ASSERT_EQ(model.lines.size(), 5u);
  EXPECT_FALSE(model.lines[0].isRunning);  // ended at the instant it started: completed
  EXPECT_TRUE(model.lines[1].isRunning);   // OTLP's unset end: no end yet
  EXPECT_TRUE(model.lines[2].isRunning);   // not ended
  EXPECT_TRUE(model.lines[3].isError);
  EXPECT_FALSE(model.lines[4].isRunning);  // ended 5 ms before its start (clock skew): ended
  EXPECT_FALSE(model.lines[3].isRunning);
  EXPECT_TRUE(model.hasActiveLines());
}

TEST(AgentTraceRenderModel, EmptyTreeAndSharedSource) {
  EXPECT_TRUE(AgentTraceRenderModel::empty().isEmpty());
  EXPECT_EQ(AgentTraceRenderModel::empty().contentSize, (Size{0, 0}));
  // Both models are made from this one source, which keeps the flow nodes. Two sources built from
  // equal traces would hold separate nodes, and the pointers compared below would differ.
  auto source = std::make_shared<AgentTraceGraphSource>(trace(chain(3)));
  auto a = AgentTraceRenderModel::make(source, {});
  auto b = AgentTraceRenderModel::make(source, {hexID(2)});
  // An expansion change reuses the flow-graph nodes of the steps that stay visible.
  EXPECT_EQ(a.flowNode(1).get(), b.flowNode(1).get());
  // Expanding 2 makes its card taller but reveals nothing new, so 3 stays at position 2, counted
  // from 0.
  EXPECT_EQ(b.position(hexID(3)), 2u);
  EXPECT_FALSE(b.position("nope"));
}

TEST(AgentTraceRenderModel, HasExactlyTheLinesItDraws) {
  // chain(6) shows 1..5 (6 sits below the collapse depth); with 5 expanded, 5 -> 6 is shown too.
  auto model = AgentTraceRenderModel::make(trace(chain(6)), {});
  auto opened = AgentTraceRenderModel::make(trace(chain(6)), {hexID(5)});
  struct Case {
    std::uint64_t from, to;
    bool inModel, inOpened;
  };
  // hasLine takes span ids, parent first, not positions. The pairs false in both models are a
  // grandchild (1, 3), a reversed pair (2, 1), an id that no span has (0, 1) and a child that is
  // not in the trace (6, 7).
  const Case cases[] = {{1, 2, true, true}, {4, 5, true, true}, {5, 6, false, true}, {1, 3, false, false},
                        {2, 1, false, false}, {0, 1, false, false}, {6, 7, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(model.hasLine(c.from, c.to), c.inModel) << c.from << "->" << c.to;
    EXPECT_EQ(opened.hasLine(c.from, c.to), c.inOpened) << c.from << "->" << c.to;
  }
  // The table above names chosen pairs; this goes from the list to the lookup, so a line that is
  // drawn but not found by its ids would fail here.
  for (const auto& line : opened.lines)
    EXPECT_TRUE(opened.hasLine(opened.fromSpanId(line), opened.toSpanId(line))) << opened.lineID(line);
  EXPECT_FALSE(AgentTraceRenderModel::empty().hasLine(1, 2));
}

TEST(AgentTraceRenderModel, LooksUpOnlyTheIdsOfVisibleSteps) {
  auto model = AgentTraceRenderModel::make(trace(chain(6)), {});
  struct Case {
    std::string id;
    std::optional<std::size_t> position;
  };
  // The id has to be 16 hex digits. Dropping the first 0 from the id of 3 leaves text that still
  // reads as the number 3, so parsing alone would find position 2; the length has to be checked
  // too.
  const Case cases[] = {
      {hexID(1), 0}, {hexID(5), 4},
      {hexID(6), std::nullopt},         // in the tree, hidden under the collapsed depth-4 step
      {hexID(9), std::nullopt},         // not in the trace
      {hexID(3).substr(1), std::nullopt},  // not 16 digits
      {"000000000000000x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(model.position(c.id), c.position) << c.id;
  EXPECT_FALSE(AgentTraceRenderModel::empty().position(hexID(1)));
  EXPECT_EQ(model.layout(hexID(2)), model.layoutNodes()[1]);
  EXPECT_FALSE(model.layout(hexID(6)));
  EXPECT_EQ(model.id(2), hexID(3));
}

TEST(AgentTraceRenderModel, FlowNodesAreMadeOnceWhenFirstAskedFor) {
  auto source = std::make_shared<AgentTraceGraphSource>(trace(chain(3)));
  auto model = AgentTraceRenderModel::make(source, {});
  // The first request makes the node and the source keeps it under the tree index, not the visible
  // position. Positions shift when steps open or close, while the tree index stays with the step.
  auto node = model.flowNode(2);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->id, hexID(3));
  EXPECT_EQ(model.flowNode(2).get(), node.get());
  EXPECT_EQ(source->flowNode(model.treeIndex(2)).get(), node.get());
}

TEST(AgentTraceRenderModel, ActiveLineBoundsCoverTheRunningAndFailedConnectors) {
  // root{a, b running, c{d failed}}: the lines root->b and c->d glow.
  auto model = AgentTraceRenderModel::make(
      trace({span({.id = 1, .start = 0, .end = 9}), span({.id = 2, .start = 1, .end = 2, .parent = 1}),
             span({.id = 3, .start = 2, .end = 3, .parent = 1, .ended = false}),
             span({.id = 4, .start = 3, .end = 8, .parent = 1}),
             span({.id = 5, .start = 4, .end = 5, .parent = 4, .error = true})}),
      {});
  // The active lines are 0->2, running, and 3->4, failed. One box covers both, from x 36 to 100
  // and y 36 to 228, hence 64 by 192.
  ASSERT_TRUE(model.hasActiveLines());
  // Icon centres: root (36, 36), b (68, 132), c (68, 180), d (100, 228).
  EXPECT_EQ(model.activeLineBounds, Rect(36, 36, 64, 192));
  // Only root->b runs: its dashes march there alone.
  EXPECT_TRUE(model.hasRunningLines());
  // From the root's icon to that of b: 68 - 36 = 32 wide and 132 - 36 = 96 high. The failed line
  // adds nothing to this box.
  EXPECT_EQ(model.runningLineBounds, Rect(36, 36, 32, 96));
  auto calm = AgentTraceRenderModel::make(trace(chain(3)), {});
  EXPECT_FALSE(calm.hasActiveLines());
  EXPECT_TRUE(calm.activeLineBounds.isEmpty());
  EXPECT_FALSE(calm.hasRunningLines());
  EXPECT_TRUE(calm.runningLineBounds.isEmpty());
}

TEST(AgentTraceTableRows, ContinuationsOfRootWithNestedChildren) {
  // root{a{c}, b}
  auto rows = AgentTraceTableRows::make(trace({span({.id = 1, .start = 0, .end = 9}),
                                               span({.id = 2, .start = 1, .end = 4, .parent = 1}),
                                               span({.id = 3, .start = 2, .end = 3, .parent = 2}),
                                               span({.id = 4, .start = 5, .end = 6, .parent = 1})}));
  ASSERT_EQ(rows.size(), 4u);
  // Copies a row's flags out so they can be compared. There is one for each level below the root
  // down to the row itself, true where the step on that level has a later sibling. For c this is
  // {true, false}: b follows a, and nothing follows c.
  auto flags = [&](std::size_t i) {
    auto s = rows.ancestorContinuations(rows[i]);
    return std::vector<bool>(s.begin(), s.end());
  };
  EXPECT_EQ(rows[0].id, hexID(1));
  EXPECT_EQ(rows[2].id, hexID(3));
  EXPECT_EQ(rows[3].rowNumber, 4);
  EXPECT_EQ(flags(0), std::vector<bool>{});
  EXPECT_EQ(flags(1), std::vector<bool>{true});
  EXPECT_EQ(flags(2), (std::vector<bool>{true, false}));
  EXPECT_EQ(flags(3), std::vector<bool>{false});
  // The root has no flags, yet it counts as the last sibling because it is alone on its level.
  EXPECT_TRUE(rows[0].isLastSibling);
  EXPECT_FALSE(rows[1].isLastSibling);
  EXPECT_TRUE(rows[2].isLastSibling);
  EXPECT_TRUE(rows[3].isLastSibling);
  EXPECT_TRUE(rows[1].hasChildren);
}

TEST(AgentTraceTableRows, StatusIsTheStepStatusOfEverySpan) {
  // Starts rise down the list, so index i means the same span in spans, rows and expected. A new
  // case should keep that order.
  const std::vector<TelemetrySpan> spans{
      span({.id = 1, .start = 0, .end = 9}),                                   // completed
      span({.id = 2, .start = 1, .end = 1, .parent = 1}),                      // ended, zero length
      span({.id = 3, .start = 2, .end = kUnsetSpanEnd, .parent = 1}),          // OTLP's unset end
      span({.id = 4, .start = 3, .end = 4, .parent = 1, .ended = false}),      // not ended
      span({.id = 5, .start = 4, .end = 5, .parent = 1, .error = true}),       // failed
      span({.id = 6, .start = 5, .end = 6, .parent = 1, .error = true, .ended = false}),  // failed, not ended
      span({.id = 7, .start = 6, .end = 5.995, .parent = 1}),                  // end 5 ms before start: ended
  };
  const auto rows = AgentTraceTableRows::make(trace(spans));
  ASSERT_EQ(rows.size(), spans.size());
  // A failure outranks a missing end: span 6 is both failed and not ended, and its status is
  // error.
  const FlowNodeStatus expected[] = {FlowNodeStatus::completed, FlowNodeStatus::completed, FlowNodeStatus::running,
                                     FlowNodeStatus::running,   FlowNodeStatus::error,     FlowNodeStatus::error,
                                     FlowNodeStatus::completed};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The first check ties the table to spanStepStatus, and the second to fixed values, so a
    // change in the shared function itself is noticed as well.
    EXPECT_EQ(rows[i].status, spanStepStatus(*rows[i].span)) << i;
    EXPECT_EQ(rows[i].status, expected[i]) << i;
  }
}

TEST(AgentTraceTableRows, StatusTokensAndDeepPaths) {
  auto rows = AgentTraceTableRows::make(
      trace({span({.id = 1, .start = 2, .end = 2}), span({.id = 2, .start = 3, .end = 3, .error = true}),
             span({.id = 3,
                   .attributes = {{"gen_ai.usage.input_tokens", integer(100)}, {"gen_ai.usage.completion_tokens", text("28")}},
                   .start = 5,
                   .end = 4.5})}));
  EXPECT_EQ(rows[0].status, FlowNodeStatus::completed);
  EXPECT_EQ(rows[1].status, FlowNodeStatus::error);
  EXPECT_EQ(rows[2].status, FlowNodeStatus::completed);  // an end before the start is an end, its length kept
  // 100 comes from an integer attribute and 28 from a text one under the completion_tokens key;
  // both are counted, 100 + 28 = 128.
  EXPECT_EQ(rows[2].totalTokens(), 128);
  EXPECT_TRUE(rows[2].tokensReported);
  EXPECT_FALSE(rows[0].tokensReported);
  // A reported 0 is reported.
  auto zero = AgentTraceTableRows::make(trace({span({.id = 1,
                                                     .attributes = {{"gen_ai.usage.input_tokens", integer(0)},
                                                                    {"gen_ai.usage.output_tokens", integer(0)}}})}));
  // A total of 0 cannot tell a reported zero from missing usage, so the flag has to carry that: it
  // is false for rows[0] above, which has no usage attributes, and true here.
  EXPECT_TRUE(zero.rows[0].tokensReported);
  EXPECT_EQ(zero.rows[0].totalTokens(), 0);
  EXPECT_DOUBLE_EQ(rows[2].duration, -0.5);
  // The three spans have no parent, so they are all roots, and roots count as siblings of each
  // other: the first of three is not the last.
  EXPECT_FALSE(rows[0].isLastSibling);

  // The depth goes on to 299 while the flags stop at a fixed number of columns. Without that
  // limit, this chain would need 0 + 1 + ... + 299 = 44850 flags.
  auto deep = AgentTraceTableRows::make(trace(chain(300)));
  EXPECT_EQ(deep[299].depth, 299);
  EXPECT_EQ(deep[299].continuationCount, AgentTraceTableRowModel::maxContinuationColumns);
}

TEST(AgentTraceFormat, ThreeDurationForms) {
  struct Case {
    double seconds;
    const char* row;
    const char* card;
  };
  // The form is chosen before rounding: whole milliseconds below 1 s, two decimals below 60 s,
  // then minutes and seconds without hours. So 0.9996 s is 999.6 ms and reads 1000ms, and 59.999
  // reads 60.00s. The minute form drops the fraction, 125.9 giving 2m 5s, and 3725 is 62 * 60 + 5.
  // The two texts differ for the negative length, which the card shows as 0ms.
  const Case cases[] = {
      {0, "0ms", "0ms"},           {0.0004, "0ms", "0ms"},       {0.0042, "4ms", "4ms"},
      {0.0996, "100ms", "100ms"},  {0.2509, "251ms", "251ms"},   {0.9996, "1000ms", "1000ms"},
      {0.049993, "50ms", "50ms"},  {0.0005, "1ms", "1ms"},
      {1, "1.00s", "1.00s"},       {1.234, "1.23s", "1.23s"},    {59.999, "60.00s", "60.00s"},
      {60, "1m 0s", "1m 0s"},      {125.9, "2m 5s", "2m 5s"},    {3725, "62m 5s", "62m 5s"},
      {-2, "-2000ms", "0ms"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AgentTraceFormat::duration(c.seconds), c.row) << c.seconds;
    EXPECT_EQ(AgentTraceFormat::disclosureDuration(c.seconds), c.card) << c.seconds;
  }
  EXPECT_EQ(AgentTraceFormat::duration(std::numeric_limits<double>::infinity()), "\u2014");
  // Finite values can get the dash too: written out in minutes, 1e300 would be hundreds of digits
  // long.
  EXPECT_EQ(AgentTraceFormat::duration(1e300), "\u2014");
  EXPECT_EQ(AgentTraceFormat::duration(-1e300), "\u2014");
}


TEST(AgentTraceRenderModel, OpeningCardsFromAModelGivesWhatAWalkGives) {
  // 1{2 running, 3{4 failed{5{6{7}}}}}: 6 sits at the collapse depth with a child, 7 is hidden.
  auto source = std::make_shared<AgentTraceGraphSource>(
      trace({span({.id = 1, .start = 0, .end = 9}), span({.id = 2, .start = 1, .end = 2, .parent = 1, .ended = false}),
             span({.id = 3, .start = 2, .end = 8, .parent = 1}), span({.id = 4, .start = 3, .end = 8, .parent = 3, .error = true}),
             span({.id = 5, .start = 4, .end = 8, .parent = 4}), span({.id = 6, .start = 5, .end = 8, .parent = 5}),
             span({.id = 7, .start = 6, .end = 8, .parent = 6})}));
  struct Case {
    const char* what;
    std::set<std::string> before, after;
    bool walks;  // the change shows or hides steps
  };
  // Step 6 is at depth 4, the default collapse depth, and has a child, so its id decides whether 7
  // is visible. The other changes affect card heights at most: 2 has no children, 4 is above that
  // depth and shows 5 either way, and 7 and the unknown id are not on view.
  const Case cases[] = {
      {"open the root", {}, {hexID(1)}, false},
      {"close it again", {hexID(1)}, {}, false},
      {"open a leaf below an open step", {hexID(1)}, {hexID(1), hexID(2)}, false},
      {"open a failed step in the middle", {}, {hexID(4)}, false},
      {"a hidden step", {}, {hexID(7)}, false},
      {"an id not in the trace", {}, {"nope"}, false},
      {"open the step at the collapse depth", {}, {hexID(6)}, true},
      {"close it", {hexID(6)}, {}, true},
  };
  for (const auto& c : cases) {
    const auto from = AgentTraceRenderModel::make(source, c.before);
    const auto walked = AgentTraceRenderModel::make(source, c.after);
    // withExpanded takes the complete new set, not the difference. It gives a model when the same
    // steps stay visible and nothing when steps appear or vanish, in which case the caller has to
    // use make().
    const auto moved = from.withExpanded(c.after);
    ASSERT_EQ(!moved, c.walks) << c.what;
    if (!moved) continue;
    // Frames, sizes and bounds have to be worked out anew, since opening the root moves the rows
    // below it down by 200.
    EXPECT_EQ(moved->layoutNodes(), walked.layoutNodes()) << c.what;
    EXPECT_EQ(moved->contentSize, walked.contentSize) << c.what;
    EXPECT_EQ(moved->activeLineBounds, walked.activeLineBounds) << c.what;
    EXPECT_EQ(moved->lines, walked.lines.get()) << c.what;
    EXPECT_EQ(moved->linesByPosition, walked.linesByPosition.get()) << c.what;
    EXPECT_EQ(moved->activeLines, walked.activeLines.get()) << c.what;
    EXPECT_EQ(moved->anchors(0), walked.anchors(0)) << c.what;
    // The lines are the first model's, not a copy.
    EXPECT_EQ(moved->lines.data(), from.lines.data()) << c.what;
  }
  // An empty model gives nothing back here, whereas a model with steps accepts an id it does not
  // know, as the "nope" case shows.
  EXPECT_FALSE(AgentTraceRenderModel::empty().withExpanded({hexID(1)}));
}

}  // namespace
}  // namespace skorvel
