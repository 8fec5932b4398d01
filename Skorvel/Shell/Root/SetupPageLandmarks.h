#pragma once
// What a window opened over the main window at the first start must leave in view: the tab row
// with the first-trace setup page's header (its listening address), the column of the setup
// steps' state labels, and the first step's exporter lines.
#include <vector>

#include "Skorvel/App/MainWindowPlacement.h"

namespace skorvel::shell {

// `content` is the main window's content area in screen coordinates; the rectangles are too.
std::vector<PlacementRect> setupPageLandmarks(const PlacementRect& content, bool sidebarCollapsed, bool bannerShown);

}  // namespace skorvel::shell
