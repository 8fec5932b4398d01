#pragma once
// The production onboarding: a black canvas with a fine grain, a chrome frame (brand mark and
// step counter on top, progress dots and the legal line below) and, centred, a 440-wide column
// with one of the four steps. It does no sign-in work: requests go to the host through
// onBrowserSignIn and onLaunchCockpit, and the host reports back through the two inputs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Auth/DesktopAuth.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"

namespace skorvel {

// The hosted address the workspace and ready steps show before "/ws/".
inline constexpr const char* hostedWorkspaceAddress = "app.zolva.dev";
// The sample work address of the e-mail fields.
inline constexpr const char* sampleWorkEmail = "you@company.com";

struct OnboardingFlowFleetView {
  std::shared_ptr<OnboardingUIState> ui;
  // Only in the design playground: Command-1 to Command-4 choose a step.
  bool previewMode = false;
  bool isBrowserAuthInProgress = false;
  std::optional<std::string> authErrorMessage;
  std::function<void(DesktopAuthRequest)> onBrowserSignIn;
  std::function<void()> onLaunchCockpit;
  // Shown under the identify step's buttons, inside the step column (the gate's demo access
  // link), so it never covers the step.
  platform::ui::View identifyAccessory = platform::ui::EmptyView();

  struct State {
    bool hasAppeared = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

namespace fleet {

// The common frame of a step: the header row (number · LABEL), title and subtitle, content and
// footer.
platform::ui::View FleetStepShell(int stepIndex, const std::string& stepLabel, const std::string& title,
                                  const std::string& subtitle, platform::ui::View content, platform::ui::View footer,
                                  platform::ui::Color accent);

// `total` capsules: the current one accent and 16 wide, those before it accent at 0.45, those
// after white at 0.18 (5 wide).
struct ProgressDots {
  int current = 0;
  int total = 0;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace fleet

}  // namespace skorvel
