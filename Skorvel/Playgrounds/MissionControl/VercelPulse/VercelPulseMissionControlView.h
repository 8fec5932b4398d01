#pragma once
// The fleet as one dark scrolling page: top bar, three hero figures, runtime and error breakdowns
// beside an activity feed, a filterable, sortable, keyboard-walked sessions table and a footer of
// throughput figures. Its state is the hovered and focused session, the table's filters and sort,
// and the search field's focus; Ctrl+F anywhere focuses the search field.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Models/MissionControl/FleetScreen/PulseSessionsModel.h"

namespace skorvel {

struct VercelPulseMissionControlView {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  bool receiverLive = false;

  struct State {
    std::optional<std::string> hoveredSessionID;
    std::optional<std::string> focusedSessionID;
    std::shared_ptr<PulseSessionsModel> sessionsModel = std::make_shared<PulseSessionsModel>();
    bool searchFocused = false;
    // The sessions section holds keyboard focus from the start, so the arrows work at once.
    bool sectionFocused = true;
  };

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
