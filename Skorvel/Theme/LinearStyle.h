#pragma once
// The fixed colours and fonts of the dark Linear style used by production pages. Nine colours
// read through to the Zolva Linear tokens; the names do not line up one to one on purpose.
#include "Platform/UI/Font.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace LinearPalette {
using C = platform::ui::Color;
inline constexpr const C& canvas = Zolva::Linear::Color::canvas;
inline constexpr const C& canvasLift = Zolva::Linear::Color::panel;
inline constexpr const C& text = Zolva::Linear::Color::text;
inline constexpr const C& textMuted = Zolva::Linear::Color::textMuted;
inline constexpr const C& textFaint = Zolva::Linear::Color::textFaint;
inline constexpr const C& textGhost = Zolva::Linear::Color::textGhost;
inline constexpr C accent = colorFromHex(0x7170FFu);
inline constexpr C accentHi = colorFromHex(0x828FFFu);
inline constexpr C info = colorFromHex(0x4EA7FCu);
inline constexpr C success = colorFromHex(0x4CB782u);
inline constexpr C warning = colorFromHex(0xF2994Au);
inline constexpr C danger = colorFromHex(0xEB5757u);
inline constexpr const C& hairline = Zolva::Linear::Color::hairlineFaint;
inline constexpr const C& hairlineMd = Zolva::Linear::Color::hairline;
inline constexpr const C& hairlineHi = Zolva::Linear::Color::hairlineStrong;
}  // namespace LinearPalette

namespace LinearType {
using F = platform::ui::Font;
using W = platform::ui::FontWeight;
using D = platform::ui::FontDesign;
inline constexpr F microLabel{10, W::medium};
inline constexpr F eyebrow{11, W::medium};
inline constexpr F meta{12, W::regular};
inline constexpr F metaEm{12, W::medium};
inline constexpr F body{13, W::regular};
inline constexpr F bodyEm{13, W::medium};
inline constexpr F label{14, W::medium};
inline constexpr F title{15, W::semibold};
inline constexpr F titleLg{17, W::semibold};
inline constexpr F heroLine{28, W::semibold};
inline constexpr F tile{22, W::semibold, D::default_, true};
inline constexpr F kpi{30, W::semibold, D::default_, true};
inline constexpr F mono{12, W::regular, D::monospaced};
inline constexpr F monoSm{11, W::regular, D::monospaced};
inline constexpr F monoMicro{10, W::regular, D::monospaced};
}  // namespace LinearType

}  // namespace skorvel
