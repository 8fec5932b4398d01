#pragma once
// The full-width bar across the top of the trace viewer playground: product mark, a "Live" pill,
// a centred date range and search field, and three icon tiles. A picture: no state, no actions.
#include "Platform/UI/Component.h"

namespace skorvel {

struct TraceViewerTopBar {
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerTopBar&) const = default;
};

}  // namespace skorvel
