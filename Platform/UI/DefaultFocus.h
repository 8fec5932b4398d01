#pragma once
// The view a window's keys go to before the user picks one.
#include "Platform/UI/View.h"

namespace platform::ui {

// When `content` appears while nothing in the window holds keyboard focus, the first focusable
// view in it takes focus; a view that already holds it keeps it.
View defaultFocus(View content);

}  // namespace platform::ui
