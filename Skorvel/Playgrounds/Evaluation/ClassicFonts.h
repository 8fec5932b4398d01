#pragma once
// The system font at a size, weight and design: the one font call of the classic and refined
// evaluation designs.
#include "Platform/UI/Font.h"

namespace skorvel::evalfonts {

inline platform::ui::Font font(double size, platform::ui::FontWeight weight = platform::ui::FontWeight::regular,
                               platform::ui::FontDesign design = platform::ui::FontDesign::default_) {
  return platform::ui::Font::system(size, weight, design);
}
inline platform::ui::Font mono(double size, platform::ui::FontWeight weight = platform::ui::FontWeight::regular) {
  return font(size, weight, platform::ui::FontDesign::monospaced);
}

}  // namespace skorvel::evalfonts
