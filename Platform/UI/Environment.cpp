/*
 * Compares environments and resolves their optional overrides into the font and colours to draw
 * with. Element::update relies on the comparison to skip the subtree of an unchanged node, so
 * equality decides whether a new environment reaches it.
 */
#include "Platform/UI/Environment.h"

namespace platform::ui {

// A field missing here would let its change go unnoticed under unchanged nodes. Objects compare by
// type, address and order, so a change inside one does not make environments differ.
bool EnvironmentValues::operator==(const EnvironmentValues& o) const {
  return font == o.font && fontWeight == o.fontWeight && fontDesign == o.fontDesign &&
         monospacedDigit == o.monospacedDigit && bold == o.bold && tracking == o.tracking &&
         foreground == o.foreground && secondaryForeground == o.secondaryForeground && tint == o.tint &&
         lineLimit == o.lineLimit && reservesLineSpace == o.reservesLineSpace && truncation == o.truncation &&
         multilineAlignment == o.multilineAlignment && minimumScaleFactor == o.minimumScaleFactor &&
         lineSpacing == o.lineSpacing && textCase == o.textCase && isEnabled == o.isEnabled &&
         reduceMotion == o.reduceMotion && colorScheme == o.colorScheme && textFieldColors == o.textFieldColors &&
         buttonStyle == o.buttonStyle &&
         toggleStyle == o.toggleStyle && pickerStyle == o.pickerStyle && textSelectable == o.textSelectable &&
         redactedPlaceholder == o.redactedPlaceholder &&
         objects == o.objects;
}

EnvironmentValues::TextFieldColors EnvironmentValues::resolvedTextFieldColors() const {
  if (textFieldColors) return *textFieldColors;
  if (colorScheme == ColorScheme::dark) return {Color::white(1, 0.06), Color::white(1, 0.16), Color::white(1, 0.4), Color::white(0.92)};
  return {Color::white(), Color::rgb(0, 0, 0, 0.18), Color::rgb(0, 0, 0, 0.35), Color::rgb(0.1, 0.1, 0.12)};
}

Font EnvironmentValues::resolvedFont() const {
  Font f = font;
  if (fontWeight) f.weight = *fontWeight;
  // Applied after `fontWeight`, so `bold` wins when both are set.
  if (bold) f.weight = FontWeight::bold;
  if (fontDesign) f.design = *fontDesign;
  if (monospacedDigit) f.monospacedDigits = true;
  return f;
}

Color EnvironmentValues::foregroundColor() const {
  // A foreground without a colour of its own (null here) falls back to the same near-black as the
  // field's default.
  if (auto* c = foreground.color()) return *c;
  return Color::rgb(0.1, 0.1, 0.12);
}

}  // namespace platform::ui
