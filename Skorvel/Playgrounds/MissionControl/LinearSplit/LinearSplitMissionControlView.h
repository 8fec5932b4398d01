#pragma once
// A two-pane screen: a 380-point list of sessions (most errors first) beside the detail of the
// selected one. Clicks and the up and down arrows move the selection; the list takes keyboard
// focus when it appears, so the arrows work at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct LinearSplitMissionControlView {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<NotableSession>> notable;  // kept, not shown
  bool receiverLive = false;

  struct State {
    std::optional<std::string> selectedID;
    bool listFocused = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
