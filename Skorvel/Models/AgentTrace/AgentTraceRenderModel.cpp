#include "Skorvel/Models/AgentTrace/AgentTraceRenderModel.h"

#include <algorithm>
#include <iterator>

#include "Platform/Foundation/Hex.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpanId;
using zolva::tracekit::Trace;

AgentTraceGraphSource::AgentTraceGraphSource(Trace trace)
    : trace_(std::move(trace)), tree_(SpanTree::build(trace_.spans())) {}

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
std::string AgentTraceRenderModel::lineID(const AgentTraceLine& line) const {
  char from[16], to[16];
  platform::foundation::hex016(fromSpanId(line), from);
  platform::foundation::hex016(toSpanId(line), to);
  std::string out;
  out.reserve(34);
  out.append(from, 16).append("->").append(to, 16);
  return out;
}

void AgentTraceLayoutEngine::layout(std::vector<AgentTraceLayoutNode>& nodes) {
  double y = margin;
  for (auto& n : nodes) {
    const double h = n.isExpanded ? rowHeight + n.detailHeight : rowHeight;
    n.frame = frame(n.depth, y, h);
    y += h + rowGap;
  }
}

platform::ui::Size AgentTraceLayoutEngine::contentSize(const std::vector<AgentTraceLayoutNode>& nodes) {
  if (nodes.empty()) return {0, 0};
  double right = 0, bottom = 0;
  for (const auto& n : nodes) {
    right = std::max(right, n.frame.x + n.frame.width);
    bottom = std::max(bottom, n.frame.y + n.frame.height);
  }
  return {right + margin, bottom + margin};
}

const AgentTraceRenderModel& AgentTraceRenderModel::empty() {
  static const AgentTraceRenderModel model;
  return model;
}

AgentTraceRenderModel AgentTraceRenderModel::make(const Trace& trace, const std::set<std::string>& expandedNodeIDs,
                                                  double detailHeight, std::int64_t collapseDepth) {
  return make(std::make_shared<AgentTraceGraphSource>(trace), expandedNodeIDs, detailHeight, collapseDepth);
}

AgentTraceRenderModel AgentTraceRenderModel::make(std::shared_ptr<AgentTraceGraphSource> source,
                                                  const std::set<std::string>& expandedNodeIDs, double detailHeight,
                                                  std::int64_t collapseDepth) {
  AgentTraceRenderModel m;
  m.source = std::move(source);
  const SpanTree& tree = m.source->tree();
  const auto n = static_cast<std::uint32_t>(tree.size());

  std::vector<std::uint64_t> expanded;
  expanded.reserve(expandedNodeIDs.size());
  for (const auto& id : expandedNodeIDs)
    if (auto parsed = TelemetrySpanId::fromText(id)) expanded.push_back(parsed->id);
  std::sort(expanded.begin(), expanded.end());
  auto isExpandedID = [&](std::uint64_t id) { return std::binary_search(expanded.begin(), expanded.end(), id); };

  // One pre-order pass over the arena (a collapsed node's subtree is skipped in one step) places
  // every visible step and the lines to its children: a descended node's children are all visible,
  // so its lines are appended when the walk reaches it, and each child, reached later, fills in its
  // own end of its line. Every array is written front to back, once. Frames are not stored: only the
  // expanded positions are kept, from which frame() places any step, and the content's height and
  // the active lines' bounds are placed from them after the walk.
  m.detailHeight_ = detailHeight;
  m.collapseDepth_ = collapseDepth;
  // While no step is hidden, position and tree index agree and neither map is written.
  bool identity = true;
  std::vector<AgentTraceLine> lines;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> linesByPosition;
  std::vector<std::uint32_t> flatNodes, positionOfTree, activeLines;
  linesByPosition.reserve(n);
  lines.reserve(n);  // at most one line per step
  std::int64_t deepest = 0;
  for (std::uint32_t i = 0; i < n;) {
    const SpanTreeNode& node = tree[i];
    const bool isExpanded = !expanded.empty() && isExpandedID(node.spanIdValue());
    const auto position = m.visibleCount_++;
    if (!identity) positionOfTree.push_back(position), flatNodes.push_back(i);
    if (isExpanded) m.expandedPositions_.push_back(position);
    deepest = std::max<std::int64_t>(deepest, node.depth);
    const bool hides = node.depth >= collapseDepth && !isExpanded;
    // The range holds the lines to the children; its end moves up as each child is reached.
    const auto firstLine = static_cast<std::uint32_t>(lines.size());
    linesByPosition.emplace_back(firstLine, firstLine);
    if (!hides)
      for (std::uint32_t c = 0; c < node.childCount; ++c) lines.push_back({.fromPosition = position});
    if (node.parent != SpanTreeNode::none) {
      const std::uint32_t from = identity ? node.parent : positionOfTree[node.parent];
      AgentTraceLine& line = lines[linesByPosition[from].second++];
      line.toPosition = position;
      line.isError = node.isError;
      line.isRunning = node.isRunning;
      m.hasActiveLines_ = m.hasActiveLines_ || line.isError || line.isRunning;
    }
    if (hides && node.subtreeEnd > i + 1) {
      if (identity) {
        identity = false;
        positionOfTree.reserve(n);
        flatNodes.reserve(n);
        for (std::uint32_t t = 0; t <= i; ++t) positionOfTree.push_back(t), flatNodes.push_back(t);
      }
      positionOfTree.insert(positionOfTree.end(), node.subtreeEnd - i - 1, SpanTreeNode::none);
      i = node.subtreeEnd;
    } else {
      ++i;
    }
  }
  // The deepest step is the widest.
  if (m.visibleCount_ > 0) {
    const auto widest = AgentTraceLayoutEngine::frame(deepest, 0, 0);
    m.contentSize.width = widest.x + widest.width + AgentTraceLayoutEngine::margin;
  }
  if (m.hasActiveLines_)
    for (std::uint32_t i = 0; i < lines.size(); ++i)
      if (lines[i].isError || lines[i].isRunning) activeLines.push_back(i);
  m.lines = SharedArray(std::move(lines));
  m.linesByPosition = SharedArray(std::move(linesByPosition));
  m.activeLines = SharedArray(std::move(activeLines));
  m.flatNodes_ = SharedArray(std::move(flatNodes));
  m.positionOfTree_ = SharedArray(std::move(positionOfTree));
  m.placeFromExpansion();
  return m;
}

