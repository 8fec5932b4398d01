#pragma once
// The fleet as a deployment dashboard: every session a deployment card on a timeline, newest
// first, with a status derived from its errors and age, beside a summary sidebar and a status
// legend. Clicking a card expands or collapses it; nothing else changes.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct VercelDeployMissionControlView {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  bool receiverLive = false;

  struct State {
    std::set<std::string> expandedIDs;  // every card starts collapsed
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

namespace deploy {
// The right-hand column: six KPI tiles and the status legend.
platform::ui::View summarySidebar(const MissionControlMetrics& metrics);
}  // namespace deploy

}  // namespace skorvel
