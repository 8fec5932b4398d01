/*
 * Names the colours, as compile-time constants, and the fonts that the trace viewer code draws
 * with, so that panels share one set of values. Surfaces and lines are taken from the Zolva Linear
 * palette and change with it, while text, accent and status colours are spelled out here as red,
 * green, blue and an optional opacity from 0 to 1.
 */
#pragma once
// The colours and fonts of every trace viewer panel: light text on near-black surfaces, a cyan
// accent and green, amber and red status colours. Fixed: they do not follow the theme setting.
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel::TraceViewerTokens {

namespace Color {
using C = platform::ui::Color;
inline constexpr C windowBackground = Zolva::Linear::Color::canvas;
// The same canvas colour as the window, so a panel stands out by its dividers and borders and not
// by its fill.
inline constexpr C panelBackground = Zolva::Linear::Color::canvas;
inline constexpr C surfaceRaised = Zolva::Linear::Color::control;
inline constexpr C surfaceHover = Zolva::Linear::Color::rowHover;
inline constexpr C surfaceSelected = Zolva::Linear::Color::controlActive;
inline constexpr C codeBackground = Zolva::Linear::Color::panel;
inline constexpr C border = Zolva::Linear::Color::hairline;
inline constexpr C borderStrong = Zolva::Linear::Color::hairlineStrong;
inline constexpr C divider = Zolva::Linear::Color::hairlineFaint;
inline constexpr C textPrimary = C::rgb(0.918, 0.929, 0.949);
inline constexpr C textSecondary = C::rgb(0.62, 0.643, 0.682);
inline constexpr C textTertiary = C::rgb(0.42, 0.439, 0.478);
inline constexpr C textMuted = C::rgb(0.31, 0.325, 0.357);
inline constexpr C accent = C::rgb(0.255, 0.835, 0.89);
// The accent's own channels at 16% opacity. The soft colours repeat the numbers of their solid
// ones, so both lines must change together.
inline constexpr C accentSoft = C::rgb(0.255, 0.835, 0.89, 0.16);
inline constexpr C accentBar = C::rgb(0.165, 0.769, 0.835);
inline constexpr C success = C::rgb(0.302, 0.831, 0.541);
inline constexpr C successSoft = C::rgb(0.302, 0.831, 0.541, 0.16);
inline constexpr C warning = C::rgb(0.965, 0.733, 0.314);
inline constexpr C warningSoft = C::rgb(0.965, 0.733, 0.314, 0.16);
inline constexpr C danger = C::rgb(0.957, 0.353, 0.353);
inline constexpr C dangerSoft = C::rgb(0.957, 0.353, 0.353, 0.18);
inline constexpr C chipBackground = C::rgb(0.094, 0.106, 0.129);
inline constexpr C chipBorder = C::rgb(0.157, 0.173, 0.204);
inline constexpr C jsonLiteral = C::rgb(0.984, 0.647, 0.451);
}  // namespace Color

namespace Font {
using F = platform::ui::Font;
using W = platform::ui::FontWeight;
// The fonts are const rather than constexpr, so they cannot stand in constant expressions as the
// colours can.
inline const F titleLarge = F::system(20, W::semibold);
inline const F caption = F::system(11, W::medium);
inline const F micro = F::system(10.5, W::semibold);
inline const F mono = F::monospaced(12);
inline const F monoSmall = F::monospaced(11);
}  // namespace Font

}  // namespace skorvel::TraceViewerTokens
