#pragma once
// The agent-flow card's execution list until the span-inspection views arrive: the trace's root
// spans by name, lazily; a click selects the span and opens or closes its step.
#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct ExecutionFlowStandIn {
  zolva::tracekit::Trace trace;
  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  std::optional<std::string> expandedStepSpanId;
  std::function<void(std::optional<std::string>)> setExpandedStepSpanId;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
