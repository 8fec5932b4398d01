#pragma once
// The four steps of the production onboarding. They read and write the shared state and move
// with its advance() and back(); the identify step hands sign-in requests to its host and the
// ready step its launch.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Auth/DesktopAuth.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"

namespace skorvel::fleet {

struct FleetWelcome {
  std::shared_ptr<OnboardingUIState> ui;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct FleetIdentify {
  std::shared_ptr<OnboardingUIState> ui;
  bool isBrowserAuthInProgress = false;
  std::optional<std::string> authErrorMessage;
  std::function<void(DesktopAuthRequest)> onBrowserSignIn;
  platform::ui::View accessory = platform::ui::EmptyView();
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct FleetWorkspace {
  std::shared_ptr<OnboardingUIState> ui;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct FleetReady {
  std::shared_ptr<OnboardingUIState> ui;
  std::function<void()> onLaunch;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// Whether the identify step's e-mail may start a sign-in (an at sign after trimming).
bool isEmailValid(std::string_view email);
// The e-mail request: the address trimmed and lower-cased as the hint, no strategy.
DesktopAuthRequest emailSignInRequest(std::string_view email);
// Trims white space and line breaks from both ends.
std::string trimmedText(std::string_view text);
// When the ready step's three rows turn READY after it shows, in seconds.
inline constexpr double readyCheckDelays[3] = {0.32, 0.72, 1.12};

}  // namespace skorvel::fleet
