#pragma once

// The theme tokens the quality popover draws with. Kept here until the application's design
// tokens exist as a module; the values are the tokens' own.

#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"

namespace skorvel::quality_popover_theme {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::FontWeight;

inline constexpr Color hex(unsigned v) {
  return Color::rgb8(static_cast<std::uint8_t>((v >> 16) & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
                     static_cast<std::uint8_t>(v & 0xFF));
}

inline constexpr Color surface1 = hex(0x08090D);
inline constexpr Color surface2 = hex(0x101116);
inline constexpr Color text = hex(0xF4F4F5);
inline constexpr Color textMuted = hex(0xA1A1AA);
inline constexpr Color textFaint = hex(0x71717A);
inline constexpr Color accent = hex(0x14B8A6);
inline constexpr Color error = hex(0xEF4444);
inline constexpr Color nodeInference = hex(0xFFD600);
inline constexpr Color nodeTool = hex(0xFF6B2C);
inline constexpr Color nodeSafety = hex(0x39FF14);

inline Font body() { return Font::system(13); }
inline Font bodyMedium() { return Font::system(13, FontWeight::medium); }
inline Font caption() { return Font::system(11); }
inline Font dataSm() { return Font::monospaced(11); }
inline Font dataXs() { return Font::monospaced(9, FontWeight::medium); }
inline Font dataXxs() { return Font::monospaced(8, FontWeight::medium); }
inline Font tableHeader() { return Font::system(10, FontWeight::semibold); }

// Ease-in-out over 0.2 s.
inline platform::ui::Animation standardMotion() { return platform::ui::Animation::easeInOut(0.2); }

}  // namespace skorvel::quality_popover_theme
