#pragma once
// The flux onboarding design: a full-window animated backdrop, a sidebar with the brand, the step
// rail and key hints, and a centred card per step. It only reads and writes the shared state.
#include <memory>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"

namespace skorvel::onboarding {

struct OnboardingFlowView {
  std::shared_ptr<OnboardingUIState> ui;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The card frame of a flux step: badge, title, subtitle, content and footer on a translucent card.
platform::ui::View StepShell(OnboardingStep step, const std::string& title, const std::string& subtitle,
                             platform::ui::View content, platform::ui::View footer);

}  // namespace skorvel::onboarding
