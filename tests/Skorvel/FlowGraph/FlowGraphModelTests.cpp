/*
 * Builds FlowGraphModel from small traces and checks the nodes, edges and coordinates that come
 * out. Positions are compared as exact numbers, so the tests fix the spacing: a margin of 40, 60
 * between columns, 24 between siblings and 48 between root trees. Later cases grow a built graph
 * through `addSpan`, or change a node and call `rebuildLayout`, to show what is updated at once
 * and what waits for a layout. Broken parent links and a very deep chain cover the input that a
 * plain tree walk would fail on.
 */
#include <gtest/gtest.h>

#include "Skorvel/FlowGraph/FlowGraphModel.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;

// The operation name decides the kind of node and with it the box size. At full height an agent is
// 200 x 128 and a tool 160 x 104; a span without these attributes gets the generic 140 x 96.
const TelemetryAttributes kAgent{{"gen_ai.operation.name", text("invoke_agent")}};
const TelemetryAttributes kTool{{"gen_ai.operation.name", text("execute_tool")}};
const TelemetryAttributes kStage{{"gen_ai.operation.name", text("decode")}};

// Nodes follow the trace's ordered spans, not the order of the vector passed in, so a test that
// indexes `nodes()` must think in start and end times.
std::shared_ptr<FlowGraphModel> built(std::vector<TelemetrySpan> spans) {
  auto model = std::make_shared<FlowGraphModel>();
  model->build(trace(std::move(spans)));
  return model;
}

TEST(FlowGraphModel, StartsEmptyWithFreshIdentifier) {
  FlowGraphModel a, b;
  EXPECT_TRUE(a.nodes().empty());
  EXPECT_TRUE(a.edges().empty());
  EXPECT_TRUE(a.nodesByID().empty());
  EXPECT_FALSE(a.selectedNodeID());
  EXPECT_NE(a.id(), b.id());
}

TEST(FlowGraphModel, SingleSpanSitsAtTheOrigin) {
  auto model = built({span({.id = 1, .start = 0, .end = 1})});
  ASSERT_EQ(model->nodes().size(), 1u);
  EXPECT_EQ(model->nodes()[0]->position, (FlowGraphPoint{40, 40}));
  EXPECT_EQ(model->nodes()[0]->size, (FlowGraphSize{140, 96}));
  EXPECT_TRUE(model->edges().empty());
}

TEST(FlowGraphModel, AgentWithTwoToolsLaysOutAsWorkedExample) {
  auto model = built({
      span({.id = 1, .name = "root", .attributes = kAgent, .start = 0, .end = 10}),
      span({.id = 2, .name = "t1", .attributes = kTool, .start = 1, .end = 2, .parent = 1}),
      span({.id = 3, .name = "t2", .attributes = kTool, .start = 3, .end = 4, .parent = 1}),
      span({.id = 4, .name = "second", .start = 20, .end = 21}),
  });
  // Looked up by id, so these checks don't depend on node order; the pointers belong to the model.
  auto* root = model->node(hexID(1));
  auto* c1 = model->node(hexID(2));
  auto* c2 = model->node(hexID(3));
  auto* second = model->node(hexID(4));
  ASSERT_TRUE(root && c1 && c2 && second);
  EXPECT_EQ(root->size, (FlowGraphSize{200, 128}));
  EXPECT_EQ(c1->size, (FlowGraphSize{160, 104}));
  // The two tools and their gap make a block of 104 + 24 + 104 = 232. The root, 128 high, is
  // centred on it: 40 + (232 - 128) / 2 = 92. Its width plus the column gap puts the children at
  // 40 + 200 + 60 = 300.
  EXPECT_EQ(root->position, (FlowGraphPoint{40, 92}));
  EXPECT_EQ(c1->position, (FlowGraphPoint{300, 40}));
  EXPECT_EQ(c2->position, (FlowGraphPoint{300, 168}));
  EXPECT_EQ(c1->depth, 1);
  EXPECT_EQ(root->childIDs, (std::vector<std::string>{hexID(2), hexID(3)}));
  // The second root tree's cursor starts at 40 + 232 + 48 = 320; a generic box of 96 is centred on it.
  EXPECT_EQ(second->position, (FlowGraphPoint{40, 320}));

  ASSERT_EQ(model->edges().size(), 2u);
  const auto& e = model->edges()[0];
  EXPECT_EQ(e.id, hexID(1) + "->" + hexID(2));
  // An edge runs from the middle of the parent's right side, 40 + 200 = 240 and 92 + 64 = 156, to
  // the middle of the child's left side, 300 and 40 + 52 = 92.
  EXPECT_EQ(e.fromPoint, (FlowGraphPoint{240, 156}));
  EXPECT_EQ(e.toPoint, (FlowGraphPoint{300, 92}));
}

