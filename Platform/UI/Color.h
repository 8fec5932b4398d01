/*
 * Holds a colour as four floats, nominally 0 to 1, with constexpr factories for fixed colours and
 * conversions for painting and blending. The factories store what they are given, and toQColor
 * clamps each channel when the colour is handed to Qt.
 */
#pragma once
// An sRGB colour with opacity. Named theme colours are built on top of this elsewhere.
#include <cstdint>

class QColor;

namespace platform::ui {

struct Color {
  float red = 0, green = 0, blue = 0, alpha = 0;
  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color rgb(double r, double g, double b, double a = 1) {
    return {float(r), float(g), float(b), float(a)};
  }
  static constexpr Color rgb8(uint8_t r, uint8_t g, uint8_t b, double a = 1) {
    // Eight-bit channels map 0 to 0 and 255 to 1.
    return {r / 255.f, g / 255.f, b / 255.f, float(a)};
  }
  static constexpr Color white(double w = 1, double a = 1) { return {float(w), float(w), float(w), float(a)}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color gray() { return rgb(0.56, 0.56, 0.58); }
  // The underscore is needed because a function can't share its name with the data member red.
  static constexpr Color red_() { return rgb(1, 0.23, 0.19); }
  static constexpr Color green_() { return rgb(0.2, 0.78, 0.35); }
  static constexpr Color blue_() { return rgb(0.0, 0.48, 1.0); }
  static constexpr Color orange() { return rgb(1, 0.58, 0); }
  static constexpr Color yellow() { return rgb(1, 0.8, 0); }
  static constexpr Color accentDefault() { return rgb(0.0, 0.48, 1.0); }

  // Multiplies the opacity, like applying `.opacity(o)` to a colour.
  constexpr Color opacity(double o) const { return {red, green, blue, float(alpha * o)}; }
  bool isClear() const { return alpha <= 0; }
  QColor toQColor() const;
  // The fraction is not clamped, so one outside 0 to 1 extrapolates.
  static Color lerp(const Color& a, const Color& b, double t);
};

}  // namespace platform::ui
