#pragma once
// The execution flow's content: one agent group per top-level span with its direct children as
// steps, each step's metrics line, and the overview facts and previews of the inline step detail.
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/FlowGraph/FlowNodeKind.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct AgentGroup {
  std::string id;  // the root's span id
  const zolva::tracekit::TelemetrySpan* rootSpan = nullptr;
  std::vector<const zolva::tracekit::TelemetrySpan*> children;  // by start time, ties in span order
  FlowNodeKind kind;
  double duration = 0;  // not clamped
  bool hasError = false;
};

struct ExecutionFlowModel {
  // Groups of `trace`, whose spans they point into. Without roots (a fragment of a larger trace)
  // one group headed by the earliest span holds all the others.
  static std::vector<AgentGroup> agentGroups(const zolva::tracekit::Trace& trace);
  // The first text of the kind's payload; "span" for a generic step.
  static std::string kindTitle(const FlowNodeKind& kind);
  // "120→48 tok · 42.5 t/s · TTFT 180ms" for an inference step; by kind for the others.
  static std::optional<std::string> metricsLine(const zolva::tracekit::TelemetrySpan& span);
};

// One cell of the inline step detail's overview grid.
struct OverviewCell {
  std::string label;
  std::string value;
  std::optional<FlowNodeStatus> dot;
  friend bool operator==(const OverviewCell&, const OverviewCell&) = default;
};

struct InlineStepDetailModel {
  // STATUS, DURATION, the kind's own cells, AGENT, TOOL, KIND, STARTED (local time in `timeZone`).
  static std::vector<OverviewCell> overviewCells(const zolva::tracekit::TelemetrySpan& span,
                                                 std::string_view timeZone = "UTC");
  // The first 120 characters of the trimmed prompt and completion texts, when present.
  static std::optional<std::string> inputPreview(const zolva::tracekit::TelemetrySpan& span);
  static std::optional<std::string> outputPreview(const zolva::tracekit::TelemetrySpan& span);
};

}  // namespace skorvel
