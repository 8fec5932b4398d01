#pragma once
// Shows a view only where another view draws: the content's pixels keep the mask's alpha.
//   mask(gradientFill, hatchLines)   // the gradient shows through the lines only
// The mask is laid over the content's frame (aligned as an overlay), takes no hits and is never
// shown itself.
#include "Platform/UI/View.h"

namespace platform::ui {

View mask(View content, View maskView, Alignment alignment = Alignment::center());

}  // namespace platform::ui
