#pragma once
// Colour tokens shared by the evaluation screens: nine neutrals for backgrounds, borders and text
// (the evaluation designs' own), and five accents that every evaluation screen reads.
#include "Platform/UI/Color.h"

namespace skorvel::EvaluationStyle {

inline constexpr platform::ui::Color bg = platform::ui::Color::rgb(0.012, 0.014, 0.018);
inline constexpr platform::ui::Color surface0 = platform::ui::Color::rgb(0.035, 0.039, 0.047);
inline constexpr platform::ui::Color surface1 = platform::ui::Color::rgb(0.055, 0.06, 0.073);
inline constexpr platform::ui::Color surface2 = platform::ui::Color::rgb(0.078, 0.086, 0.104);
inline constexpr platform::ui::Color border = platform::ui::Color::white(1, 0.08);
inline constexpr platform::ui::Color borderStrong = platform::ui::Color::white(1, 0.14);
inline constexpr platform::ui::Color text = platform::ui::Color::rgb(0.925, 0.941, 0.965);
inline constexpr platform::ui::Color textMuted = platform::ui::Color::rgb(0.58, 0.62, 0.69);
inline constexpr platform::ui::Color textFaint = platform::ui::Color::rgb(0.39, 0.43, 0.5);

inline constexpr platform::ui::Color blue = platform::ui::Color::rgb(0.30, 0.54, 1.0);
inline constexpr platform::ui::Color violet = platform::ui::Color::rgb(0.54, 0.43, 1.0);
inline constexpr platform::ui::Color green = platform::ui::Color::rgb(0.22, 0.76, 0.50);
inline constexpr platform::ui::Color amber = platform::ui::Color::rgb(0.93, 0.64, 0.23);
inline constexpr platform::ui::Color red = platform::ui::Color::rgb(1.0, 0.35, 0.38);

}  // namespace skorvel::EvaluationStyle
