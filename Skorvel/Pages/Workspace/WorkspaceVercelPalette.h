#pragma once
// The Workspace page's colours: the Linear neutrals and eight bright accents.
#include "Skorvel/Theme/Zolva.h"

namespace skorvel::WorkspaceVercelPalette {
using C = platform::ui::Color;
namespace L = Zolva::Linear::Color;
inline constexpr const C& bg = L::canvas;
inline constexpr const C& surface = L::panel;
inline constexpr const C& surfaceHi = L::panelElevated;
inline constexpr const C& hairline = L::hairline;
inline constexpr const C& hairlineHi = L::hairlineStrong;
inline constexpr const C& divider = L::hairlineFaint;
inline constexpr const C& text = L::text;
inline constexpr const C& textMuted = L::textMuted;
inline constexpr const C& textFaint = L::textFaint;
inline constexpr const C& textGhost = L::textGhost;
inline constexpr C green = C::rgb(0.059, 1, 0.624);
inline constexpr C blue = C::rgb(0.196, 0.569, 1);
inline constexpr C cyan = C::rgb(0, 0.819, 1);
inline constexpr C magenta = C::rgb(0.973, 0.11, 0.898);
inline constexpr C pink = C::rgb(1, 0, 0.502);
inline constexpr C amber = C::rgb(0.961, 0.651, 0.137);
inline constexpr C red = C::rgb(1, 0.267, 0.267);
inline constexpr C violet = C::rgb(0.541, 0.361, 0.961);
}  // namespace skorvel::WorkspaceVercelPalette
