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
//
// `backdrop` is the opaque colour the content stands on over the whole picture (a panel's
// background under a row): the picture starts from it instead of from clear pixels, so text
// antialiased onto it blends as it does in place and the picture is laid over as a copy. Painted
// directly, nothing extra is drawn. Under a painter opacity below 1, or with a backdrop that is
// not opaque, the picture starts clear as without one.
#include <cstdint>
#include <optional>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

namespace platform::ui {

View keptPicture(View content, double reach = 0, std::optional<Color> backdrop = std::nullopt);

// How many times kept pictures have been made, in this process, and how many of them were opaque
// and so laid over as copies (tests).
std::uint64_t keptPicturesMade();
std::uint64_t keptOpaquePicturesMade();

}  // namespace platform::ui
