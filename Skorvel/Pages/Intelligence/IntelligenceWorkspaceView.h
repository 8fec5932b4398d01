#pragma once
// The whole Intelligence page: a slim top bar (the eyebrow, the Clusters / Segments switch and a
// chip with the last error or the number of critical clusters) over the chosen tab. Loads
// nothing itself. Reads the IntelligenceWorkspaceState from the environment.
#include <optional>
#include <string>

#include "Platform/UI/Component.h"

namespace skorvel {

struct IntelligenceWorkspaceView {
  enum class Tab { clusters, segments };
  struct State {
    Tab tab = Tab::clusters;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// The top bar's chip: the warning with the error text when there is one (even empty), else the
// critical count when it is 1 or more, else nothing.
platform::ui::View intelligenceStatusChip(const std::optional<std::string>& lastErrorMessage, std::size_t criticalCount);

}  // namespace skorvel
