#pragma once
// How wide each segment of the lifeline's phase ribbon is drawn.
#include <span>
#include <vector>

namespace skorvel {

// The segments' widths in a ribbon `width` wide with `gap` between segments. Each takes its share
// of the trace (fraction × width − gap), at least `floor`. Where the ribbon has room for every
// segment's label (`labelWidths`, the same count as `fractions`), no segment is narrower than its
// label: the room is taken from the segments wider than their labels, in proportion to what they
// have to spare. Without that room the shares stand as they are.
std::vector<double> phaseSegmentWidths(std::span<const double> fractions, std::span<const double> labelWidths, double width,
                                       double gap = 1, double floor = 28);

}  // namespace skorvel
