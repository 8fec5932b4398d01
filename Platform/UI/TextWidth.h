#pragma once
// The room a text takes on one line, for columns sized to their texts.
#include <string_view>

#include "Platform/UI/Font.h"

namespace platform::ui {

// The text's ideal width on one line in `font` with `tracking` (as Text::tracking spaces its
// letters), rounded up and one point more, so that a frame of that width never lays the text out
// a hair short (cut or wrapped).
double oneLineTextWidth(std::string_view text, const Font& font, double tracking = 0);

}  // namespace platform::ui
