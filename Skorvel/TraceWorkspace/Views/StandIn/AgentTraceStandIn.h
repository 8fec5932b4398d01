#pragma once
// Stand-in for the agent-trace screen, with the inputs the workspace gives it, until the span
// inspection module provides it.
#include <functional>

#include "Platform/UI/Component.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel::workspace_standin {

enum class AgentTracePerformanceMode { full, embeddedSession };

struct AgentTraceView {
  zolva::tracekit::Trace trace;
  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  std::function<void()> onCreateEvalSet;
  std::function<void()> onOpenTree;
  bool allowsDisplayModeToggle = true;
  AgentTracePerformanceMode performanceMode = AgentTracePerformanceMode::full;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel::workspace_standin

