#include <gtest/gtest.h>

#include <algorithm>

#include "Skorvel/Models/SpanInspector/SpanTree.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;

// Node ids in pre-order, each prefixed by its depth ("0:1 1:2").
std::string shape(const SpanTree& tree) {
  std::string out;
  for (const auto& n : tree.nodes()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(n.depth) + ":" + std::to_string(n.span->spanId.id);
  }
  return out;
}

SpanTree built(std::vector<TelemetrySpan> spans, bool ordered = false) {
  Trace t = trace(std::move(spans));
  return SpanTree::build(ordered ? t.orderedSpans() : t.spans());
}

TEST(SpanTree, OrdersRootsAndSiblingsByStartKeepingInputOrderOnTies) {
  struct Case {
    const char* name;
    std::vector<TelemetrySpan> spans;
    std::string expected;
  };
  const Case cases[] = {
      {"ties keep input order",
       {span({.id = 1, .start = 0, .end = 9}), span({.id = 3, .start = 1, .end = 5, .parent = 1}),
        span({.id = 2, .start = 1, .end = 2, .parent = 1})},
       "0:1 1:3 1:2"},
      {"earlier start wins over input order",
       {span({.id = 1, .start = 0, .end = 9}), span({.id = 2, .start = 5, .end = 6, .parent = 1}),
        span({.id = 3, .start = 2, .end = 3, .parent = 1})},
       "0:1 1:3 1:2"},
      {"missing parent is a root sorted among roots",
       {span({.id = 1, .start = 5, .end = 9}), span({.id = 2, .start = 1, .end = 2, .parent = 77})},
       "0:2 0:1"},
      {"chain", {span({.id = 1}), span({.id = 2, .parent = 1}), span({.id = 3, .parent = 2})}, "0:1 1:2 2:3"},
      {"self parent becomes a root", {span({.id = 1, .start = 2}), span({.id = 2, .start = 1, .parent = 2})}, "0:2 0:1"},
      // 4 <-> 5 name each other; 6 hangs off 5. The cycle member first in the input is the root.
      {"two-span cycle keeps every span once",
       {span({.id = 6, .start = 3, .parent = 5}), span({.id = 5, .start = 2, .parent = 4}),
        span({.id = 4, .start = 1, .parent = 5})},
       "0:5 1:4 1:6"},
  };
  for (const auto& c : cases) EXPECT_EQ(shape(built(c.spans)), c.expected) << c.name;
}

// Everything a node carries, and the index, as text: two builds of the same spans compare equal.
std::string everything(const SpanTree& tree) {
  std::string out;
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const auto& n = tree[i];
    out += std::to_string(n.spanIdValue()) + " p" + std::to_string(n.parent) + " e" + std::to_string(n.subtreeEnd) + " c" +
           std::to_string(n.childCount) + " d" + std::to_string(n.depth) + " f" + std::to_string(tree.durationFraction(i)) +
           (n.isError ? " error" : "") + (n.isRunning ? " running" : "") + " @" +
           std::to_string(tree.indexOf(n.spanIdValue())) + "; ";
  }
  for (auto r : tree.roots()) out += "r" + std::to_string(r) + " ";
  return out;
}

TEST(SpanTree, SpansInTreeOrderBuildTheSameTreeAsAnyOtherOrder) {
  // Each input is already in tree order (every parent before its children, on the path from the
  // last root; roots and siblings in start order) and is built again with the children moved
  // ahead of the roots (each group keeps its order, so equal starts keep theirs).
  struct Case {
    const char* name;
    std::vector<TelemetrySpan> spans;
  };
  const Case cases[] = {
      {"two roots with subtrees",
       {span({.id = 10, .start = 0, .end = 8}), span({.id = 11, .start = 1, .end = 2, .parent = 10, .error = true}),
        span({.id = 12, .start = 1, .end = 3, .parent = 11, .ended = false}), span({.id = 13, .start = 4, .end = 5, .parent = 10}),
        span({.id = 5, .start = 4, .end = 9}), span({.id = 6, .start = 6, .end = 7, .parent = 5})}},
      {"back up two levels to a sibling",
       {span({.id = 1, .start = 0, .end = 9}), span({.id = 2, .start = 1, .parent = 1}), span({.id = 3, .start = 2, .parent = 2}),
        span({.id = 4, .start = 3, .parent = 3}), span({.id = 5, .start = 3, .parent = 1})}},
      {"equal starts", {span({.id = 1}), span({.id = 3, .parent = 1}), span({.id = 2, .parent = 1}), span({.id = 4})}},
      {"chain", {span({.id = 1}), span({.id = 2, .parent = 1}), span({.id = 3, .parent = 2})}},
  };
  for (const auto& c : cases) {
    std::vector<TelemetrySpan> childrenFirst = c.spans;
    std::stable_partition(childrenFirst.begin(), childrenFirst.end(), [](const TelemetrySpan& s) { return s.parentSpanId.has_value(); });
    const SpanTree inOrder = built(c.spans);
    EXPECT_EQ(everything(inOrder), everything(built(childrenFirst))) << c.name;
    // Tree order is input order.
    for (std::size_t i = 0; i < inOrder.size(); ++i) EXPECT_EQ(inOrder[i].spanIdValue(), c.spans[i].spanId.id) << c.name;
  }
  // Not in tree order: a child before its parent, a later sibling that starts earlier, a root that
  // starts before the previous root, and a parent that is not on the path.
  EXPECT_EQ(shape(built({span({.id = 2, .start = 1, .parent = 1}), span({.id = 1, .start = 0})})), "0:1 1:2");
  EXPECT_EQ(shape(built({span({.id = 1}), span({.id = 2, .start = 2, .parent = 1}), span({.id = 3, .start = 1, .parent = 1})})),
            "0:1 1:3 1:2");
  EXPECT_EQ(shape(built({span({.id = 1, .start = 2}), span({.id = 2, .start = 1})})), "0:2 0:1");
  EXPECT_EQ(shape(built({span({.id = 1}), span({.id = 2, .parent = 1}), span({.id = 3}), span({.id = 4, .parent = 2})})),
            "0:1 1:2 2:4 0:3");
}

