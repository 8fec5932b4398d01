#pragma once
// The navigation column: workspace header, grouped page rows, receiver card, Settings row and
// the connection line. Reads AppState, ZolvaThemeManager and ShellSettings from the environment.
#include "Platform/UI/Component.h"

namespace skorvel::shell {

struct GroupedNavSidebar {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel::shell
