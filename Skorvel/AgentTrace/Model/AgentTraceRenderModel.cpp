/*
 * Turns a trace into the rows, frames and connecting lines of its visible steps.
 * AgentTraceGraphSource owns the trace, its span tree and the lazily built flow nodes; make walks
 * that tree once and fills a model that shares the source. Two index spaces run through the model:
 * a tree index names a step in the whole tree, a position names a visible row. flatNodes maps
 * position to tree index and positionOfTree_ maps back, so the lookups by id go from id to tree
 * index to position.
 */
#include "Skorvel/AgentTrace/Model/AgentTraceRenderModel.h"

#include <algorithm>

#include "Platform/Foundation/Hex.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpanId;
using zolva::tracekit::Trace;

// The tree is built from the member, since the parameter has been moved from by then; trace_ must
// therefore be declared before tree_.
AgentTraceGraphSource::AgentTraceGraphSource(Trace trace)
    : trace_(std::move(trace)), tree_(SpanTree::build(trace_.spans())) {}

// Builds a step's flow node on first request and hands out the same one afterwards. The lock
// covers both the sizing and the slot, so concurrent callers get one shared node. treeIndex is not
// checked and must be below the tree's size.
std::shared_ptr<const FlowGraphNode> AgentTraceGraphSource::flowNode(std::uint32_t treeIndex) {
  std::lock_guard lock(flowNodesLock_);
  // Sized when the first step is shown: a model that is only built (or replaced before it is
  // shown) never pays for the slots.
  if (flowNodes_.empty()) flowNodes_.resize(tree_.size());
  auto& slot = flowNodes_[treeIndex];
  if (!slot) slot = std::make_shared<const FlowGraphNode>(*tree_[treeIndex].span);
  return slot;
}

namespace {

// Node ids are exactly the 16 lower-case hex digits the tree's ids are made of.
std::optional<std::uint64_t> spanIdValue(const std::string& nodeID) {
  // Sixteen digits of four bits fill the 64-bit value exactly, so the shifts below lose nothing.
  // "000000000000002a" gives 2 × 16 + 10 = 42; upper-case digits are rejected.
  if (nodeID.size() != 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : nodeID) {
    if (c >= '0' && c <= '9') v = v << 4 | std::uint64_t(c - '0');
    else if (c >= 'a' && c <= 'f') v = v << 4 | std::uint64_t(c - 'a' + 10);
    else return std::nullopt;
  }
  return v;
}

}  // namespace

std::string AgentTraceLayoutNode::id() const { return platform::foundation::hex016(spanId); }
std::string AgentTraceLine::fromID() const { return platform::foundation::hex016(fromSpanId); }
std::string AgentTraceLine::toID() const { return platform::foundation::hex016(toSpanId); }

std::string AgentTraceLine::id() const {
  char from[16], to[16];
  platform::foundation::hex016(fromSpanId, from);
  platform::foundation::hex016(toSpanId, to);
  std::string out;
  // 16 digits, 2 for the arrow and 16 digits make 34. The buffers have no room for a terminator,
  // hence the explicit lengths in the appends.
  out.reserve(34);
  out.append(from, 16).append("->").append(to, 16);
  return out;
}

// Stacks the nodes in their given order, reading depth, isExpanded and detailHeight and writing
// only the frame. make places its rows by the same arithmetic inline, so a change to row height or
// gap rules belongs in both.
void AgentTraceLayoutEngine::layout(std::vector<AgentTraceLayoutNode>& nodes) {
  double y = margin;
  for (auto& n : nodes) {
    const double h = n.isExpanded ? rowHeight + n.detailHeight : rowHeight;
    n.frame = frame(n.depth, y, h);
    y += h + rowGap;
  }
}

platform::ui::Size AgentTraceLayoutEngine::contentSize(const std::vector<AgentTraceLayoutNode>& nodes) {
  // No nodes means no size at all, not a bare margin; make likewise leaves contentSize untouched
  // for an empty tree.
  if (nodes.empty()) return {0, 0};
  double right = 0, bottom = 0;
  for (const auto& n : nodes) {
    right = std::max(right, n.frame.x + n.frame.width);
    bottom = std::max(bottom, n.frame.y + n.frame.height);
  }
  return {right + margin, bottom + margin};
}

// This shared model has no source. position and hasLine test for that, while treeNode, flowNode
// and childIDs dereference it and need a position from a built model.
const AgentTraceRenderModel& AgentTraceRenderModel::empty() {
  static const AgentTraceRenderModel model;
  return model;
}

