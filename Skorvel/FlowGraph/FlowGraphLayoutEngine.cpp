/*
 * Lays out the graph in three passes. Box sizes come first, then a post-order walk records each
 * subtree's height, and a pre-order walk turns those heights into positions; each pass reads what
 * the earlier ones wrote, so their order is fixed. Child lists and roots must be final before the
 * call, which is why `FlowGraphModel` relinks the nodes first and makes the edges, which read
 * position and size, afterwards.
 */
#include "Skorvel/FlowGraph/FlowGraphLayoutEngine.h"

#include <unordered_set>
#include <utility>

namespace skorvel {

using Point = FlowGraphPoint;
using Size = FlowGraphSize;

Size FlowGraphLayoutEngine::baseSize(FlowNodeKind::Case kind) {
  switch (kind) {
    case FlowNodeKind::Case::agent: return {200, 80};
    case FlowNodeKind::Case::inference: return {180, 64};
    case FlowNodeKind::Case::tool: return {160, 56};
    case FlowNodeKind::Case::stage: return {120, 40};
    case FlowNodeKind::Case::embedding: return {160, 56};
    case FlowNodeKind::Case::safetyCheck: return {160, 56};
    case FlowNodeKind::Case::generic: return {140, 48};
  }
  return {140, 48};
}

double FlowGraphLayoutEngine::phaseExtraHeight(RevealPhase phase) {
  switch (phase) {
    case RevealPhase::started: return 0;
    case RevealPhase::metrics: return 16;
    case RevealPhase::streaming: return 32;
    case RevealPhase::complete: return 48;
  }
  return 0;
}

namespace {

FlowGraphNode* lookup(const FlowGraphNodeIndex& index, const std::string& id) {
  auto it = index.find(id);
  return it == index.end() ? nullptr : it->second.get();
}

}  // namespace

void FlowGraphLayoutEngine::layout(const std::vector<std::shared_ptr<FlowGraphNode>>& nodes,
                                   const FlowGraphNodeIndex& nodesByID, const std::vector<std::string>& roots) {
  for (const auto& node : nodes) {
    // An inference node in its streaming phase becomes 64 + 32 = 96 high; the width does not
    // depend on the phase.
    Size s = baseSize(node->kind.kindCase());
    s.height += phaseExtraHeight(node->revealPhase.get());
    node->size = s;
  }

  // Subtree heights, post-order, recorded per node.
  std::unordered_map<const FlowGraphNode*, double> heights;
  heights.reserve(nodes.size());
  std::unordered_set<const FlowGraphNode*> entered;
  entered.reserve(nodes.size());
  struct Frame {
    FlowGraphNode* node;
    bool expanded;
  };
  std::vector<Frame> stack;
  for (const auto& rootID : roots) {
    FlowGraphNode* root = lookup(nodesByID, rootID);
    if (!root || entered.contains(root)) continue;
    stack.push_back({root, false});
    entered.insert(root);
    while (!stack.empty()) {
      Frame& f = stack.back();
      FlowGraphNode* node = f.node;
      if (!f.expanded) {
        // Set before the pushes below, because `push_back` may reallocate the stack and leave `f`
        // dangling; `node` was copied out for the same reason.
        f.expanded = true;
        // Push children in reverse so they finish in order (the order does not change the sums).
        for (auto it = node->childIDs.rbegin(); it != node->childIDs.rend(); ++it) {
          FlowGraphNode* child = lookup(nodesByID, *it);
          if (child && entered.insert(child).second) stack.push_back({child, false});
        }
        continue;
      }
      stack.pop_back();
      double own = node->size.height;
      if (node->childIDs.empty()) {
        heights[node] = own;
        continue;
      }
      double sum = 0;
      for (const auto& childID : node->childIDs) {
        FlowGraphNode* child = lookup(nodesByID, childID);
        if (!child) continue;  // height 0, but still a sibling for the gap count below
        auto h = heights.find(child);
        // A child that was entered but is not finished, as in a cycle, has no height yet and
        // counts as 0.
        if (h != heights.end()) sum += h->second;
      }
      // The list is not empty here; with an empty one the unsigned `size() - 1` would wrap to a
      // huge gap count.
      sum += siblingGap * static_cast<double>(node->childIDs.size() - 1);
      // Two started tool nodes under a started agent give 56 + 24 + 56 = 136, more than the
      // agent's own 80. A single started stage child gives 40, so the agent's 80 wins.
      heights[node] = std::max(sum, own);
    }
  }

  auto recorded = [&](const FlowGraphNode* node) {
    if (!node) return 0.0;
    auto it = heights.find(node);
    return it == heights.end() ? 0.0 : it->second;
  };

  // Placement, pre-order.
  struct Place {
    FlowGraphNode* node;
    double x;
    double centre;
  };
  std::vector<Place> work;
  std::unordered_set<const FlowGraphNode*> placed;
  placed.reserve(nodes.size());
  double cursor = topY;
  for (const auto& rootID : roots) {
    FlowGraphNode* root = lookup(nodesByID, rootID);
    double h = recorded(root);
    if (root && !placed.contains(root)) work.push_back({root, rootX, cursor + h / 2});
    // Runs for a missing root too, which has height 0 and still uses up one gap.
    cursor += h + rootGap;
    while (!work.empty()) {
      Place p = work.back();
      work.pop_back();
      if (!placed.insert(p.node).second) continue;
      FlowGraphNode* node = p.node;
      node->position = Point{p.x, p.centre - node->size.height / 2};
      if (node->childIDs.empty()) continue;
      double total = 0;
      for (const auto& childID : node->childIDs) total += recorded(lookup(nodesByID, childID));
      // Summed again rather than taken from `heights`, which may hold the parent's own larger
      // height. For the agent with two tools as first root, the centre is 40 + 68 = 108, the block
      // starts at 108 - 68 = 40, and the children's tops land at 40 and 120, with x at 40 + 200 +
      // 60 = 300.
      total += siblingGap * static_cast<double>(node->childIDs.size() - 1);
      double childCursor = p.centre - total / 2;
      double childX = p.x + node->size.width + columnGap;
      std::vector<Place> children;
      children.reserve(node->childIDs.size());
      for (const auto& childID : node->childIDs) {
        FlowGraphNode* child = lookup(nodesByID, childID);
        double t = recorded(child);
        if (child) children.push_back({child, childX, childCursor + t / 2});
        childCursor += t + siblingGap;
      }
      // Pushed in reverse so that the first child is popped, and its subtree placed, first.
      for (auto it = children.rbegin(); it != children.rend(); ++it) work.push_back(*it);
    }
  }
}

}  // namespace skorvel