void AgentTraceRenderModel::placeFromExpansion() {
  // Rows never overlap and go down the canvas, so the last one is the lowest.
  if (visibleCount_ > 0) {
    const auto last = frame(visibleCount_ - 1);
    contentSize.height = last.y + last.height + AgentTraceLayoutEngine::margin;
  }
  // From icon centre (20 into a row) to icon centre.
  auto boundsOf = [&](bool runningOnly) {
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (std::size_t k = 0; k < activeLines.size(); ++k) {
      const AgentTraceLine& line = lines[activeLines[k]];
      if (runningOnly && !line.isRunning) continue;
      const auto from = frame(line.fromPosition), to = frame(line.toPosition);
      if (!any) left = from.x, top = from.y, right = to.x, bottom = to.y;
      any = true;
      left = std::min(left, from.x), top = std::min(top, from.y);
      right = std::max(right, to.x), bottom = std::max(bottom, to.y);
    }
    return any ? platform::ui::Rect(left + 20, top + 20, right - left, bottom - top) : platform::ui::Rect();
  };
  activeLineBounds = boundsOf(false);
  runningLineBounds = boundsOf(true);
}

std::optional<AgentTraceRenderModel> AgentTraceRenderModel::withExpanded(const std::set<std::string>& expandedNodeIDs) const {
  if (!source) return std::nullopt;
  // Only a shown step's expansion counts: a hidden one stays hidden with all it holds.
  std::vector<std::uint32_t> expanded;
  for (const auto& id : expandedNodeIDs)
    if (auto p = position(id)) expanded.push_back(static_cast<std::uint32_t>(*p));
  std::sort(expanded.begin(), expanded.end());
  std::vector<std::uint32_t> changed;
  std::set_symmetric_difference(expanded.begin(), expanded.end(), expandedPositions_.begin(), expandedPositions_.end(),
                                std::back_inserter(changed));
  const SpanTree& tree = source->tree();
  for (const std::uint32_t p : changed) {
    const std::uint32_t t = treeIndex(p);
    // Such a step hides its subtree while closed and shows it while open.
    if (tree[t].depth >= collapseDepth_ && tree[t].subtreeEnd > t + 1) return std::nullopt;
  }
  AgentTraceRenderModel m = *this;
  m.expandedPositions_ = std::move(expanded);
  m.placeFromExpansion();
  return m;
}

std::optional<std::size_t> AgentTraceRenderModel::parentPosition(std::size_t position) const {
  const std::uint32_t parent = treeNode(position).parent;
  if (parent == SpanTreeNode::none) return std::nullopt;
  return positionOfTreeIndex(parent);
}

