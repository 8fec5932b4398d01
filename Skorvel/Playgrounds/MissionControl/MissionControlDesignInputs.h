#pragma once
// What every Mission Control design of the playground is built from: the demo fleet's three values,
// shared and never changed, so a re-render copies pointers, not sessions.
#include <memory>
#include <vector>

#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct MissionControlDesignInputs {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<NotableSession>> notable;
};

}  // namespace skorvel
