#pragma once
// One step of the agent trace graph: chevron, kind icon, title, duration and token pills, the live
// streaming counter of a running inference and the status indicator. Reports taps; the agent trace
// view decides what selection and expansion mean.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

struct AgentTraceNodeRow {
  std::shared_ptr<const FlowGraphNode> node;
  const zolva::tracekit::TelemetrySpan* span = nullptr;  // only the generic title reads it
  bool isRoot = false;
  bool isSelected = false;
  bool isExpanded = false;
  bool hasChildren = false;
  std::function<void()> onSelect;
  std::function<void()> onToggle;
  // A step with no end yet: its pill reads the time so far.
  std::optional<SpanRun> run;

  struct State {
    bool isHovered = false;
  };

  static std::string formatDuration(double seconds);
  static platform::ui::Color backgroundColor(FlowNodeKind::Case kind);
  static platform::ui::Color backgroundColor(const FlowNodeKind& kind) { return backgroundColor(kind.kindCase()); }
  static std::string symbolName(FlowNodeKind::Case kind);
  static std::string symbolName(const FlowNodeKind& kind) { return symbolName(kind.kindCase()); }
  static std::string title(const FlowGraphNode& node, const zolva::tracekit::TelemetrySpan* span);
  static const char* statusWord(FlowNodeStatus status);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// The dot of a running step: a steady dot under a ring that grows and fades, endlessly.
struct PulsingDot {
  platform::ui::Color color;
  struct State {
    bool isPulsing = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
