#pragma once
// The all-metrics grid: 36 figures in six sections over every loaded trace.
#include "Platform/UI/Component.h"

namespace skorvel {

struct KPIGridPopoverView {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
