#pragma once
// What the Mission Control host shows for an opened session until the session detail screen is
// part of this window: its device and trace id and a way to close it.
#include <functional>

#include "Platform/UI/Component.h"
#include "Skorvel/MissionControl/FleetModel/MissionControlModels.h"

namespace skorvel {

struct SessionDetailStandIn {
  SessionSummary session;
  std::function<void()> onClose;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
