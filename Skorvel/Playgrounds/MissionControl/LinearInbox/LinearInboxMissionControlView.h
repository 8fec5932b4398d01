#pragma once
// The fleet as a dense inbox: a metric rail, a column header, one row per session in severity
// order (a click highlights a row), and a footer of key hints with the session count. The list
// fades in once on first appearance, at once under reduce motion.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct LinearInboxMissionControlView {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  bool receiverLive = false;

  struct State {
    std::optional<std::string> selectedSessionID;
    bool rowsAppeared = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
