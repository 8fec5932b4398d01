#pragma once
// The Deploy design's colours and the fonts it repeats.
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployModel.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::deploy::VdeployPalette {

using platform::ui::Color;

inline constexpr Color accent = colorFromHex(0x0070F3u);
inline constexpr Color bg = colorFromHex(0x050505u);
inline constexpr Color surface = colorFromHex(0x0C0C0Eu);
inline constexpr Color surfaceHi = colorFromHex(0x141417u);
inline constexpr Color hairline = Color::white().opacity(0.08);
inline constexpr Color divider = Color::white().opacity(0.04);
inline constexpr Color text = colorFromHex(0xEDEDEDu);
inline constexpr Color textMuted = colorFromHex(0xA1A1A1u);
inline constexpr Color textFaint = colorFromHex(0x6E6E6Eu);
inline constexpr Color textGhost = colorFromHex(0x3A3A3Du);
inline constexpr Color green = colorFromHex(0x0FFF9Fu);
inline constexpr Color warn = colorFromHex(0xF5A623u);
inline constexpr Color red = colorFromHex(0xFF4D4Fu);

constexpr Color statusColor(DeployStatus status) {
  switch (status) {
    case DeployStatus::ready: return green;
    case DeployStatus::building: return warn;
    case DeployStatus::error: return red;
    case DeployStatus::canceled: return textFaint;
  }
  return textFaint;
}

}  // namespace skorvel::deploy::VdeployPalette

namespace skorvel::deploy {

inline platform::ui::Font deployMono(double size, platform::ui::FontWeight weight = platform::ui::FontWeight::regular) {
  return platform::ui::Font::system(size, weight, platform::ui::FontDesign::monospaced);
}

}  // namespace skorvel::deploy