AgentTraceRenderModel AgentTraceRenderModel::make(const Trace& trace, const std::set<std::string>& expandedNodeIDs,
                                                  double detailHeight, std::int64_t collapseDepth) {
  // Copies the trace into a source of its own. Callers that rebuild for another expansion can pass
  // an existing source to the other overload and keep its tree and flow nodes.
  return make(std::make_shared<AgentTraceGraphSource>(trace), expandedNodeIDs, detailHeight, collapseDepth);
}

AgentTraceRenderModel AgentTraceRenderModel::make(std::shared_ptr<AgentTraceGraphSource> source,
                                                  const std::set<std::string>& expandedNodeIDs, double detailHeight,
                                                  std::int64_t collapseDepth) {
  AgentTraceRenderModel m;
  m.source = std::move(source);
  const SpanTree& tree = m.source->tree();
  const auto n = static_cast<std::uint32_t>(tree.size());

  // Ids are parsed once and sorted, so the walk compares integers by binary search. Text that does
  // not parse as a span id is dropped silently.
  std::vector<std::uint64_t> expanded;
  expanded.reserve(expandedNodeIDs.size());
  for (const auto& id : expandedNodeIDs)
    if (auto parsed = TelemetrySpanId::fromText(id)) expanded.push_back(parsed->id);
  std::sort(expanded.begin(), expanded.end());
  auto isExpandedID = [&](std::uint64_t id) { return std::binary_search(expanded.begin(), expanded.end(), id); };

  // One pre-order pass over the arena (a collapsed node's subtree is skipped in one step) places
  // every visible step, its frame and the range of its lines: a descended node's lines are its
  // children, all of them visible, so the ranges follow from the child counts alone. A visible
  // step's own line is written when the walk reaches it, into its parent's range (the parent
  // came first and its frame is placed), so the tree is read once.
  const auto visibleBound = static_cast<std::size_t>(n);
  // Entries left at none mark steps hidden under a collapsed one; position and hasLine rely on
  // this to tell hidden from visible.
  m.positionOfTree_.assign(n, SpanTreeNode::none);
  m.flatNodes.reserve(visibleBound);
  m.layoutNodes.reserve(visibleBound);
  m.linesByPosition.reserve(visibleBound);
  m.lines.resize(n);  // at most one line per step; trimmed to the count after the walk
  using Engine = AgentTraceLayoutEngine;
  double y = Engine::margin, right = 0, bottom = 0;
  double left = 0, top = 0, activeRight = 0, activeBottom = 0;
  std::uint32_t lineCount = 0;
  for (std::uint32_t i = 0; i < n;) {
    const SpanTreeNode& node = tree[i];
    const bool isExpanded = !expanded.empty() && isExpandedID(node.spanIdValue());
    const auto position = static_cast<std::uint32_t>(m.flatNodes.size());
    m.positionOfTree_[i] = position;
    m.flatNodes.push_back(i);
    AgentTraceLayoutNode& layout = m.layoutNodes.emplace_back();
    layout.spanId = node.spanIdValue();
    layout.treeIndex = i;
    layout.depth = node.depth;
    layout.isExpanded = isExpanded;
    layout.detailHeight = isExpanded ? detailHeight : 0;
    const double h = Engine::rowHeight + layout.detailHeight;
    layout.frame = Engine::frame(node.depth, y, h);
    right = std::max(right, layout.frame.x + layout.frame.width);
    bottom = std::max(bottom, y + h);
    y += h + Engine::rowGap;
    // With collapseDepth 2, a step at depth 2 is still shown but its children are not, unless its
    // own id is in the expanded set. Expanding a step thus opens both its detail area and its
    // children.
    const bool hides = node.depth >= collapseDepth && !isExpanded;
    const std::uint32_t lines = hides ? 0 : node.childCount;
    // The range starts empty; each child's line extends it.
    m.linesByPosition.emplace_back(lineCount, lineCount);
    lineCount += lines;
    if (node.parent != SpanTreeNode::none) {
      const std::uint32_t from = m.positionOfTree_[node.parent];
      AgentTraceLine& line = m.lines[m.linesByPosition[from].second++];
      line.fromSpanId = m.layoutNodes[from].spanId;
      line.toSpanId = node.spanIdValue();
      line.fromPosition = from;
      line.toPosition = position;
      line.isError = node.isError;
      line.isRunning = node.isRunning;
      if (line.isError || line.isRunning) {
        const auto& fromFrame = m.layoutNodes[from].frame;
        const auto& toFrame = layout.frame;
        // The first active line seeds the bounds; starting from the zeros would pin left and top
        // to 0.
        if (!m.hasActiveLines_) left = fromFrame.x, top = fromFrame.y, activeRight = toFrame.x, activeBottom = toFrame.y;
        m.hasActiveLines_ = true;
        left = std::min(left, fromFrame.x), top = std::min(top, fromFrame.y);
        activeRight = std::max(activeRight, toFrame.x), activeBottom = std::max(activeBottom, toFrame.y);
      }
    }
    i = hides ? node.subtreeEnd : i + 1;
  }
  m.lines.resize(lineCount);
  if (!m.layoutNodes.empty()) m.contentSize = {right + Engine::margin, bottom + Engine::margin};

  // The box spans the frame origins shifted by 20, the offset that anchors uses as well. A parent
  // at (10, 10) and a child at (40, 70) give origin (30, 30) and size 30 by 60.
  if (m.hasActiveLines_) m.activeLineBounds = platform::ui::Rect(left + 20, top + 20, activeRight - left, activeBottom - top);
  return m;
}

