#pragma once
// The account gate: the production onboarding over a state of its own, the browser sign-in it
// asks for, the local preview session its "Launch cockpit" opens, and on the identify step a
// small demo access form. It never leaves the gate itself: once the sign-in controller holds a
// session, the root view replaces it. Reads AppAuthController from the environment.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Pages/Login/OnboardingUIState.h"

namespace skorvel {

struct FleetAuthShellView {
  // Checks a demo pair and signs in with it; the answer is the message to show when it did not
  // (a wrong pair, a session that could not be saved), none when the gate is about to close.
  using InvestorSignIn = std::function<std::optional<std::string>(std::string email, std::string password)>;
  InvestorSignIn onInvestorSignIn;
  // The onboarding state to start from instead of a fresh one (tests).
  std::shared_ptr<OnboardingUIState> startingState;

  static constexpr const char* browserSignInFailedMessage =
      "Browser sign-in failed. Confirm the desktop OAuth settings and control plane.";
  // The accessibility names of the demo form's two entries (the flow has an e-mail field too).
  static constexpr const char* demoEmailFieldName = "Demo access e-mail";
  static constexpr const char* demoPasswordFieldName = "Demo access password";
  static constexpr const char* emptyEmailMessage = "Please enter your email address.";
  static constexpr const char* invalidEmailMessage = "Please enter a valid email address.";
  static constexpr const char* emptyPasswordMessage = "Please enter your password.";

  struct State {
    std::shared_ptr<OnboardingUIState> ui = std::make_shared<OnboardingUIState>();
    bool isBrowserAuthInProgress = false;
    bool isInvestorAccessExpanded = false;
    // Only here, emptied after every try and on Cancel; never logged or shown.
    std::string investorPassword;
    std::optional<std::string> investorErrorMessage;
    bool investorEmailFocused = false;
    bool investorPasswordFocused = false;
  };
  State makeState() const {
    State s;
    if (startingState) s.ui = startingState;
    return s;
  }
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // The local preview session "Launch cockpit" stores: the typed e-mail (or the placeholder),
  // the typed workspace name (or "Personal Workspace"), eight hours from the controller's clock.
  static AppSessionSnapshot launchSession(const OnboardingUIState& ui, Date now);
};

}  // namespace skorvel
