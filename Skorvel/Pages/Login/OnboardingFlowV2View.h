#pragma once
// The observatory onboarding design: a fixed form column on the left (brand row with step dots,
// the step, the legal line) and the live hero panel filling the rest.
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"
#include "Skorvel/Pages/Login/ShaderBackdrops.h"

namespace skorvel::onboarding {

struct OnboardingFlowV2View {
  std::shared_ptr<OnboardingUIState> ui;
  OrbitStyle orbitStyle = OrbitStyle::constellation;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

const std::vector<std::string>& observatoryAgentStages();
// "01 / 04".
std::string observatoryCounter(int stepIndex);
inline constexpr double observatoryReadyDelays[3] = {0.35, 0.80, 1.25};

}  // namespace skorvel::onboarding
