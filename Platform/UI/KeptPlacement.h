#pragma once
// A subtree that keeps where its elements were placed while nothing under it changes: a large
// card that stands still while the page around it renders again on every frame is not walked by
// layout again. Layout places the subtree afresh when it is offered another rectangle, when
// anything under it changed (a new description, a state, rows measured anew: anything that sets
// its size to be measured again), while an animation that moves layout (an offset, a matched
// frame) runs under it, after any scroll view of the host scrolled, and when the host was
// resized. Animations that only change what is painted (a pulse, a spinner) leave it kept.
//
// A new description of the kept placement itself measures and places it afresh, so it belongs
// where its description stays while the page renders again: the body of a component that does
// not render again. What places the subtree must depend only on the above: its rectangle, its
// elements and the viewports of the scroll views around it (which move only by scrolling or
// with the rectangle).
#include <cstdint>

#include "Platform/UI/View.h"

namespace platform::ui {

View keptPlacement(View content);

// How many times kept placements have placed their subtree, in this process (tests).
std::uint64_t keptPlacementsPlaced();

namespace detail {
// Told by scroll views whenever a content offset changes or is asked for.
void noteScrollOffsetChange();
}  // namespace detail

}  // namespace platform::ui
