#pragma once
// The navigation column: workspace header, grouped page rows, receiver card, Settings row and
// the connection line. Reads AppState, ZolvaThemeManager, ShellSettings and, when present, the
// sign-in controller from the environment.
#include <string>

#include "Platform/UI/Component.h"

namespace skorvel {
class AppAuthController;
}

namespace skorvel::shell {

struct GroupedNavSidebar {
  platform::ui::View body(platform::ui::Context& ctx) const;

  // The header's name: the signed-in session's selected workspace, else "Local workspace".
  static std::string workspaceTitle(const AppAuthController* auth);
};

}  // namespace skorvel::shell
