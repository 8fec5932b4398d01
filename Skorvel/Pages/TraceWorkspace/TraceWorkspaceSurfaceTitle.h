#pragma once
// A surface's title, the shown trace's name: on one line, cut in the middle where the surface is
// too narrow for it (both ends of a name like "invoke_agent travel-planner" read), whole in the
// tooltip.
#include <string>

#include "Platform/UI/View.h"

namespace skorvel {

platform::ui::View traceWorkspaceSurfaceTitle(const std::string& name);

}  // namespace skorvel
