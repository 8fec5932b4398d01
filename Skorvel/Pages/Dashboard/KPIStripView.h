#pragma once
// The observatory's one-row strip of key figures with the all-metrics popover behind "...".
#include <optional>

#include "Platform/UI/Component.h"
#include "Skorvel/Services/DashboardMetrics.h"

namespace skorvel {

struct KPIStripView {
  // None: the strip computes the metrics of the selected trace, else of all traces.
  std::optional<DashboardMetrics> suppliedMetrics;

  struct State {
    bool showMorePopover = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
