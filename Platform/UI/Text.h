#pragma once
// Text views: plain or with attributed runs (per-run colour and weight). Font, colour, line
// limit, truncation, scaling and alignment come from the environment.
#include <string>
#include <vector>

#include "Platform/UI/TextLayout.h"
#include "Platform/UI/View.h"

namespace platform::ui {

View Text(std::string text);
View Text(std::vector<TextRun> runs);
// Text that counts with a numeric transition when it changes inside an animation.
View NumericText(double value, std::function<std::string(double)> format);

}  // namespace platform::ui
