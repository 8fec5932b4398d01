#pragma once
// What the Flow design derives: its palette, the tiles' synthetic series, the delta capsule's
// symbol, the error ring's progress and the session cards' texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Services/DashboardMetrics.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel {

namespace VF {
using C = platform::ui::Color;
inline constexpr C bg = colorFromHex(0x000000u);
inline constexpr C surface = colorFromHex(0x0A0A0Au);
inline constexpr C hairline = C::rgb(1, 1, 1, 0.08);
inline constexpr C hairlineHi = C::rgb(1, 1, 1, 0.14);
inline constexpr C text = colorFromHex(0xEDEDEDu);
inline constexpr C textMuted = colorFromHex(0xA1A1A1u);
inline constexpr C textFaint = colorFromHex(0x666666u);
inline constexpr C textGhost = colorFromHex(0x444444u);
inline constexpr C blue = colorFromHex(0x3291FFu);
inline constexpr C cyan = colorFromHex(0x00D1FFu);
inline constexpr C magenta = colorFromHex(0xF81CE5u);
inline constexpr C pink = colorFromHex(0xFF0080u);
inline constexpr C emerald = colorFromHex(0x17C964u);
inline constexpr C neonGreen = colorFromHex(0x0FFF9Fu);
inline constexpr C amber = colorFromHex(0xF5A623u);
inline constexpr C orange = colorFromHex(0xFF6B2Cu);
inline constexpr C rose = colorFromHex(0xFF4444u);
inline constexpr C red = colorFromHex(0xEE0000u);
inline constexpr C violet = colorFromHex(0x8A5CF5u);
inline constexpr C purple = colorFromHex(0xC755E8u);
}  // namespace VF

struct FlowPoint {
  std::uint64_t id = 0;  // fresh and random per point
  double x = 0;
  double y = 0;  // never negative
};

// `count` points around `base`: a wave whose phase is the base, a drift and fresh noise of
// ±0.1 amp; negative values clamp to 0.
std::vector<FlowPoint> flowSyntheticSeries(double base, double amp, int count);

// "arrow.down.right" for a delta starting with U+2212, "arrow.up.right" for "+", else "dot.scope".
std::string_view flowDeltaSymbol(std::string_view delta);
// errorRate × 8, at most 1, at least 0.05.
double flowRingProgress(double errorRate);
// "3 anomaly" while there are errors, else "clean".
std::string flowErrorDelta(const DashboardMetrics& m);
// The first character (grapheme cluster) of the device name.
std::string flowAvatarLetter(std::string_view deviceName);
// "8 calls · 4m 40s".
std::string flowSessionSubtitle(const DashboardSession& s);

inline constexpr std::size_t kFlowStripCards = 4;
inline constexpr int kFlowAgentCells = 12;

}  // namespace skorvel
