#pragma once
// Trace integrity: for one trace, how every span's parent resolves, whether the tree can place
// it, how the runtime was classified and from which attributes; copies the trace id and exports
// the diagnostics as JSON. The Debug page and the workspace's diagnostics surface.
#include <optional>
#include <string>

#include "Platform/UI/Component.h"

namespace skorvel {

struct TraceDiagnosticsView {
  struct State {
    std::optional<std::string> selectedTraceID;
    bool appeared = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
