#pragma once
// The Pulse palette, type and shared pieces: rules, the column header, the triangle mark, the
// sparkline shape, and the sections the page stacks.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Font.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Models/MissionControl/FleetScreen/PulseSessionsModel.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::vpulse {

namespace Pulse {
using C = platform::ui::Color;
inline constexpr C canvas = colorFromHex(0x000000u);
inline constexpr C rule = C::white().opacity(0.08);
inline constexpr C accentBlue = colorFromHex(0x0070F3u);
inline constexpr C errorRed = colorFromHex(0xFF4747u);
inline constexpr C warnAmber = colorFromHex(0xF5A524u);
inline constexpr C white(double opacity = 1) { return C::white().opacity(opacity); }
}  // namespace Pulse

inline platform::ui::Font pulseMono(double size, platform::ui::FontWeight w = platform::ui::FontWeight::regular) {
  return platform::ui::Font::system(size, w, platform::ui::FontDesign::monospaced);
}
inline platform::ui::Font pulseSans(double size, platform::ui::FontWeight w = platform::ui::FontWeight::regular) {
  return platform::ui::Font::system(size, w);
}

platform::ui::Shape pulseTriangle();
// A polyline through heights (0 bottom, 1 top) spread over the width; fewer than two: nothing.
platform::ui::Shape pulseSparkline(std::vector<double> points);
// A horizontal rule, 1 point high, full width.
platform::ui::View pulseDivider();
// Cells side by side, each taking an equal share, with a 1-point rule between each two as tall as
// the row itself (the rules lie over the gaps the cells leave for them).
platform::ui::View ruledRow(platform::ui::Views cells, platform::ui::VAlign alignment);
platform::ui::View columnHeader(std::string title, std::string subtitle);

// What the sessions table and the feed read and write of the page's state.
struct PulseSessionsInputs {
  std::shared_ptr<const std::vector<SessionSummary>> sessions;
  std::vector<const SessionSummary*> visible;
  std::shared_ptr<PulseSessionsModel> model;
  std::optional<std::string> hoveredSessionID, focusedSessionID;
  std::function<void(std::optional<std::string>)> setHovered;
  std::function<void(const std::string&)> clearHoverIf;
  std::function<void(const std::string&)> focus;
  platform::ui::Binding<bool> searchFocus;
  std::string keyHint;
  Date now = 0;
};

platform::ui::View topBar(bool receiverLive);
platform::ui::View heroStrip(const MissionControlMetrics& m);
platform::ui::View twoColumnSection(const MissionControlMetrics& m, const std::vector<NotableSession>& notable,
                                    const PulseSessionsInputs& in);
platform::ui::View sessionsContainer(const PulseSessionsInputs& in);
platform::ui::View footerStrip(const MissionControlMetrics& m);

}  // namespace skorvel::vpulse
