#pragma once
// The trace workspace's agent-trace surface until the workspace lands: a list of the loaded traces,
// the agent trace of the selected one (the first when none is selected) and the selected span.
#include "Platform/UI/Component.h"

namespace skorvel {

struct AgentTraceSurfaceStandIn {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