std::size_t AgentTraceRenderModel::firstPositionReaching(double y, double offset, bool strictly) const {
  std::size_t lo = 0, hi = visibleCount_;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const double at = frame(mid).y + offset;
    if (strictly ? at > y : at >= y) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

std::uint32_t AgentTraceRenderModel::positionOfTreeIndex(std::uint32_t treeIndex) const {
  return positionOfTree_.empty() ? treeIndex : positionOfTree_[treeIndex];
}

bool AgentTraceRenderModel::isExpandedAt(std::size_t position) const {
  return std::binary_search(expandedPositions_.begin(), expandedPositions_.end(), position);
}

platform::ui::Rect AgentTraceRenderModel::frame(std::size_t position) const {
  using Engine = AgentTraceLayoutEngine;
  // Every row above is rowHeight high plus the gap, and each expanded one above adds its detail.
  const auto above = std::lower_bound(expandedPositions_.begin(), expandedPositions_.end(), position);
  const auto expandedAbove = static_cast<std::size_t>(above - expandedPositions_.begin());
  const bool isExpanded = above != expandedPositions_.end() && *above == position;
  const double y = Engine::margin + double(position) * (Engine::rowHeight + Engine::rowGap) + double(expandedAbove) * detailHeight_;
  return Engine::frame(treeNode(position).depth, y, isExpanded ? Engine::rowHeight + detailHeight_ : Engine::rowHeight);
}

AgentTraceLayoutNode AgentTraceRenderModel::layoutNode(std::size_t position) const {
  const SpanTreeNode& node = treeNode(position);
  AgentTraceLayoutNode out;
  out.spanId = node.spanIdValue();
  out.treeIndex = treeIndex(position);
  out.isExpanded = isExpandedAt(position);
  out.depth = node.depth;
  out.detailHeight = out.isExpanded ? detailHeight_ : 0;
  out.frame = frame(position);
  return out;
}

std::vector<AgentTraceLayoutNode> AgentTraceRenderModel::layoutNodes() const {
  std::vector<AgentTraceLayoutNode> out;
  out.reserve(visibleCount_);
  for (std::size_t p = 0; p < visibleCount_; ++p) out.push_back(layoutNode(p));
  return out;
}

const SpanTreeNode& AgentTraceRenderModel::treeNode(std::size_t position) const {
  return source->tree()[treeIndex(position)];
}

std::optional<std::size_t> AgentTraceRenderModel::position(const std::string& nodeID) const {
  if (!source) return std::nullopt;
  const auto value = spanIdValue(nodeID);
  if (!value) return std::nullopt;
  const std::uint32_t t = source->tree().indexOf(*value);
  if (t == SpanTreeNode::none || positionOfTreeIndex(t) == SpanTreeNode::none) return std::nullopt;
  return positionOfTreeIndex(t);
}

std::shared_ptr<const FlowGraphNode> AgentTraceRenderModel::flowNode(std::size_t position) const {
  return source->flowNode(treeIndex(position));
}

std::optional<AgentTraceLayoutNode> AgentTraceRenderModel::layout(const std::string& nodeID) const {
  auto p = position(nodeID);
  if (!p) return std::nullopt;
  return layoutNode(*p);
}

std::vector<std::string> AgentTraceRenderModel::childIDs(std::size_t position) const {
  std::vector<std::string> out;
  const SpanTree& tree = source->tree();
  tree.forEachChild(treeIndex(position), [&](std::uint32_t c) { out.push_back(tree[c].id()); });
  return out;
}

std::unordered_map<std::string, std::vector<std::string>> AgentTraceRenderModel::parentChildMap() const {
  std::unordered_map<std::string, std::vector<std::string>> map;
  for (std::size_t p = 0; p < linesByPosition.size(); ++p) {
    auto [b, e] = linesByPosition[p];
    if (b == e) continue;
    auto& list = map[id(p)];
    for (auto i = b; i < e; ++i) list.push_back(id(lines[i].toPosition));
  }
  return map;
}

std::vector<AgentTraceLine> AgentTraceRenderModel::linesFrom(const std::string& parentID) const {
  auto p = position(parentID);
  if (!p) return {};
  auto [b, e] = linesByPosition[*p];
  return {lines.begin() + b, lines.begin() + e};
}

bool AgentTraceRenderModel::hasLine(std::uint64_t fromSpan, std::uint64_t toSpan) const {
  // Every visible step below a root has exactly one line, from its tree parent (which is visible).
  if (!source) return false;
  const SpanTree& tree = source->tree();
  const std::uint32_t t = tree.indexOf(toSpan);
  if (t == SpanTreeNode::none || positionOfTreeIndex(t) == SpanTreeNode::none) return false;
  const std::uint32_t parent = tree[t].parent;
  return parent != SpanTreeNode::none && tree[parent].spanIdValue() == fromSpan;
}

std::vector<AgentTraceLineAnchor> AgentTraceRenderModel::anchors(std::size_t position) const {
  std::vector<AgentTraceLineAnchor> out;
  auto [b, e] = linesByPosition[position];
  for (auto i = b; i < e; ++i) {
    const auto child = lines[i].toPosition;
    const auto f = frame(child);
    out.push_back({id(child), treeNode(child).depth, f.y + 20, f.x + 20, i + 1 == e});
  }
  return out;
}

}  // namespace skorvel