TEST(FlowGraphModel, RootTallerThanItsChildrenBlock) {
  auto model = built({
      span({.id = 1, .attributes = kAgent, .start = 0, .end = 0}),  // started: 200 x 80
      span({.id = 2, .attributes = kStage, .start = 1, .end = 1, .parent = 1}),  // 120 x 40
  });
  auto* root = model->node(hexID(1));
  auto* child = model->node(hexID(2));
  // The taller of root and children sets the height of the tree, here 80 against 40, so the root
  // stays at the margin and the child is moved down instead.
  EXPECT_EQ(root->position, (FlowGraphPoint{40, 40}));
  // Centred on the root: centre 80, height 40.
  EXPECT_EQ(child->position, (FlowGraphPoint{300, 60}));
}

TEST(FlowGraphModel, MissingParentMakesARootAndEqualStartsKeepOrder) {
  auto model = built({
      span({.id = 5, .start = 0, .end = 3}),
      span({.id = 6, .start = 0, .end = 2, .parent = 99}),
  });
  // orderedSpans puts the earlier end first; both are roots in that order.
  EXPECT_EQ(model->nodes()[0]->id, hexID(6));
  // A root listed earlier is also stacked higher, so the span order shows in the layout as well.
  EXPECT_LT(model->node(hexID(6))->position.y, model->node(hexID(5))->position.y);
}

TEST(FlowGraphModel, EdgeFlagsDescribeTheChild) {
  auto model = built({
      span({.id = 1, .start = 0, .end = 10}),
      span({.id = 2, .start = 1, .end = 2, .parent = 1}),
      span({.id = 3, .start = 2, .end = 3.001, .parent = 1}),
      span({.id = 4, .start = 3, .end = 3, .parent = 1, .ended = false}),  // still running
      span({.id = 5, .attributes = {{"gen_ai.usage.output_tokens", integer(9)}}, .start = 4, .end = 4.5, .parent = 1,
            .error = true}),
  });
  ASSERT_EQ(model->edges().size(), 4u);
  // Edges follow the children in span order, so indexes 0 to 3 stand for spans 2 to 5.
  const auto& exact = model->edges()[0];
  const auto& longer = model->edges()[1];
  const auto& running = model->edges()[2];
  const auto& failed = model->edges()[3];
  // A child lasting exactly 1 s isn't marked, while one lasting 1.001 s is.
  EXPECT_FALSE(exact.isCriticalPath);
  EXPECT_TRUE(longer.isCriticalPath);
  // Without a token attribute the count is absent, not zero.
  EXPECT_FALSE(exact.tokenCount);
  EXPECT_TRUE(running.isActive);
  EXPECT_FALSE(running.isError);
  EXPECT_TRUE(failed.isError);
  EXPECT_FALSE(failed.isActive);
  EXPECT_EQ(failed.tokenCount, 9);
}

TEST(FlowGraphModel, AddSpanOfKnownIdChangesNothing) {
  auto model = built({span({.id = 1})});
  int nodeChanges = 0, edgeChanges = 0;
  model->trackedNodes().changes().subscribe([&] { ++nodeChanges; });
  model->trackedEdges().changes().subscribe([&] { ++edgeChanges; });
  // The id alone decides: another name under a known id adds no node and publishes nothing.
  model->addSpan(span({.id = 1, .name = "again"}));
  EXPECT_EQ(model->nodes().size(), 1u);
  EXPECT_EQ(nodeChanges, 0);
  EXPECT_EQ(edgeChanges, 0);
  // One new child publishes nodes once and edges once, however many steps the insertion takes.
  model->addSpan(span({.id = 2, .start = 1, .end = 2, .parent = 1}));
  EXPECT_EQ(nodeChanges, 1);
  EXPECT_EQ(edgeChanges, 1);
}