const SpanTreeNode& AgentTraceRenderModel::treeNode(std::size_t position) const {
  return source->tree()[flatNodes[position]];
}

// Gives nothing for a malformed id, an id the tree does not know, and a step that is currently
// hidden.
std::optional<std::size_t> AgentTraceRenderModel::position(const std::string& nodeID) const {
  if (!source) return std::nullopt;
  const auto value = spanIdValue(nodeID);
  if (!value) return std::nullopt;
  const std::uint32_t t = source->tree().indexOf(*value);
  if (t == SpanTreeNode::none || positionOfTree_[t] == SpanTreeNode::none) return std::nullopt;
  return positionOfTree_[t];
}

std::shared_ptr<const FlowGraphNode> AgentTraceRenderModel::flowNode(std::size_t position) const {
  return source->flowNode(flatNodes[position]);
}

// The pointer refers into layoutNodes, so it is good only while this model lives and that vector
// is unchanged.
const AgentTraceLayoutNode* AgentTraceRenderModel::layout(const std::string& nodeID) const {
  auto p = position(nodeID);
  return p ? &layoutNodes[*p] : nullptr;
}

// Reads the tree rather than the lines, so the children of a collapsed step are listed too, unlike
// in parentChildMap and linesFrom.
std::vector<std::string> AgentTraceRenderModel::childIDs(std::size_t position) const {
  std::vector<std::string> out;
  const SpanTree& tree = source->tree();
  tree.forEachChild(flatNodes[position], [&](std::uint32_t c) { out.push_back(tree[c].id()); });
  return out;
}

std::unordered_map<std::string, std::vector<std::string>> AgentTraceRenderModel::parentChildMap() const {
  std::unordered_map<std::string, std::vector<std::string>> map;
  for (std::size_t p = 0; p < linesByPosition.size(); ++p) {
    auto [b, e] = linesByPosition[p];
    // Leaves and collapsed steps get no key, so look parents up with find rather than at.
    if (b == e) continue;
    auto& list = map[layoutNodes[p].id()];
    for (auto i = b; i < e; ++i) list.push_back(lines[i].toID());
  }
  return map;
}

std::vector<AgentTraceLine> AgentTraceRenderModel::linesFrom(const std::string& parentID) const {
  auto p = position(parentID);
  if (!p) return {};
  auto [b, e] = linesByPosition[*p];
  return {lines.begin() + b, lines.begin() + e};
}

bool AgentTraceRenderModel::hasLine(std::uint64_t fromSpanId, std::uint64_t toSpanId) const {
  // Every visible step below a root has exactly one line, from its tree parent (which is visible).
  if (!source) return false;
  const SpanTree& tree = source->tree();
  const std::uint32_t t = tree.indexOf(toSpanId);
  if (t == SpanTreeNode::none || positionOfTree_[t] == SpanTreeNode::none) return false;
  const std::uint32_t parent = tree[t].parent;
  // Only the direct parent matches; a grandparent's id gives false.
  return parent != SpanTreeNode::none && tree[parent].spanIdValue() == fromSpanId;
}

std::vector<AgentTraceLineAnchor> AgentTraceRenderModel::anchors(std::size_t position) const {
  std::vector<AgentTraceLineAnchor> out;
  auto [b, e] = linesByPosition[position];
  for (auto i = b; i < e; ++i) {
    const auto& child = layoutNodes[lines[i].toPosition];
    // The last field is true for the final child alone: with three children the flags are false,
    // false, true.
    out.push_back({child.id(), child.depth, child.frame.y + 20, child.frame.x + 20, i + 1 == e});
  }
  return out;
}

}  // namespace skorvel
