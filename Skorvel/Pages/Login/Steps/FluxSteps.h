#pragma once
// The four step cards of the flux design and the welcome card's simulated ticker.
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"

namespace skorvel::onboarding {

struct WelcomeStepView {
  std::shared_ptr<OnboardingUIState> ui;
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct IdentifyStepView {
  std::shared_ptr<OnboardingUIState> ui;
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct WorkspaceStepView {
  std::shared_ptr<OnboardingUIState> ui;
  platform::ui::View body(platform::ui::Context& ctx) const;
};
struct ReadyStepView {
  std::shared_ptr<OnboardingUIState> ui;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The idle spans-per-second read-out at `t` seconds: between 2000 and 3900, 2950 at the start.
long long tickerReading(double t);
inline constexpr double tickerInterval = 0.9;
// When the flux ready rows tick after the card shows, in seconds.
inline constexpr double fluxReadyDelays[3] = {0.35, 0.80, 1.25};

// Schedules the three ready writes on the main executor; they hold the state, not a view.
void scheduleReadyChecks(const std::shared_ptr<OnboardingUIState>& ui, const double (&delays)[3]);

}  // namespace skorvel::onboarding
