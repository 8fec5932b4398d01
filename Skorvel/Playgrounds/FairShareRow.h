#pragma once
// A row of cards that share its width equally, except that none is made narrower than its ideal
// width while the row holds them all: a card that needs more than an equal share keeps its ideal
// width and the others share what is left. A row too narrow for every ideal shares its width in
// proportion to them. Cards sit on the row's height as `alignment` says (top, centre or bottom).
//   fairShares(500, 10, {60, 200, 60})   // equal shares of 160 would cut the middle: 140, 200, 140
#include <span>
#include <vector>

#include "Platform/UI/View.h"

namespace skorvel::playgrounds {

// The children's widths in `width`, with `spacing` between neighbours.
std::vector<double> fairShares(double width, double spacing, std::span<const double> ideals);

platform::ui::View FairShareRow(platform::ui::VAlign alignment, double spacing, platform::ui::Views children);

}  // namespace skorvel::playgrounds
