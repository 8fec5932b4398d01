#pragma once
// Chips laid out like words in a paragraph: left to right at their ideal sizes, a new row
// whenever the next chip would not fit, so a narrow bar never cuts a chip in two.
#include <vector>

#include "Platform/UI/Scroll.h"

namespace skorvel::fleetscreen {

// The rows `widths` make in `maxWidth` with `spacing` between chips: for each row, the index of
// its first chip. A chip wider than the whole width sits alone in its row.
std::vector<std::size_t> chipRowStarts(const std::vector<double>& widths, double maxWidth, double spacing);

platform::ui::View ChipRows(double spacing, double rowSpacing, platform::ui::Views chips);

}  // namespace skorvel::fleetscreen