TEST(FlowGraphModel, ChildBeforeParentMovesUnderItLater) {
  auto model = built({span({.id = 1, .start = 0, .end = 1})});
  // Parent 2 isn't in the graph yet, so span 3 stands as a root for now, at depth 0 and without an
  // edge.
  model->addSpan(span({.id = 3, .start = 2, .end = 3, .parent = 2}));
  EXPECT_EQ(model->node(hexID(3))->depth, 0);
  EXPECT_TRUE(model->edges().empty());
  // The arrival of 2 has to adopt the waiting child as well as join its own parent: 3 goes from
  // depth 0 to 2, and edges 1->2 and 2->3 both appear.
  model->addSpan(span({.id = 2, .start = 1, .end = 2, .parent = 1}));
  EXPECT_EQ(model->node(hexID(2))->depth, 1);
  EXPECT_EQ(model->node(hexID(3))->depth, 2);
  EXPECT_EQ(model->node(hexID(2))->childIDs, std::vector<std::string>{hexID(3)});
  ASSERT_EQ(model->edges().size(), 2u);
  EXPECT_EQ(model->edges()[1].id, hexID(2) + "->" + hexID(3));
  // Appended, never reordered.
  EXPECT_EQ(model->nodes().back()->id, hexID(2));
}

TEST(FlowGraphModel, SelfParentAndCyclesAreTolerated) {
  auto model = built({
      span({.id = 1, .start = 0, .end = 1, .parent = 1}),
      span({.id = 2, .start = 0, .end = 1, .parent = 3}),
      span({.id = 3, .start = 0, .end = 1, .parent = 2}),
      span({.id = 4, .start = 0, .end = 1}),
  });
  // Spans 1, 2 and 3 can't be reached from a root, so layout never places them: the self-parent
  // keeps position (0, 0) and depth 0, though it has its size. Span 4 is the one true root and
  // takes the first place at the margin.
  auto* self = model->node(hexID(1));
  EXPECT_EQ(self->position, (FlowGraphPoint{0, 0}));
  EXPECT_EQ(self->size, (FlowGraphSize{140, 96}));
  EXPECT_EQ(self->depth, 0);
  EXPECT_EQ(self->childIDs, std::vector<std::string>{hexID(1)});
  EXPECT_EQ(model->node(hexID(4))->position, (FlowGraphPoint{40, 40}));
  // One edge per link, the self link included.
  EXPECT_EQ(model->edges().size(), 3u);
}

TEST(FlowGraphModel, DeepChainDoesNotExhaustTheStack) {
  std::vector<TelemetrySpan> spans;
  constexpr std::uint64_t depth = 200000;
  // Every span is the child of the one before, giving 200000 levels; code that recurses once per
  // level would run out of stack here.
  for (std::uint64_t i = 1; i <= depth; ++i) {
    SpanSpec s{.id = i, .start = static_cast<double>(i), .end = static_cast<double>(i) + 1};
    if (i > 1) s.parent = i - 1;
    spans.push_back(span(std::move(s)));
  }
  auto model = built(std::move(spans));
  EXPECT_EQ(model->node(hexID(depth))->depth, static_cast<std::int64_t>(depth - 1));
  // Each level adds a generic width of 140 and a gap of 60, so the last node sits at 40 + 199999 *
  // 200.
  EXPECT_DOUBLE_EQ(model->node(hexID(depth))->position.x, 40 + (depth - 1) * 200.0);
}

TEST(FlowGraphModel, PhaseChangeGrowsTheNodeAtRelayout) {
  auto model = built({span({.id = 1, .start = 1, .end = 1}), span({.id = 2, .start = 2, .end = 3})});
  auto* node = model->node(hexID(1));
  // A span of zero length without tokens is in the started phase, where a generic box is 48 high.
  EXPECT_EQ(node->size.height, 48);
  const double secondY = model->node(hexID(2))->position.y;
  node->revealPhase.set(RevealPhase::complete);
  // Sizes are taken from the phase again here. The first box grows from 48 to 96, and the root
  // tree below it moves down by the same 48.
  model->rebuildLayout();
  EXPECT_EQ(node->size.height, 96);
  EXPECT_EQ(model->node(hexID(2))->position.y, secondY + 48);
}

TEST(FlowGraphModel, EdgeFlagsFollowStatusOnlyAtRelayout) {
  auto model = built({span({.id = 1, .start = 0, .end = 5}), span({.id = 2, .start = 1, .end = 1, .parent = 1, .ended = false})});
  ASSERT_TRUE(model->edges()[0].isActive);
  model->node(hexID(2))->status.set(FlowNodeStatus::completed);
  // The edge holds flags computed at the last layout, so setting the child's status alone leaves
  // it showing the old value.
  EXPECT_TRUE(model->edges()[0].isActive);
  model->rebuildLayout();
  EXPECT_FALSE(model->edges()[0].isActive);
}

}  // namespace
}  // namespace skorvel
