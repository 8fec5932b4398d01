#pragma once
// Keeping a row of a scroll view's content in view: a selection moved by the keyboard scrolls
// its row in by the least distance, and a row already in view leaves the scroll where it is.
#include <cstdint>

#include "Platform/UI/Scroll.h"

namespace platform::ui {

// `content` as the content of the ScrollView that `proxy` drives (pass the same proxy to it).
// Each time `request` changes to a value other than 0, the scroll view scrolls by the least that
// shows `rect` (in the content's own coordinates) whole; a rectangle larger than the viewport
// shows its top and leading edges. Revealed during the layout that follows the change.
View scrollRevealing(View content, ScrollProxy proxy, Rect rect, std::uint64_t request);

// The offset that shows `rect` (content coordinates) in a viewport of `viewport` size now
// scrolled to `offset`, moving as little as possible.
Point offsetRevealing(Rect rect, Point offset, Size viewport);

}  // namespace platform::ui
