#pragma once
// The Edge palette, type and the pieces every card shares: the card chrome, its title, the signed
// change chip, the sparkline and the upward triangle.
#include <functional>
#include <string>
#include <vector>

#include "Platform/UI/Font.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::vedge {

namespace VedgePalette {
using C = platform::ui::Color;
inline constexpr C accent = colorFromHex(0x0070F3u);
inline constexpr C bg = colorFromHex(0x050505u);
inline constexpr C surface = colorFromHex(0x0C0C0Eu);
inline constexpr C surfaceHi = colorFromHex(0x141417u);
inline constexpr C hairline = C::white().opacity(0.08);
inline constexpr C divider = C::white().opacity(0.04);
inline constexpr C text = colorFromHex(0xEDEDEDu);
inline constexpr C textMuted = colorFromHex(0xA1A1A1u);
inline constexpr C textFaint = colorFromHex(0x6E6E6Eu);
inline constexpr C textGhost = colorFromHex(0x3A3A3Du);
inline constexpr C green = colorFromHex(0x0FFF9Fu);
inline constexpr C warn = colorFromHex(0xF5A623u);
inline constexpr C red = colorFromHex(0xFF4D4Fu);
}  // namespace VedgePalette

// Monospaced system type, or the default design where a card says so.
inline platform::ui::Font edgeMono(double size, platform::ui::FontWeight weight) {
  return platform::ui::Font::system(size, weight, platform::ui::FontDesign::monospaced);
}
inline platform::ui::Font edgeSans(double size, platform::ui::FontWeight weight) {
  return platform::ui::Font::system(size, weight);
}

platform::ui::Shape Triangle();
platform::ui::View edgeCard(platform::ui::View content);
platform::ui::View cardLabel(std::string title);
platform::ui::View deltaChip(double value, bool positiveIsGood, const std::function<std::string(double)>& formatter);
platform::ui::View sparkline(std::vector<double> values);
// A card's column: leading, spacing 14, beginning with its title.
platform::ui::View cardStack(platform::ui::Views children);

platform::ui::View errorRateCard(const MissionControlMetrics& m);
platform::ui::View latencyCard(const MissionControlMetrics& m);
platform::ui::View fleetCoverageCard(const MissionControlMetrics& m);
platform::ui::View runtimeGridCard(const MissionControlMetrics& m);
platform::ui::View errorCategoryCard(const MissionControlMetrics& m);
platform::ui::View throughputCard(const MissionControlMetrics& m);
platform::ui::View incidentsCard(const MissionControlMetrics& m, Date now);
platform::ui::View sessionsStripCard(const std::vector<SessionSummary>& sessions);

}  // namespace skorvel::vedge
