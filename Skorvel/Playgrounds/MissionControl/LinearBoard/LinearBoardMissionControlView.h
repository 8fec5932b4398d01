#pragma once
// The fleet as a kanban board: a one-line KPI strip over four lanes of equal width (Live, Degraded,
// Failed, Resolved) of session cards, newest first. Display only: no state, no input.
#include <memory>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct LinearBoardMissionControlView {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  bool receiverLive = false;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
