#pragma once

// The snapshot the graph mode of the agent trace screen draws from: for one trace and one set of
// expanded node ids, the visible steps in pre-order (indices into the span tree), one flow-graph
// node per visible step, each step's frame on the canvas, the connector lines and lookups by id.
//
// The span tree and the flow-graph nodes belong to an AgentTraceGraphSource that every model of
// the same trace shares: an expansion change builds a new model over the same source and rebuilds
// only the flattening, the frames and the lines.
//
// A model of 100,000 visible steps stays cheap: a step's frame follows from its position, its depth
// and the expanded steps above it, so frames and layout nodes are made on demand (for the rows in
// view) instead of stored; lines carry only positions (ids and texts come from the tree), lookups by
// id go through the tree's index, and a step's flow-graph node is made the first time something
// asks for it (in practice: when its row comes into view).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/Models/SpanInspector/SpanTree.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

// The span tree of one trace (built from Trace::spans, so equal start times keep arrival order)
// and the flow-graph node of each tree node, made when it is first asked for and never changed
// afterwards, so every model over the source hands out the same node for a step.
class AgentTraceGraphSource {
 public:
  explicit AgentTraceGraphSource(zolva::tracekit::Trace trace);
  const zolva::tracekit::Trace& trace() const { return trace_; }
  const SpanTree& tree() const { return tree_; }
  // Safe from any thread; the node itself is main-thread only once it is shown.
  std::shared_ptr<const FlowGraphNode> flowNode(std::uint32_t treeIndex);

 private:
  zolva::tracekit::Trace trace_;
  SpanTree tree_;
  std::mutex flowNodesLock_;
  std::vector<std::shared_ptr<const FlowGraphNode>> flowNodes_;
};

struct AgentTraceLayoutNode {
  std::uint64_t spanId = 0;
  std::uint32_t treeIndex = 0;
  bool isExpanded = false;  // beside the index, so a node takes one cache line
  std::int64_t depth = 0;
  double detailHeight = 0;
  platform::ui::Rect frame;
  // The node id: 16 lower-case hex digits of the span id.
  std::string id() const;
  friend bool operator==(const AgentTraceLayoutNode&, const AgentTraceLayoutNode&) = default;
};

// A connector from a visible step to one of its visible children, by positions in the model's
// visible list (12 bytes: a model of 100,000 steps holds as many lines). The model gives the
// span ids and the texts.
struct AgentTraceLine {
  std::uint32_t fromPosition = 0;
  std::uint32_t toPosition = 0;
  bool isError = false;
  bool isRunning = false;
  bool isCriticalPath = false;  // nothing sets or draws it
  friend bool operator==(const AgentTraceLine&, const AgentTraceLine&) = default;
};

struct AgentTraceLineAnchor {
  std::string nodeID;
  std::int64_t depth = 0;
  double iconCenterY = 0;
  double iconCenterX = 0;
  bool isLastChild = false;
  friend bool operator==(const AgentTraceLineAnchor&, const AgentTraceLineAnchor&) = default;
};

struct AgentTraceLayoutEngine {
  static constexpr double rowHeight = 40, rowGap = 8, indent = 32, margin = 16, rowWidth = 400;
  // The frame of a row `height` high at `depth` whose top is at `y`.
  static platform::ui::Rect frame(std::int64_t depth, double y, double height) {
    return {double(depth) * indent + margin, y, rowWidth, height};
  }
  // Rows narrow to the width the graph is shown in, so each keeps its duration and status in view
  // (the name gives way), down to this width; a deeper row than that leaves scrolls sideways.
  static constexpr double minimumRowWidth = 200;
  // The width of a row whose left edge is at `x` in a graph shown `viewportWidth` wide.
  static double fittedRowWidth(double x, double viewportWidth) {
    return std::clamp(viewportWidth - x - margin, minimumRowWidth, rowWidth);
  }
  static void layout(std::vector<AgentTraceLayoutNode>& nodes);
  static platform::ui::Size contentSize(const std::vector<AgentTraceLayoutNode>& nodes);
};

// An array that the models made from one walk of the tree share, read-only: a model made from
// another by opening or closing cards keeps its lines and maps without copying them.
template <class T>
class SharedArray {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = const_iterator;

  SharedArray() = default;
  explicit SharedArray(std::vector<T> items) : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

  const std::vector<T>& get() const {
    static const std::vector<T> none;
    return items_ ? *items_ : none;
  }
  operator const std::vector<T>&() const { return get(); }
  std::size_t size() const { return get().size(); }
  bool empty() const { return get().empty(); }
  const T& operator[](std::size_t i) const { return get()[i]; }
  const T* data() const { return get().data(); }
  const_iterator begin() const { return get().begin(); }
  const_iterator end() const { return get().end(); }
  friend bool operator==(const SharedArray& a, const std::vector<T>& b) { return a.get() == b; }

 private:
  std::shared_ptr<const std::vector<T>> items_;
};

class AgentTraceRenderModel {
 public:
  static constexpr double detailExpandedHeight = 200;
  static constexpr std::int64_t autoCollapseDepth = 4;

