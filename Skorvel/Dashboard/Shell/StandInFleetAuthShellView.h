#pragma once
// Stand-in for the account gate's sign-in screen until its module lands: the browser sign-in
// button, the demo access form (e-mail with an at sign, non-empty password) and the error of the
// last attempt.
#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"

namespace skorvel::shell {

struct FleetAuthShellView {
  std::function<void(std::string email, std::string password)> onInvestorSignIn;
  std::optional<std::string> errorMessage;
  bool isRestoring = false;
  // The browser sign-in; the button is off while one is under way or while none is offered.
  std::function<void()> onBrowserSignIn;
  bool isBrowserSignInPending = false;
  struct State {
    std::string email, password;
    std::optional<std::string> formError;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel::shell
