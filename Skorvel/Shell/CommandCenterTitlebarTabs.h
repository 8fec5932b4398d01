#pragma once
// The browser-like row of page tabs across the top of the window: navigation glyphs, the tabs
// and the plus button. Needs AppState and ZolvaThemeManager in the environment.
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/AppState/AppPage.h"

namespace skorvel::shell {

struct CommandCenterTabStrip {
  platform::ui::Binding<std::vector<AppPage>> openTabs;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct CommandCenterTitlebarTabs {
  struct State {
    std::vector<AppPage> openTabs{AppPage::dashboard};
    bool hasInitializedTabs = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel::shell
