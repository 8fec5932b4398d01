/*
 * Styles the setup buttons in a prominent and a quiet form that share font, padding, minimum
 * height and corner radius.
 */
#include "Skorvel/Pages/Dashboard/Components/FleetOnboardingButtonStyle.h"

#include "Platform/UI/Shape.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View FleetOnboardingButtonStyle::makeBody(const ui::ButtonStyleConfiguration& c) const {
  // Only the quiet fill reacts to a press, from 0.045 to 0.09; the prominent one relies on the
  // dimming to 0.82 below.
  const ui::Color fill = prominent ? colorFromHex("22D3EE") : ui::Color::white(1, c.isPressed ? 0.09 : 0.045);
  return c.label.font(ui::Font::system(12, ui::FontWeight::semibold))
      .foreground(prominent ? ui::Color::black() : ui::Color::white())
      .padding(12, 8)
      .frame(ui::FrameBounds{.minHeight = 32})
      .background(fill)
      .clipShape(ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(ui::Color::white(1, prominent ? 0 : 0.12), 1))
      .opacity(c.isPressed ? 0.82 : 1);
}

}  // namespace skorvel
