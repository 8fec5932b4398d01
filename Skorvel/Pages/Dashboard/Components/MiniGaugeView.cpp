/*
 * Draws a small ring gauge with a text in its centre. The arc is empty until the gauge appears,
 * then a state flag flips and it moves to the clamped value.
 */
#include "Skorvel/Pages/Dashboard/Components/MiniGaugeView.h"

#include <cmath>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;

// Limits the value to 0 through 1: 1.3 gives 1 and -0.2 gives 0. NaN passes through the minimum
// unchanged, because its comparison is false, and is then turned into 0.
double MiniGaugeView::clampedFill(double v) {
  const double t = std::min(v, 1.0);
  return std::isnan(t) || t < 0 ? 0 : t;
}

ui::View MiniGaugeView::body(State& s, ui::Context& ctx) const {
  const auto& palette = ctx.environment<ZolvaThemeManager>().palette();
  std::optional<ui::Animation> anim;
  if (!ctx.env().reduceMotion) anim = ui::Animation::spring(0.6, 0.8);
  // Only the arc uses the clamped value; the centre text and the accessibility label show
  // displayValue as given.
  const double fill = s.appeared ? clampedFill(value) : 0;
  auto st = ctx.state(s);
  return ui::ZStack({
                        ui::Circle()
                            .stroke(palette.textGhost.opacity(0.2), ui::StrokeStyle{5, ui::LineCap::butt})
                            .rotationEffect(-90),
                        ui::Circle()
                            .trim(0, fill)
                            .stroke(color, ui::StrokeStyle{5, ui::LineCap::round})
                            .rotationEffect(-90)
                            .shadow(color.opacity(0.3), 4)
                            .animation(anim, fill),
                        ui::Text(displayValue).font(Zolva::Font::dataXs).foreground(palette.text).lineLimit(1).minimumScaleFactor(0.6),
                    })
      .frame(44, 44)
      .accessibilityCombine()
      .accessibilityLabel(label + ": " + displayValue)
      .onAppear([st] { st.update([](State& v) { v.appeared = true; }); });
}

}  // namespace skorvel
