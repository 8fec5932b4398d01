#pragma once

// The observable node of one span in the flow graph. Its published members (status, reveal phase,
// live token figures) change only through the live reveal; its layout members are written by the
// flow-graph model. Nodes are shared by reference between the model's list and its index.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/FlowGraph/FlowGraphObservation.h"
#include "Skorvel/FlowGraph/FlowNodeKind.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

enum class FlowNodeStatus { pending, running, completed, error };

// How much of a live node is shown; the layout makes a node taller in each later phase.
enum class RevealPhase : int { started = 0, metrics = 1, streaming = 2, complete = 3 };

// Accepts 0 to 3 only.
std::optional<RevealPhase> revealPhaseFromRawValue(int raw);
inline int rawValue(RevealPhase phase) { return static_cast<int>(phase); }
inline bool operator<(RevealPhase a, RevealPhase b) { return rawValue(a) < rawValue(b); }
inline bool operator<=(RevealPhase a, RevealPhase b) { return rawValue(a) <= rawValue(b); }
inline bool operator>(RevealPhase a, RevealPhase b) { return rawValue(a) > rawValue(b); }
inline bool operator>=(RevealPhase a, RevealPhase b) { return rawValue(a) >= rawValue(b); }

class FlowGraphNode {
 public:
  explicit FlowGraphNode(const zolva::tracekit::TelemetrySpan& span);
  FlowGraphNode(const FlowGraphNode&) = delete;
  FlowGraphNode& operator=(const FlowGraphNode&) = delete;

  // 0 when absent; ints as they are; finite doubles truncated toward zero (0 outside the Int64
  // range); texts that are exactly an optional sign and decimal digits; everything else 0.
  static std::int64_t intAttribute(const zolva::tracekit::TelemetryAttributeValue* value);

  // Constant after creation.
  const std::string id;
  const std::string spanId;
  const std::optional<std::string> parentSpanId;
  const std::string spanName;
  const FlowNodeKind kind;

  // Published.
  FlowGraphTracked<FlowNodeStatus> status;
  FlowGraphTracked<RevealPhase> revealPhase;
  FlowGraphTracked<std::int64_t> liveOutputTokens{0};
  FlowGraphTracked<std::optional<double>> liveTPS;

  const double startTime;
  const double endTime;
  const double duration;  // seconds; negative when the span ends before it starts
  const std::optional<std::string> model;
  const std::optional<std::string> agentName;
  const std::optional<std::string> toolName;
  const std::int64_t inputTokens;
  const std::int64_t outputTokens;
  const std::optional<double> tokensPerSecond;
  const std::optional<double> ttftMs;
  const std::optional<std::string> promptPreview;
  const std::optional<std::string> completionPreview;

  // Layout, written by the flow-graph model.
  FlowGraphPoint position;
  FlowGraphSize size;
  std::vector<std::string> childIDs;
  std::int64_t depth = 0;
};

}  // namespace skorvel
