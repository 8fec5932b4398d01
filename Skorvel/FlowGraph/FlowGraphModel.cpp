#include "Skorvel/FlowGraph/FlowGraphModel.h"

#include <algorithm>
#include <limits>

#include "Platform/Foundation/Uuid.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

namespace {

FlowGraphEdge makeEdge(const FlowGraphNode& parent, const FlowGraphNode& child) {
  FlowGraphEdge e;
  e.id = parent.id + "->" + child.id;
  e.fromNodeID = parent.id;
  e.toNodeID = child.id;
  e.fromPoint = {parent.position.x + parent.size.width, parent.position.y + parent.size.height / 2};
  e.toPoint = {child.position.x, child.position.y + child.size.height / 2};
  const FlowNodeStatus status = child.status.get();
  e.isError = status == FlowNodeStatus::error;
  e.isCriticalPath = child.duration > 1.0;
  e.isActive = status == FlowNodeStatus::running;
  if (child.outputTokens >= 1) e.tokenCount = child.outputTokens;
  return e;
}

std::vector<FlowGraphEdge> makeEdges(const std::vector<std::shared_ptr<FlowGraphNode>>& nodes,
                                     const FlowGraphNodeIndex& index) {
  std::vector<FlowGraphEdge> edges;
  edges.reserve(nodes.size());
  for (const auto& node : nodes) {
    for (const auto& childID : node->childIDs) {
      auto it = index.find(childID);
      if (it != index.end()) edges.push_back(makeEdge(*node, *it->second));
    }
  }
  return edges;
}

}  // namespace

FlowGraphModel::FlowGraphModel() : id_(platform::foundation::makeUuid()) {}

FlowGraphNode* FlowGraphModel::node(const std::string& id) const {
  const auto& index = nodesByID_.get();
  auto it = index.find(id);
  return it == index.end() ? nullptr : it->second.get();
}

// Steps shared by build and relayout: links children to present parents in list order, finds and
// sorts the roots, assigns depths and sorts child lists (iteratively). Expects empty child lists.
void FlowGraphModel::relink(std::vector<std::string>& roots) {
  const auto& nodes = nodes_.get();
  const auto& index = nodesByID_.get();

  // Child pointers beside the id lists, so sorting compares start times without id lookups.
  std::unordered_map<const FlowGraphNode*, std::vector<FlowGraphNode*>> children;
  std::vector<FlowGraphNode*> rootNodes;
  for (const auto& node : nodes) {
    FlowGraphNode* parent = nullptr;
    if (node->parentSpanId) {
      auto it = index.find(*node->parentSpanId);
      if (it != index.end()) parent = it->second.get();
    }
    if (parent) {
      parent->childIDs.push_back(node->id);
      children[parent].push_back(node.get());
    } else {
      rootNodes.push_back(node.get());
    }
  }
  auto earlier = [](const FlowGraphNode* a, const FlowGraphNode* b) { return a->startTime < b->startTime; };
  std::stable_sort(rootNodes.begin(), rootNodes.end(), earlier);

  // Each node has one parent, so a walk from the roots meets every reachable node once; nodes in
  // a cycle of parent ids are never reached and keep depth 0 and their unsorted child lists.
  std::vector<std::pair<FlowGraphNode*, std::int64_t>> stack;
  roots.clear();
  roots.reserve(rootNodes.size());
  for (FlowGraphNode* root : rootNodes) {
    roots.push_back(root->id);
    stack.push_back({root, 0});
    while (!stack.empty()) {
      auto [node, depth] = stack.back();
      stack.pop_back();
      node->depth = depth;
      auto kids = children.find(node);
      if (kids == children.end()) continue;
      auto& list = kids->second;
      std::stable_sort(list.begin(), list.end(), earlier);
      for (std::size_t i = 0; i < list.size(); ++i) node->childIDs[i] = list[i]->id;
      for (auto it = list.rbegin(); it != list.rend(); ++it) stack.push_back({*it, depth + 1});
    }
  }
}

void FlowGraphModel::build(const Trace& trace) {
  std::vector<std::shared_ptr<FlowGraphNode>> nodes;
  FlowGraphNodeIndex index;
  std::unordered_set<std::string> ids;
  const auto ordered = trace.orderedSpans();
  nodes.reserve(ordered.size());
  index.reserve(ordered.size());
  ids.reserve(ordered.size());
  for (const TelemetrySpan& span : ordered) {
    auto node = std::make_shared<FlowGraphNode>(span);
    index.emplace(node->id, node);
    ids.insert(node->id);
    nodes.push_back(std::move(node));
  }
  // Store the nodes first so the shared steps can read them; observers hear of them in order.
  nodes_.mutate([&](auto& v) { v = std::move(nodes); });
  std::vector<std::string> roots;
  // The shared steps read the index; fill it before linking.
  nodesByID_.mutate([&](auto& m) { m = std::move(index); });
  relink(roots);
  FlowGraphLayoutEngine::layout(nodes_.get(), nodesByID_.get(), roots);
  edges_.set(makeEdges(nodes_.get(), nodesByID_.get()));
  previousSpanIDs_.set(std::move(ids));
}

void FlowGraphModel::addSpan(const TelemetrySpan& span) {
  std::string spanID = span.spanId.text();
  if (previousSpanIDs_.get().contains(spanID)) return;
  previousSpanIDs_.mutate([&](auto& s) { s.insert(spanID); });
  auto node = std::make_shared<FlowGraphNode>(span);
  if (node->parentSpanId) {
    if (FlowGraphNode* parent = this->node(*node->parentSpanId)) {
      parent->childIDs.push_back(node->id);
      node->depth = parent->depth + 1;
    }
  }
  nodes_.mutate([&](auto& v) { v.push_back(node); });
  nodesByID_.mutate([&](auto& m) { m.emplace(node->id, node); });
  rebuildLayout();
}

void FlowGraphModel::rebuildLayout() {
  for (const auto& node : nodes_.get()) {
    node->childIDs.clear();
    node->depth = 0;
  }
  std::vector<std::string> roots;
  relink(roots);
  FlowGraphLayoutEngine::layout(nodes_.get(), nodesByID_.get(), roots);
  edges_.mutate([&](auto& e) { e = makeEdges(nodes_.get(), nodesByID_.get()); });
}

}  // namespace skorvel
