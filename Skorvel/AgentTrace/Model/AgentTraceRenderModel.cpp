#include "Skorvel/AgentTrace/Model/AgentTraceRenderModel.h"

#include <algorithm>

#include "Skorvel/FlowGraph/SpanRunState.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpanId;
using zolva::tracekit::Trace;

AgentTraceGraphSource::AgentTraceGraphSource(Trace trace)
    : trace_(std::move(trace)), tree_(SpanTree::build(trace_.spans())), flowNodes_(tree_.size()) {}

std::shared_ptr<const FlowGraphNode> AgentTraceGraphSource::flowNode(std::uint32_t treeIndex) {
  auto& slot = flowNodes_[treeIndex];
  if (!slot) slot = std::make_shared<const FlowGraphNode>(*tree_[treeIndex].span);
  return slot;
}

void AgentTraceLayoutEngine::layout(std::vector<AgentTraceLayoutNode>& nodes) {
  double y = margin;
  for (auto& n : nodes) {
    const double h = n.isExpanded ? rowHeight + n.detailHeight : rowHeight;
    n.frame = platform::ui::Rect(double(n.depth) * indent + margin, y, rowWidth, h);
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

  std::unordered_set<std::uint64_t> expanded;
  for (const auto& id : expandedNodeIDs)
    if (auto parsed = TelemetrySpanId::fromText(id)) expanded.insert(parsed->id);

  // Pre-order over the arena: a collapsed node's subtree is skipped in one step.
  std::vector<std::uint32_t> positionOfTree(n, SpanTreeNode::none);
  std::vector<char> descended;
  m.flatNodes.reserve(n);
  for (std::uint32_t i = 0; i < n;) {
    const SpanTreeNode& node = tree[i];
    const bool isExpanded = expanded.count(node.spanIdValue()) > 0;
    positionOfTree[i] = static_cast<std::uint32_t>(m.flatNodes.size());
    m.flatNodes.push_back(i);
    AgentTraceLayoutNode layout;
    layout.id = node.id();
    layout.treeIndex = i;
    layout.depth = node.depth;
    layout.isExpanded = isExpanded;
    layout.detailHeight = isExpanded ? detailHeight : 0;
    m.layoutNodes.push_back(std::move(layout));
    const bool hides = node.depth >= collapseDepth && !isExpanded;
    descended.push_back(!hides);
    i = hides ? node.subtreeEnd : i + 1;
  }
  AgentTraceLayoutEngine::layout(m.layoutNodes);
  m.contentSize = AgentTraceLayoutEngine::contentSize(m.layoutNodes);

  m.flowNodes.reserve(m.flatNodes.size());
  for (std::uint32_t t : m.flatNodes) m.flowNodes.push_back(m.source->flowNode(t));

  m.linesByPosition.resize(m.flatNodes.size());
  for (std::uint32_t p = 0; p < m.flatNodes.size(); ++p) {
    const auto begin = static_cast<std::uint32_t>(m.lines.size());
    if (descended[p]) {
      tree.forEachChild(m.flatNodes[p], [&](std::uint32_t c) {
        const auto& child = *tree[c].span;
        AgentTraceLine line;
        line.fromID = m.layoutNodes[p].id;
        line.toPosition = positionOfTree[c];
        line.toID = m.layoutNodes[line.toPosition].id;
        line.fromPosition = p;
        line.isError = child.status.isError();
        line.isRunning = isSpanRunning(child);
        m.lines.push_back(std::move(line));
      });
    }
    m.linesByPosition[p] = {begin, static_cast<std::uint32_t>(m.lines.size())};
  }

  m.positionByID_.reserve(m.flatNodes.size());
  for (std::uint32_t p = 0; p < m.layoutNodes.size(); ++p) m.positionByID_.emplace(m.layoutNodes[p].id, p);
  return m;
}

const SpanTreeNode& AgentTraceRenderModel::treeNode(std::size_t position) const {
  return source->tree()[flatNodes[position]];
}

std::optional<std::size_t> AgentTraceRenderModel::position(const std::string& nodeID) const {
  auto it = positionByID_.find(nodeID);
  if (it == positionByID_.end()) return std::nullopt;
  return it->second;
}

const AgentTraceLayoutNode* AgentTraceRenderModel::layout(const std::string& nodeID) const {
  auto p = position(nodeID);
  return p ? &layoutNodes[*p] : nullptr;
}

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
    if (b == e) continue;
    auto& list = map[layoutNodes[p].id];
    for (auto i = b; i < e; ++i) list.push_back(lines[i].toID);
  }
  return map;
}

std::vector<AgentTraceLine> AgentTraceRenderModel::linesFrom(const std::string& parentID) const {
  auto p = position(parentID);
  if (!p) return {};
  auto [b, e] = linesByPosition[*p];
  return {lines.begin() + b, lines.begin() + e};
}

std::vector<AgentTraceLineAnchor> AgentTraceRenderModel::anchors(std::size_t position) const {
  std::vector<AgentTraceLineAnchor> out;
  auto [b, e] = linesByPosition[position];
  for (auto i = b; i < e; ++i) {
    const auto& child = layoutNodes[lines[i].toPosition];
    out.push_back({child.id, child.depth, child.frame.y + 20, child.frame.x + 20, i + 1 == e});
  }
  return out;
}

bool AgentTraceRenderModel::hasActiveLines() const {
  return std::any_of(lines.begin(), lines.end(), [](const AgentTraceLine& l) { return l.isRunning || l.isError; });
}

}  // namespace skorvel
