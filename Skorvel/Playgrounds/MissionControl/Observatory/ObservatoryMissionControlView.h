#pragma once
// The Observatory wall: the whole fleet at once as a fixed 4 × 3 grid of telemetry cells under a
// one-line header, laid out to the size it is given. No state, no scrolling, no input.
#include <memory>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct ObservatoryMissionControlView {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  bool receiverLive = false;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
