#pragma once
// Stand-in for the account gate's sign-in screen until its module lands: the demo access form
// (e-mail with an at sign, non-empty password) and the error of the last attempt.
#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"

namespace skorvel::shell {

struct FleetAuthShellView {
  std::function<void(std::string email, std::string password)> onInvestorSignIn;
  std::optional<std::string> errorMessage;
  bool isRestoring = false;
  struct State {
    std::string email, password;
    std::optional<std::string> formError;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel::shell
