#pragma once

// The spans of one trace as an ordered forest, stored flat in pre-order: a node's subtree is the
// run of nodes from itself to its subtreeEnd, its first child (if any) follows it directly and
// each later child starts where its elder sibling's subtree ends. Nodes point into the Trace's
// span storage, which the tree keeps alive; nothing is copied.
//
// Roots are the spans whose parent is absent or not in the input. Spans caught in a parent cycle
// are not dropped: of each cycle, the member that comes first in the input becomes a root, so every
// span appears exactly once. Siblings and roots are ordered by start time, ties keeping input order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct SpanTreeNode {
  static constexpr std::uint32_t none = UINT32_MAX;

  const zolva::tracekit::TelemetrySpan* span = nullptr;
  // Copies of what views of large trees read for every node, so walking the tree does not touch
  // the (large) spans: the span id, the depth, error status and whether it runs (isSpanRunning).
  // Nothing else is kept per node, and the depth shares a word with the two flags: a node takes
  // 32 bytes, two to a cache line, so a walk over a large tree reads as few lines as it can.
  std::uint64_t spanId = 0;
  std::uint32_t parent = none;      // index of the parent node
  std::uint32_t subtreeEnd = 0;     // one past the last node of this node's subtree
  std::uint32_t childCount = 0;
  std::int32_t depth : 30 = 0;      // a chain of 2^29 spans is beyond any trace
  bool isError : 1 = false;
  bool isRunning : 1 = false;

  bool hasChildren() const { return childCount > 0; }
  std::uint64_t spanIdValue() const { return spanId; }
  // The node id: 16 lower-case hex digits of the span id.
  std::string id() const;
};

static_assert(sizeof(SpanTreeNode) == 32);

class SpanTree {
 public:
  SpanTree() = default;

  // Builds the tree of `spans` (pointers into `owner`'s storage). Never fails.
  static SpanTree build(const zolva::tracekit::TraceSpanList& spans);

  const std::vector<SpanTreeNode>& nodes() const { return nodes_; }
  std::size_t size() const { return nodes_.size(); }
  bool empty() const { return nodes_.empty(); }
  const SpanTreeNode& operator[](std::size_t i) const { return nodes_[i]; }
  // Indices of the roots, in display order.
  const std::vector<std::uint32_t>& roots() const { return roots_; }

  // Calls f(childIndex) for each child of node i, in order.
  template <class F>
  void forEachChild(std::uint32_t i, F&& f) const {
    for (std::uint32_t c = i + 1; c < nodes_[i].subtreeEnd; c = nodes_[c].subtreeEnd) f(c);
  }
  std::vector<std::uint32_t> children(std::uint32_t i) const;
  // Index of the node of this span id, or SpanTreeNode::none.
  std::uint32_t indexOf(std::uint64_t spanId) const;
  // The duration of node i's span over the trace's duration, clamped to 0...1 (read from the span:
  // only the rows in view ask).
  double durationFraction(std::size_t i) const;

  // Seconds from the earliest start to the latest end; 1 without spans, at least 0.001.
  static double traceDuration(const zolva::tracekit::TraceSpanList& spans);

 private:
  // The build of spans that arrive in the tree's own order (each parent before its children and
  // on the path from the last root to the span before; roots, and each parent's children, in
  // start order), the usual order of a recorded run: one pass over the spans. False, with nothing
  // built, for any other input.
  bool buildInArrivalOrder(const zolva::tracekit::TraceSpanList& spans);

  zolva::tracekit::TraceSpanList spans_;  // keeps the span storage alive
  std::vector<SpanTreeNode> nodes_;
  std::vector<std::uint32_t> roots_;
  double duration_ = 1;  // traceDuration of the spans
  // The index by span id: the ids in ascending order, and the node of each. Both are empty when
  // the nodes' ids ascend: spans that arrive in tree order with ascending ids are their own index.
  bool idsInNodeOrder_ = false;
  std::vector<std::uint64_t> ids_;
  std::vector<std::uint32_t> nodeOfId_;
};

}  // namespace skorvel
