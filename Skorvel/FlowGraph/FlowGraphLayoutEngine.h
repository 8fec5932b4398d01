#pragma once

// Sizes and places the nodes of a flow graph as left-to-right trees: each parent is centred on the
// block of its children's subtrees, root trees are stacked from the top. Keeps no state.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Skorvel/FlowGraph/FlowGraphNode.h"

namespace skorvel {

using FlowGraphNodeIndex = std::unordered_map<std::string, std::shared_ptr<FlowGraphNode>>;

class FlowGraphLayoutEngine {
 public:
  FlowGraphLayoutEngine() = delete;

  static constexpr double rootX = 40;
  static constexpr double topY = 40;
  static constexpr double rootGap = 48;
  static constexpr double columnGap = 60;
  static constexpr double siblingGap = 24;

  // Box size of a kind before the reveal-phase extra, and the extra height of a phase.
  static FlowGraphSize baseSize(FlowNodeKind::Case kind);
  static double phaseExtraHeight(RevealPhase phase);

  // Writes `size` of every listed node and `position` of every node reached from `roots`.
  // Iterative throughout, so deep parent chains cannot exhaust the stack; an id met twice (a
  // cycle in the child lists) is not walked again.
  static void layout(const std::vector<std::shared_ptr<FlowGraphNode>>& nodes, const FlowGraphNodeIndex& nodesByID,
                     const std::vector<std::string>& roots);
};

}  // namespace skorvel
