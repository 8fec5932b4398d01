#pragma once
// What the Edge design derives from its inputs: its palette, the latest inference events, the
// short deployment ids, the latency bar's segments and the summary's synthetic sparklines.
#include <span>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Color.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Services/DashboardMetrics.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel {

namespace VE {
using C = platform::ui::Color;
inline constexpr C bg = colorFromHex(0x000000u);
inline constexpr C surface = colorFromHex(0x0A0A0Bu);
inline constexpr C surfaceHi = colorFromHex(0x121214u);
inline constexpr C hairline = C::rgb(1, 1, 1, 0.08);
inline constexpr C divider = C::rgb(1, 1, 1, 0.035);
inline constexpr C text = colorFromHex(0xEDEDEDu);
inline constexpr C textMuted = colorFromHex(0xA1A1A1u);
inline constexpr C textFaint = colorFromHex(0x707070u);
inline constexpr C textGhost = colorFromHex(0x3E3E40u);
inline constexpr C green = colorFromHex(0x0FFF9Fu);
inline constexpr C blue = colorFromHex(0x3291FFu);
inline constexpr C orange = colorFromHex(0xF5A623u);
inline constexpr C red = colorFromHex(0xFF4444u);
inline constexpr C violet = colorFromHex(0x8A5CF5u);
}  // namespace VE

struct EdgeEvent {
  std::string relative;
  std::string device;
  std::string model;
  double latencyMs = 0;
  bool ok = true;
};

inline constexpr std::size_t kEdgeEventCount = 30;
// The latest 30 inference calls of all sessions, newest first; equal timestamps keep session
// order, then sample order.
std::vector<EdgeEvent> edgeEvents(std::span<const DashboardSession> sessions, platform::foundation::Date now);
// Under 800 ms is "200"; from 800 on, "5xx".
bool edgeEventIsOK(double latencyMs);

// The id without hyphens, its first 7 characters (grapheme clusters).
std::string edgeShortID(std::string_view sessionID);

// The four segment widths of a latency bar `width` wide: queue, prompt, decode, ttft tail.
struct EdgeLatencySegments {
  double queue = 0, prompt = 0, decode = 0, ttftTail = 0;
};
EdgeLatencySegments edgeLatencySegments(double ms, double width);

// "MEAN 412 MS  ·  P95 902 MS".
std::string edgeLegendFigures(const DashboardMetrics& m);

// `count` values around `baseline` (0.01 at least): a wave of 1.1 periods plus fresh noise.
std::vector<double> edgeSpark(double baseline, int count);
// Bar heights of a sparkline `height` high: scaled to the peak, at least 2.
std::vector<double> edgeSparkHeights(const std::vector<double>& values, double height);

}  // namespace skorvel
