#pragma once
// A layer of many items at frames known in advance (a graph's nodes, a canvas's rows), for a
// scroll view that scrolls one or both axes. Only the items whose frames meet the viewport (plus an
// overscan) are made and laid out; the rest cost nothing per frame.
//
// Frames are in the layer's own coordinates and must be sorted by their top edge with bottom
// edges that never decrease (rows that do not overlap vertically), so the visible run is found by
// binary search. The layer is `size` large whatever is shown.
#include <cstdint>
#include <functional>

#include "Platform/UI/View.h"

namespace platform::ui {

struct PositionedItems {
  Size size;
  std::size_t count = 0;
  std::function<Rect(std::size_t)> frame;
  std::function<uint64_t(std::size_t)> key;  // identity of an item's view state
  std::function<View(std::size_t)> item;     // laid out at exactly its frame
  double overscan = 80;
};

View LazyPositionedLayer(PositionedItems items);

// The run [first, last) of items whose frames meet [top, bottom] along y.
std::pair<std::size_t, std::size_t> visibleRun(std::size_t count, const std::function<Rect(std::size_t)>& frame,
                                               double top, double bottom);

}  // namespace platform::ui
