/*
 * Turns a trace into table rows in a single walk over its span tree. The walk carries one path of
 * sibling flags from row to row; each row appends the innermost part of that path to the shared
 * flag array and records where its range starts and how long it is. Token sums are left out of the
 * walk and computed per row on request.
 */
#include "Skorvel/Models/AgentTrace/AgentTraceTableRows.h"

#include <algorithm>
#include <limits>

#include "Platform/Foundation/Hex.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Models/SpanInspector/SpanTree.h"

namespace skorvel {

std::int64_t AgentTraceTableRowModel::totalTokens() const {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(inputTokens, outputTokens, &sum)) return std::numeric_limits<std::int64_t>::max();
  return sum;
}

AgentTraceTableRows AgentTraceTableRows::make(const zolva::tracekit::Trace& trace) {
  using TTA = TraceTelemetryAttributes;
  AgentTraceTableRows out;
  out.trace = trace;
  const SpanTree tree = SpanTree::build(trace.orderedSpans());
  out.rows.reserve(tree.size());
  // The path's flags, one per level below the root, rebuilt as the walk goes down and up.
  std::vector<char> path;
  for (std::uint32_t i = 0; i < tree.size(); ++i) {
    const SpanTreeNode& node = tree[i];
    const auto& span = *node.span;
    bool isLast;
    if (node.parent == SpanTreeNode::none) {
      isLast = node.subtreeEnd == tree.size();
    } else {
      // The last child's subtree ends where its parent's does: under a parent ending at 4, a child
      // spanning 1 to 3 has a later sibling, one spanning 3 to 4 has none.
      isLast = node.subtreeEnd == tree[node.parent].subtreeEnd;
    }
    const auto level = static_cast<std::size_t>(node.depth);
    if (level > 0) {
      // Pre-order leaves the ancestors' flags in place, so resizing only drops deeper levels or
      // adds this one.
      path.resize(level);
      path[level - 1] = isLast ? 0 : 1;
    } else {
      path.clear();
    }
    AgentTraceTableRowModel row;
    platform::foundation::hex016(node.spanIdValue(), row.id.digits);
    row.rowNumber = static_cast<std::int64_t>(out.rows.size()) + 1;
    row.span = &span;
    row.depth = node.depth;
    // At depth 130 the flags of levels 3 to 130 are kept.
    const std::size_t keep = std::min(path.size(), AgentTraceTableRowModel::maxContinuationColumns);
    row.continuationBegin = static_cast<std::uint32_t>(out.continuations.size());
    row.continuationCount = static_cast<std::uint32_t>(keep);
    out.continuations.insert(out.continuations.end(), path.end() - static_cast<std::ptrdiff_t>(keep), path.end());
    row.hasChildren = node.hasChildren();
    row.isLastSibling = isLast;
    row.kind = FlowNodeKind::classifyCase(span);
    // What spanStepStatus says, from the flags the tree copied out of the trace's facts: the
    // span's status and end are not read.
    row.status = node.isError ? FlowNodeStatus::error : node.isRunning ? FlowNodeStatus::running : FlowNodeStatus::completed;
    row.duration = span.endTime - span.startTime;
    const auto input = TTA::intValue(span.attributes, TTA::inputTokenKeys);
    const auto output = TTA::intValue(span.attributes, TTA::outputTokenKeys);
    // A missing count also becomes 0 here, so only tokensReported tells it from a reported 0.
    row.inputTokens = input.value_or(0);
    row.outputTokens = output.value_or(0);
    row.tokensReported = input || output;
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace skorvel
