#pragma once
// Brand pieces the flux and observatory designs share: the bracketed logomark with its pulsing
// core, the step-code badge, the step rail and the keyboard hints.
#include <string>
#include <vector>

#include "Platform/UI/Component.h"

namespace skorvel::onboarding {

// Stroke width of the logomark's brackets at a given mark width.
double logomarkStrokeWidth(double width);

struct ZolvaLogomark {
  double size = 26;
  bool pulsing = false;
  struct State {
    double phase = 0;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// "T-00", "T-07", "T-123".
std::string stepCode(int index);

struct StepBadge {
  int index = 0;
  std::string label;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct OnboardingRail {
  int current = 0;
  int total = 0;
  std::vector<std::string> titles;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct Keycap {
  std::string symbol;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct KeyHint {
  std::vector<std::string> keys;
  std::string label;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel::onboarding
