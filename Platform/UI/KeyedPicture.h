#pragma once
// A kept picture whose caller says when it changes: `key` stands for everything the content
// shows, so nothing under it is compared, and its description may be built anew on every render
// (a backdrop, a card's glass). Like keptPicture, the picture belongs to the painter's situation
// and the view's frame; it is painted directly when the key or the situation differ from the
// last paint, kept once painted twice in a row the same, and copied after that. While an
// animation runs under it and while the pointer presses or key focus is inside, it paints
// directly. The content must not change with hovering. `reach` is how far outside its frame the
// content draws. An all-opaque picture is laid over as a copy.
#include <cstdint>

#include "Platform/UI/View.h"

namespace platform::ui {

View keyedPicture(std::uint64_t key, View content, double reach = 0);

// How many times keyed pictures have been made, in this process (tests).
std::uint64_t keyedPicturesMade();

}  // namespace platform::ui
