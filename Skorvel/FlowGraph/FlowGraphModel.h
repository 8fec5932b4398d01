#pragma once

// The flow graph of one trace: one node per span, parent/child links, depths, layout and edges.
// Built once off the main thread right after creation, then grown span by span and laid out again
// on the main thread only. Its variable members are tracked, so views that read them re-render.

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Skorvel/FlowGraph/FlowGraphObservation.h"
#include "Skorvel/FlowGraph/FlowGraphEdge.h"
#include "Skorvel/FlowGraph/FlowGraphLayoutEngine.h"
#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class FlowGraphModel {
 public:
  FlowGraphModel();
  FlowGraphModel(const FlowGraphModel&) = delete;
  FlowGraphModel& operator=(const FlowGraphModel&) = delete;

  const std::string& id() const { return id_; }

  // Fills the (empty) model from a trace.
  void build(const zolva::tracekit::Trace& trace);
  // Takes in one span; a span id the model already took in changes nothing.
  void addSpan(const zolva::tracekit::TelemetrySpan& span);
  // Recomputes links, depths, the layout and the edges from the current nodes.
  void rebuildLayout();

  const std::vector<std::shared_ptr<FlowGraphNode>>& nodes() const { return nodes_.get(); }
  const std::vector<FlowGraphEdge>& edges() const { return edges_.get(); }
  const std::optional<std::string>& selectedNodeID() const { return selectedNodeID_.get(); }
  const FlowGraphNodeIndex& nodesByID() const { return nodesByID_.get(); }
  // The node of a span id text, or nullptr.
  FlowGraphNode* node(const std::string& id) const;

  // Tracked members, for observers that want to subscribe without reading.
  const FlowGraphTracked<std::vector<std::shared_ptr<FlowGraphNode>>>& trackedNodes() const { return nodes_; }
  const FlowGraphTracked<std::vector<FlowGraphEdge>>& trackedEdges() const { return edges_; }

 private:
  void relink(std::vector<std::string>& roots);

  std::string id_;
  FlowGraphTracked<std::vector<std::shared_ptr<FlowGraphNode>>> nodes_;
  FlowGraphTracked<std::vector<FlowGraphEdge>> edges_;
  FlowGraphTracked<std::optional<std::string>> selectedNodeID_;
  FlowGraphTracked<FlowGraphNodeIndex> nodesByID_;
  FlowGraphTracked<std::unordered_set<std::string>> previousSpanIDs_;
};

}  // namespace skorvel