TEST(SpanTree, GraphAndTableOrderEqualStartsDifferently) {
  // Same start; 2 ends later but arrives first.
  std::vector<TelemetrySpan> spans = {span({.id = 1, .start = 0, .end = 9}),
                                      span({.id = 2, .start = 1, .end = 5, .parent = 1}),
                                      span({.id = 3, .start = 1, .end = 2, .parent = 1})};
  EXPECT_EQ(shape(built(spans)), "0:1 1:2 1:3");
  EXPECT_EQ(shape(built(spans, true)), "0:1 1:3 1:2");
}

TEST(SpanTree, DurationFractions) {
  auto tree = built({span({.id = 1, .start = 0, .end = 4}), span({.id = 2, .start = 1, .end = 2, .parent = 1}),
                     span({.id = 3, .start = 3, .end = 2, .parent = 1})});
  EXPECT_DOUBLE_EQ(tree.durationFraction(0), 1);
  EXPECT_DOUBLE_EQ(tree.durationFraction(1), 0.25);
  EXPECT_DOUBLE_EQ(tree.durationFraction(2), 0);  // ends before it starts

  auto instant = built({span({.id = 1, .start = 3, .end = 3}), span({.id = 2, .start = 3, .end = 3})});
  EXPECT_DOUBLE_EQ(instant.durationFraction(0), 0);
  EXPECT_DOUBLE_EQ(SpanTree::traceDuration(trace({span({.id = 1, .start = 3, .end = 3})}).spans()), 0.001);
}

TEST(SpanTree, ChildRangesAndLookups) {
  auto tree = built({span({.id = 1, .start = 0}), span({.id = 2, .start = 1, .parent = 1}),
                     span({.id = 3, .start = 2, .parent = 2}), span({.id = 4, .start = 3, .parent = 1})});
  EXPECT_EQ(tree.children(0), (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(tree[0].childCount, 2u);
  EXPECT_EQ(tree[0].subtreeEnd, 4u);
  EXPECT_EQ(tree[1].subtreeEnd, 3u);
  EXPECT_EQ(tree[2].parent, 1u);
  EXPECT_EQ(tree.indexOf(4), 3u);
  EXPECT_EQ(tree.indexOf(99), SpanTreeNode::none);
  EXPECT_EQ(tree[3].id(), hexID(4));
  EXPECT_TRUE(SpanTree::build(zolva::tracekit::TraceSpanList()).empty());
}

TEST(SpanTree, LooksUpEveryIdWhateverOrderTheIdsArriveIn) {
  // The index takes three forms: nodes in ascending id order are their own index, other spans in
  // tree order and spans out of tree order have a sorted one.
  struct Case {
    const char* name;
    std::vector<TelemetrySpan> spans;
  };
  const Case cases[] = {
      {"tree order, ascending ids",
       {span({.id = 10, .start = 0}), span({.id = 20, .start = 1, .parent = 10}), span({.id = 30, .start = 2, .parent = 20}),
        span({.id = 40, .start = 3})}},
      {"tree order, ids in no order",
       {span({.id = 30, .start = 0}), span({.id = 10, .start = 1, .parent = 30}), span({.id = 40, .start = 2, .parent = 10}),
        span({.id = 20, .start = 3})}},
      {"children before parents",
       {span({.id = 20, .start = 1, .parent = 10}), span({.id = 40, .start = 3}), span({.id = 30, .start = 2, .parent = 20}),
        span({.id = 10, .start = 0})}},
  };
  for (const auto& c : cases) {
    const auto tree = built(c.spans);
    ASSERT_EQ(tree.size(), 4u) << c.name;
    for (std::uint32_t i = 0; i < tree.size(); ++i) EXPECT_EQ(tree.indexOf(tree[i].spanIdValue()), i) << c.name;
    for (std::uint64_t missing : {0, 5, 15, 35, 41, 1000}) EXPECT_EQ(tree.indexOf(missing), SpanTreeNode::none) << c.name;
  }
}

TEST(SpanTree, DeepChainWithoutRecursion) {
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t i = 1; i <= 20000; ++i)
    spans.push_back(span({.id = i, .start = double(i), .parent = i > 1 ? std::optional<std::uint64_t>(i - 1) : std::nullopt}));
  auto tree = built(std::move(spans));
  ASSERT_EQ(tree.size(), 20000u);
  EXPECT_EQ(tree[19999].depth, 19999);
  EXPECT_EQ(tree[0].subtreeEnd, 20000u);
}

}  // namespace
}  // namespace skorvel
