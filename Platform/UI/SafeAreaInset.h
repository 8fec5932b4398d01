#pragma once
// A bar that takes its own strip at the top or bottom edge, with the main view laid out in what
// it leaves, so nothing of the main view lies under the bar:
//   safeAreaInset(design, VerticalEdge::top, switcher.padding(Edge::top, 40), 12)
// The bar gets the full width and its ideal height and is centred across; the main view gets the
// rest of the height less `spacing` (one taller than that runs off the far edge). It takes the
// size it is offered. The main view is painted first, the bar over it; the strip itself is left
// clear (what lies behind shows through).
#include "Platform/UI/View.h"

namespace platform::ui {

enum class VerticalEdge { top, bottom };

View safeAreaInset(View main, VerticalEdge edge, View bar, double spacing = 0);

}  // namespace platform::ui
