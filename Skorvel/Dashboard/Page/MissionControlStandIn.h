#pragma once
// What the Dashboard page shows for Mission Control until the fleet screen is part of this window.
#include "Platform/UI/Component.h"

namespace skorvel {

struct MissionControlStandIn {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
