#pragma once
// The Evals workspace's colours and the glyph of a row status.
#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace EvalLinearVisual {
using C = platform::ui::Color;
inline constexpr const C& dashboardCanvas = Zolva::Linear::Color::canvas;
inline constexpr const C& panelHi = Zolva::Linear::Color::canvas;
inline constexpr C sectionBandFill = C::white(1, 0.018);
inline constexpr C groupHeaderBandFill = C::white(1, 0.024);
inline constexpr const C& divider = Zolva::Linear::Color::hairline;
inline constexpr const C& hairline = Zolva::Linear::Color::hairline;
inline constexpr C accent = colorFromHex(0x22D3EEu);
inline constexpr C accentHi = colorFromHex(0x22D3EEu);
inline constexpr C success = colorFromHex(0x22D3EEu);  // the same cyan as the accent
inline constexpr C warning = colorFromHex(0xF5A524u);
inline constexpr C danger = colorFromHex(0xFF4747u);
}  // namespace EvalLinearVisual

// A static glyph filling a `size` square: a checked disc, a crossed ring, a dashed ring or a
// three-quarter arc with a centre dot.
struct LinearStatusIcon {
  EvalLinearStatus status = EvalLinearStatus::queued;
  double size = 12;

  static double baseLineWidth(double size) { return std::max(0.09375 * size, 1.0); }
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