  static AgentTraceRenderModel make(const zolva::tracekit::Trace& trace, const std::set<std::string>& expandedNodeIDs,
                                    double detailExpandedHeight = AgentTraceRenderModel::detailExpandedHeight,
                                    std::int64_t autoCollapseDepth = AgentTraceRenderModel::autoCollapseDepth);
  // The same over an existing source: reuses its tree and flow-graph nodes.
  static AgentTraceRenderModel make(std::shared_ptr<AgentTraceGraphSource> source,
                                    const std::set<std::string>& expandedNodeIDs,
                                    double detailExpandedHeight = AgentTraceRenderModel::detailExpandedHeight,
                                    std::int64_t autoCollapseDepth = AgentTraceRenderModel::autoCollapseDepth);
  static const AgentTraceRenderModel& empty();
  // The same model with other steps expanded, made from this one without walking the tree, when
  // that shows and hides the same steps (the steps opened or closed are above the collapse depth
  // or have no children); nullopt when it does not, and make() is needed.
  std::optional<AgentTraceRenderModel> withExpanded(const std::set<std::string>& expandedNodeIDs) const;

  std::shared_ptr<AgentTraceGraphSource> source;  // absent in the empty model
  platform::ui::Size contentSize;
  SharedArray<AgentTraceLine> lines;  // parents in display order, children in child order
  // Per visible position: the range [begin, end) of its lines in `lines` (its visible children).
  SharedArray<std::pair<std::uint32_t, std::uint32_t>> linesByPosition;

  bool isEmpty() const { return visibleCount_ == 0; }
  std::size_t visibleCount() const { return visibleCount_; }
  // The tree index of the visible step at `position` (the visible steps are in pre-order).
  std::uint32_t treeIndex(std::size_t position) const {
    return flatNodes_.empty() ? static_cast<std::uint32_t>(position) : flatNodes_[position];
  }
  const SpanTreeNode& treeNode(std::size_t position) const;
  const zolva::tracekit::TelemetrySpan& span(std::size_t position) const { return *treeNode(position).span; }
  std::string id(std::size_t position) const { return treeNode(position).id(); }
  // The frame of the visible step at `position` (logarithmic in the number of expanded steps).
  platform::ui::Rect frame(std::size_t position) const;
  // The layout node of the visible step at `position`, made on demand.
  AgentTraceLayoutNode layoutNode(std::size_t position) const;
  // Every layout node in display order: what AgentTraceLayoutEngine::layout gives for the steps.
  std::vector<AgentTraceLayoutNode> layoutNodes() const;
  // The flow-graph node of the visible step at `position`, shared with every model of the source.
  std::shared_ptr<const FlowGraphNode> flowNode(std::size_t position) const;
  // Position of the visible step with this id, if any.
  std::optional<std::size_t> position(const std::string& nodeID) const;
  std::optional<AgentTraceLayoutNode> layout(const std::string& nodeID) const;

  // The ids of all tree children of a visible step (visible or not), in child order.
  std::vector<std::string> childIDs(std::size_t position) const;
  // For each visible step with at least one visible child: those children's ids.
  std::unordered_map<std::string, std::vector<std::string>> parentChildMap() const;
  std::vector<AgentTraceLine> linesFrom(const std::string& parentID) const;
  // The span ids at the ends of one of this model's lines, and its id: the two node ids joined
  // by "->", the key of its draw-in.
  std::uint64_t fromSpanId(const AgentTraceLine& line) const { return treeNode(line.fromPosition).spanIdValue(); }
  std::uint64_t toSpanId(const AgentTraceLine& line) const { return treeNode(line.toPosition).spanIdValue(); }
  std::string lineID(const AgentTraceLine& line) const;
  // Whether this model has the line from one span to another (ids by value, so a line of any
  // model of the trace can be asked about).
  bool hasLine(std::uint64_t fromSpan, std::uint64_t toSpan) const;
  // One anchor per visible child of the step at `position`, in child order.
  std::vector<AgentTraceLineAnchor> anchors(std::size_t position) const;
  // The visible position of the step's parent; none for a root (a visible step's parent shows).
  std::optional<std::size_t> parentPosition(std::size_t position) const;
  // The first visible position whose frame's top plus `offset` is at least `y`, or with
  // `strictly` beyond it (visibleCount() when there is none): frames go down the canvas in
  // display order.
  std::size_t firstPositionReaching(double y, double offset, bool strictly = false) const;
  // Whether a line is running or failed (the animated layer exists only then).
  bool hasActiveLines() const { return hasActiveLines_; }
  // The indices in `lines` of the running and failed lines, ascending.
  SharedArray<std::uint32_t> activeLines;
  // The box from icon centre to icon centre around every running or failed line (empty without).
  platform::ui::Rect activeLineBounds;
  // The same box around the running lines alone, whose dashes move (empty without).
  platform::ui::Rect runningLineBounds;
  // A line runs from its parent's icon down and to the right to its child's: its box is never empty.
  bool hasRunningLines() const { return !runningLineBounds.isEmpty(); }

 private:
  bool isExpandedAt(std::size_t position) const;
  std::uint32_t positionOfTreeIndex(std::uint32_t treeIndex) const;
  // The content's height and the active lines' bounds from the expanded positions.
  void placeFromExpansion();

  bool hasActiveLines_ = false;
  double detailHeight_ = 0;
  std::int64_t collapseDepth_ = autoCollapseDepth;
  std::uint32_t visibleCount_ = 0;
  // Tree index per visible position and visible position per tree index (or none); both empty
  // when every step is visible, as position and tree index then agree.
  SharedArray<std::uint32_t> flatNodes_;
  SharedArray<std::uint32_t> positionOfTree_;
  std::vector<std::uint32_t> expandedPositions_;  // ascending visible positions of expanded steps
};

}  // namespace skorvel
