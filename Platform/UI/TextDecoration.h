#pragma once
// A line through a one-line text in a colour of its own (the text keeps its colour): a rule
// `thickness` high across the text's width, at the middle of its height.
#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

namespace platform::ui {

View strikethrough(View text, Color color, double thickness = 1);

}  // namespace platform::ui
