/*
 * Compile-time constants with no state: being inline constexpr, they can be included from several
 * sources and still have one definition each. Solid colours start from hex values, and dimmer ones
 * are made by lowering the opacity of a colour, so they blend with whatever lies beneath them.
 */
#pragma once
// The Observatory wall's colours and fonts (all monospaced), shared by its frame and cells.
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel::observatory::Obs {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::FontDesign;
using platform::ui::FontWeight;

inline constexpr Color bg = colorFromHex(0x0A0A0Cu);
inline constexpr Color cellFill = colorFromHex(0x0E0E11u);
inline constexpr Color cyan = colorFromHex(0x22D3EEu);
// Repeats the hex value of cyan at 55% opacity; a change to one has to be made in the other to
// keep the hue the same.
inline constexpr Color cyanDim = colorFromHex(0x22D3EEu).opacity(0.55);
// Translucent white, not a fixed grey, so the line stays lighter than whichever dark fill it
// crosses.
inline constexpr Color hairline = Color::white().opacity(0.06);
inline constexpr Color hairlineBold = Color::white().opacity(0.12);
inline constexpr Color text = colorFromHex(0xE4E4E7u);
inline constexpr Color textMuted = colorFromHex(0x9CA3AFu);
inline constexpr Color textFaint = colorFromHex(0x5B5F66u);
inline constexpr Color critical = colorFromHex(0xF87171u);
inline constexpr Color warning = colorFromHex(0xFBBF24u);
inline constexpr Color good = colorFromHex(0x4ADE80u);
inline constexpr Color thermalReason = colorFromHex(0xFB7185u);

inline constexpr Font labelFont{9, FontWeight::semibold, FontDesign::monospaced};
inline constexpr Font valueFont{22, FontWeight::semibold, FontDesign::monospaced};
inline constexpr Font valueLgFont{34, FontWeight::bold, FontDesign::monospaced};
inline constexpr Font microFont{9, FontWeight::medium, FontDesign::monospaced};
inline constexpr Font rowFont{10, FontWeight::medium, FontDesign::monospaced};

}  // namespace skorvel::observatory::Obs
