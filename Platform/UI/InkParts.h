#pragma once
// Where a view draws, when that is a few thin parts of its frame (the dashes along a few lines):
// a change of it is painted again over the parts it had and has, not over the box around them.
// `parts` are in the view's own coordinates and must hold all it draws, antialiased edges
// included; nothing outside them is painted again when it changes.
#include <vector>

#include "Platform/UI/View.h"

namespace platform::ui {

View inkParts(View content, std::vector<Rect> parts);

}  // namespace platform::ui
