#pragma once
// A subtree whose painted pixels are kept while nothing under it changes: a card that stands still
// while its neighbours render again on every frame (a replay ticking, a clock) is copied from its
// picture instead of being painted again.
//
// The picture belongs to a situation: every element under the view with its node, environment,
// frame, children and leaving children, and the painter's transform, opacity, visible part and
// culling. A situation that differs from the last paint is painted directly; one painted twice in
// a row is kept then, so a scroll, which changes it on every frame, costs nothing extra. While an
// animation runs under it (AnimatedElements), or while the pointer hovers or presses something
// inside or key focus is inside, the subtree paints directly. A transform other than a scale and
// a move, or a device that scales by itself, paints directly too.
//
// `reach` is how far outside its frame the content draws (shadows, glows): the picture spans the
// frame grown by it, and nothing the content draws beyond that shows. The content must paint the
// same in the same situation: a canvas asked to repaint from outside (CanvasRepaint) does not
// belong inside. Kept pixels are drawn into a clear layer and then laid over, which rounds
// semi-transparent edges at most one level apart from painting in place.
#include <cstdint>

#include "Platform/UI/View.h"

namespace platform::ui {

View keptPicture(View content, double reach = 0);

// How many times kept pictures have been made, in this process (tests).
std::uint64_t keptPicturesMade();

}  // namespace platform::ui
