#pragma once
// The root of the Dashboard and Sessions pages: the first-trace setup screen while no trace is
// loaded, else Mission Control or the observatory. Showing it starts the local receiver unless the
// user stopped it; Escape goes back to Mission Control.
#include <cstdint>

#include "Platform/UI/Component.h"

namespace skorvel {

struct ZolvaDashboardView {
  // The Sessions page: shows the observatory rather than Mission Control.
  bool focusSessions = false;

  struct State {
    std::uint64_t liveWindowTick = 0;  // bumped when the 5-second live window ends
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
