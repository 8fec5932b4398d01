#pragma once
// The root of the dashboard playground: the current design filling the window over the host's
// application state, the switcher floating at the bottom, digits and arrows switching.
#include <cstddef>
#include <memory>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/AppState/AppState.h"

namespace skorvel {

struct DashboardPlaygroundRoot {
  std::shared_ptr<AppState> appState;  // kept alive by the root, placed in the environment
  std::size_t initial = 0;
  struct State {
    std::size_t variant = 0;
  };
  State makeState() const { return {.variant = initial}; }
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// The design at `index` of the switcher, over fresh demo data.
platform::ui::View dashboardPlaygroundDesign(std::size_t index);
// What lies behind that design, the band under the switcher included.
platform::ui::View dashboardPlaygroundBackdrop(std::size_t index);

}  // namespace skorvel
