#pragma once
// The browser-like row of page tabs across the top of the window: navigation glyphs, the tabs
// and the plus button. Needs AppState and ZolvaThemeManager in the environment.
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/AppState/AppPage.h"

namespace skorvel::shell {

struct CommandCenterTabStrip {
  platform::ui::Binding<std::vector<AppPage>> openTabs;
  // The strip's width; the tabs narrow to fit it and past their minimum scroll sideways
  // (through `scroll`, which keeps the active tab in view) while the plus button stays put.
  std::optional<double> available;
  std::optional<platform::ui::ScrollProxy> scroll;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct CommandCenterTitlebarTabs {
  struct State {
    std::vector<AppPage> openTabs{AppPage::dashboard};
    bool hasInitializedTabs = false;
    platform::ui::ScrollProxy tabScroll;
    std::shared_ptr<double> stripWidth = std::make_shared<double>(0);
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel::shell
