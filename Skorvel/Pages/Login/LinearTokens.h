#pragma once
// Design tokens of the dark onboarding look shared by the flux and observatory designs, their
// controls, the backdrop panels and the preview host: colours, a type scale and two animations.
// The production flow uses only Linear::Motion::standard (the animation of the step moves).
#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::Linear {

namespace Palette {
inline constexpr platform::ui::Color backdrop = colorFromHex(0x08090A);
inline constexpr platform::ui::Color surface = colorFromHex(0x0E0E10);
inline constexpr platform::ui::Color surfaceHi = colorFromHex(0x141417);
inline constexpr platform::ui::Color surfaceOv = colorFromHex(0x1A1A1F);
inline constexpr platform::ui::Color border = colorFromHex(0x1F1F23);
inline constexpr platform::ui::Color borderStrong = colorFromHex(0x2A2A30);
inline constexpr platform::ui::Color accent = colorFromHex(0x5E6AD2);
inline constexpr platform::ui::Color borderFocus = accent.opacity(0.55);
inline constexpr platform::ui::Color textPrimary = colorFromHex(0xF7F8F8);
inline constexpr platform::ui::Color textSecondary = colorFromHex(0xB4B4BB);
inline constexpr platform::ui::Color textTertiary = colorFromHex(0x8A8F98);
inline constexpr platform::ui::Color textMuted = colorFromHex(0x62666D);
inline constexpr platform::ui::Color accentHover = colorFromHex(0x7078E5);
inline constexpr platform::ui::Color accentPressed = colorFromHex(0x4E59BD);
inline constexpr platform::ui::Color accentGlow = accent.opacity(0.35);
inline constexpr platform::ui::Color accentSubtle = accent.opacity(0.10);
}  // namespace Palette

namespace Typography {
using platform::ui::Font;
using platform::ui::FontWeight;
inline const Font display = Font::system(32, FontWeight::semibold);
inline const Font subtitle = Font::system(15);
inline const Font body = Font::system(13);
inline const Font bodyStrong = Font::system(13, FontWeight::medium);
inline const Font caption = Font::system(12);
inline const Font label = Font::system(11, FontWeight::medium);
inline const Font micro = Font::system(10, FontWeight::medium);
inline const Font mono = Font::monospaced(12);
}  // namespace Typography

namespace Motion {
inline const platform::ui::Animation quick = platform::ui::Animation::easeOut(0.14);
inline const platform::ui::Animation standard = platform::ui::Animation::spring(0.42, 0.86);
}  // namespace Motion

}  // namespace skorvel::Linear
