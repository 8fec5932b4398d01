#pragma once
// Colour tokens shared by the evaluation screens.
#include "Platform/UI/Color.h"

namespace skorvel::EvaluationStyle {

inline constexpr platform::ui::Color blue = platform::ui::Color::rgb(0.30, 0.54, 1.0);
inline constexpr platform::ui::Color green = platform::ui::Color::rgb(0.22, 0.76, 0.50);
inline constexpr platform::ui::Color amber = platform::ui::Color::rgb(0.93, 0.64, 0.23);
inline constexpr platform::ui::Color red = platform::ui::Color::rgb(1.0, 0.35, 0.38);
inline constexpr platform::ui::Color violet = platform::ui::Color::rgb(0.54, 0.43, 1.0);

}  // namespace skorvel::EvaluationStyle
