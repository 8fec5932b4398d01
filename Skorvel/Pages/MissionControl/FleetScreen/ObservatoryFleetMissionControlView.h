#pragma once
// The production fleet screen of Mission Control: top bar, hero and secondary KPI strips, runtime
// strip, then the sessions register beside the incident rail, on the grained page canvas. Up and
// Down move a row focus over the visible sessions (wrapping), Return opens the focused one,
// Ctrl+F focuses the search field. The screen owns its session list model, so filters and sort
// survive every new computation of the metrics.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/MissionControl/FleetScreen/PulseSessionsModel.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlFleetFeed.h"

namespace skorvel {

struct ObservatoryFleetMissionControlView {
  // Shared, never changed once handed over: a re-render copies pointers, not sessions.
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  bool receiverLive = false;       // a trace arrived within the last seconds
  bool receiverListening = false;  // the receiver runs: "Listening" rather than "Idle" between arrivals
  std::string timeWindowLabel = "Last 24h";
  std::string comparisonWindowLabel = "Previous 24h";

  struct State {
    std::shared_ptr<PulseSessionsModel> sessionsModel = std::make_shared<PulseSessionsModel>();
    std::optional<std::string> hoveredSessionID;
    std::optional<std::string> focusedSessionID;
    bool searchFocused = false;
    // The register's scroll, and the row the arrows last focused (each move brings it in).
    platform::ui::ScrollProxy registerScroll;
    std::uint64_t revealRequest = 0;
    std::size_t revealRow = 0;
  };

  // The screen over one computed state (its metrics, sessions and notable sessions).
  static ObservatoryFleetMissionControlView make(std::shared_ptr<const MissionControlMetrics> metrics, bool receiverLive,
                                                 std::string timeWindowLabel = "Last 24h",
                                                 std::string comparisonWindowLabel = "Previous 24h");

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  bool operator==(const ObservatoryFleetMissionControlView&) const = default;

  // Keyboard navigation over the visible rows; ignored while the search field has focus.
  static platform::ui::KeyResult moveFocus(State& s, const std::vector<SessionSummary>& sessions,
                                           const std::vector<NotableSession>& notable, int delta);
};

}  // namespace skorvel
