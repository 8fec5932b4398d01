#pragma once
// The fleet as a grid of eight dark cards under a small header: error rate, latency, coverage,
// runtimes, error categories, throughput, incidents and the newest sessions. No state; it scrolls.
#include <memory>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct VercelEdgeMissionControlView {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<NotableSession>> notable;  // accepted, not shown
  bool receiverLive = false;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
