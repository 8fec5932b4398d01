#pragma once
// A 44-point ring gauge with its value in the middle; the fill is limited to 0...1 and animates.
#include <string>

#include "Platform/UI/Component.h"

namespace skorvel {

struct MiniGaugeView {
  double value = 0;
  platform::ui::Color color;
  std::string label;
  std::string displayValue;

  struct State {
    bool appeared = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // What the arc is drawn to: limited to 0...1; below 0 or not a number is 0.
  static double clampedFill(double value);
};

}  // namespace skorvel
