#pragma once
// The regions of the fleet screen, built by its body on every rendering. Shared colour tokens and
// type helpers live here so every region draws with the same ones.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"
#include "Skorvel/Models/MissionControl/FleetScreen/PulseSessionsModel.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlFleetFeed.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::fleetscreen {

namespace ui = platform::ui;

inline constexpr ui::Color cyan = colorFromHex(0x22D3EEu);
inline constexpr ui::Color errorRed = colorFromHex(0xFF4747u);
inline constexpr ui::Color amber = colorFromHex(0xF5A524u);
inline constexpr ui::Color white(double opacity = 1) { return ui::Color::white(1, opacity); }

inline ui::Font mono(double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Font::system(size, weight, ui::FontDesign::monospaced);
}
inline ui::Font sans(double size, ui::FontWeight weight = ui::FontWeight::regular) { return ui::Font::system(size, weight); }

ui::View heroStrip(const MissionControlMetrics& metrics, bool reduceMotion);
ui::View secondaryStrip(const MissionControlMetrics& metrics, bool reduceMotion);
ui::View runtimeStrip(const MissionControlMetrics& metrics);
ui::View severityDot(MissionControlFleetFeedItem::Severity severity);
ui::View incidentRail(const MissionControlMetrics& metrics, const std::vector<NotableSession>& notable,
                      const std::string& timeWindowLabel, Date now);

// What the register reads and writes of the screen.
struct RegisterInputs {
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::shared_ptr<const std::vector<std::size_t>> rows;  // visible rows, positions into sessions
  std::shared_ptr<PulseSessionsModel> model;
  std::optional<std::string> hoveredSessionID, focusedSessionID;
  // The rows' scroll; each new request brings the row at `revealRow` into view.
  ui::ScrollProxy scroll;
  std::uint64_t revealRequest = 0;
  std::size_t revealRow = 0;
  std::function<void(std::optional<std::string>)> setHovered;  // only while it still names the row
  std::function<void(const std::string& id)> clearHoverIf;
  std::function<void(const SessionSummary&)> open;             // focus the row and inspect it
  ui::Binding<bool> searchFocus;
  std::string searchKeyHint;
  Date now = 0;
};
ui::View sessionsRegister(const RegisterInputs& in);

}  // namespace skorvel::fleetscreen
