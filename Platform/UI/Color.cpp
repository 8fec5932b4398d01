#include "Platform/UI/Color.h"

#include <QColor>
#include <algorithm>

namespace platform::ui {

QColor Color::toQColor() const {
  auto c = [](float v) { return std::clamp(double(v), 0.0, 1.0); };
  return QColor::fromRgbF(float(c(red)), float(c(green)), float(c(blue)), float(c(alpha)));
}

Color Color::lerp(const Color& a, const Color& b, double t) {
  auto m = [t](float x, float y) { return float(x + (y - x) * t); };
  // Fading to or from clear keeps the other colour's hue instead of passing through black.
  Color from = a, to = b;
  if (from.alpha == 0) { from = to; from.alpha = 0; }
  if (to.alpha == 0) { to = from; to.alpha = 0; }
  return {m(from.red, to.red), m(from.green, to.green), m(from.blue, to.blue), m(from.alpha, to.alpha)};
}

}  // namespace platform::ui
