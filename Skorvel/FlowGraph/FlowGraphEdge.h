#pragma once

// One drawn connection of the flow graph, from the middle of the parent box's right side to the
// middle of the child box's left side. The flags describe the child end as of the last layout.

#include <cstdint>
#include <optional>
#include <string>


namespace skorvel {

struct FlowGraphEdge {
  std::string id;  // parent id, "->", child id
  std::string fromNodeID;
  std::string toNodeID;
  FlowGraphPoint fromPoint;
  FlowGraphPoint toPoint;
  bool isError = false;         // child status is error
  bool isCriticalPath = false;  // child lasted more than one second
  bool isActive = false;        // child status is running
  std::optional<std::int64_t> tokenCount;  // child output tokens when at least 1

  friend bool operator==(const FlowGraphEdge&, const FlowGraphEdge&) = default;
};

}  // namespace skorvel
