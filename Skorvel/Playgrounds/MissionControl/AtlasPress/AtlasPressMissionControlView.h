#pragma once
// The fleet as the front page of a newspaper, cream type on a near-black sheet: masthead and wire
// status, the counts line, a lead story, the runtime roundup with the error digest, briefs on the
// notable sessions and five key figures. No state, no interaction; it clips to the size it is given.
#include <memory>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct AtlasPressMissionControlView {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;  // accepted, not shown
  std::shared_ptr<const std::vector<NotableSession>> notable;
  bool receiverLive = false;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
