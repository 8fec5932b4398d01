/*
 * Builds each button's look as one chain of modifiers around the label. Order matters: padding
 * comes before the background so that the fill covers it, the clip comes after the background to
 * round it, and scale and opacity come last so that they act on the whole button. Neither style
 * keeps state; press, hover and enabled come from the configuration.
 */
#include "Skorvel/Theme/ZolvaButtonStyles.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View ZolvaPrimaryButtonStyle::makeBody(const ui::ButtonStyleConfiguration& c) const {
  return c.label.font(Zolva::Font::bodyMedium)
      .foreground(ui::Color::white())
      .padding(ui::EdgeInsets{7, 12, 7, 12})
      .background(Zolva::Color::accent)
      .clipShape(ui::RoundedRectangle(6))
      .scaleEffect(c.isPressed ? 0.97 : 1)
      .opacity(c.isEnabled ? 1 : 0.4)
      .animation(Zolva::Motion::micro(), c.isPressed);
}

ui::View ZolvaSecondaryButtonStyle::makeBody(const ui::ButtonStyleConfiguration& c) const {
  // A disabled button doesn't light up under the pointer.
  const bool lit = c.isHovered && c.isEnabled;
  return c.label.font(Zolva::Font::bodyMedium)
      .foreground(Zolva::Color::text)
      .padding(ui::EdgeInsets{5, 10, 5, 10})
      .background(lit ? Zolva::Color::surface2 : ui::Color::clear())
      .clipShape(ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(Zolva::Color::border, 1))
      .scaleEffect(c.isPressed ? 0.97 : 1)
      .opacity(c.isEnabled ? 1 : 0.4)
      .animation(Zolva::Motion::micro(), c.isPressed)
      .animation(Zolva::Motion::micro(), c.isHovered);
}

}  // namespace skorvel
