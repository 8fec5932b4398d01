/*
 * Turns packed red-green-blue numbers into compile-time colours and names the animations that go
 * with them. The opaque colours pass through one converter, while lifts, hairlines and dividers
 * are white at low alpha, so they lighten whatever lies beneath them. The runs rail and the pulse
 * core take both their colours and their timings from here.
 */
#pragma once
// The Command design's own colours and motion: dark only, fixed values that never follow the
// system appearance, and not shared with any other design.
#include <cstdint>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"

namespace skorvel::command::CMD {

using C = platform::ui::Color;
// Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, and ignores higher bits.
// 0x7B7FE8 gives 123, 127 and 232, which is about 0.48, 0.50 and 0.91.
constexpr C hex(std::uint32_t rgb) {
  return C::rgb(double((rgb >> 16) & 0xFF) / 255.0, double((rgb >> 8) & 0xFF) / 255.0, double(rgb & 0xFF) / 255.0);
}

inline constexpr C bg = hex(0x07080B);
inline constexpr C surface = hex(0x0C0E12);
inline constexpr C surfaceHi = hex(0x12141A);
inline constexpr C surfaceLo = hex(0x0A0B0F);
inline constexpr C surfaceLift = C::rgb(1, 1, 1, 0.025);
inline constexpr C hairline = C::rgb(1, 1, 1, 0.07);
inline constexpr C hairlineHi = C::rgb(1, 1, 1, 0.12);
inline constexpr C divider = C::rgb(1, 1, 1, 0.035);
inline constexpr C gridline = C::rgb(1, 1, 1, 0.04);
inline constexpr C text = hex(0xE6E6E7);
inline constexpr C textMuted = hex(0x8A8F98);
inline constexpr C textFaint = hex(0x62666D);
inline constexpr C textGhost = hex(0x3E4249);
inline constexpr C accent = hex(0x7B7FE8);
inline constexpr C success = hex(0x4DC98A);
inline constexpr C warning = hex(0xF2994A);
inline constexpr C danger = hex(0xEB5757);
inline constexpr C tintViolet = hex(0xA78BFA);
inline constexpr C tintTeal = hex(0x5ED0C9);

namespace M {
inline platform::ui::Animation hover() { return platform::ui::Animation::easeOut(0.18); }
inline platform::ui::Animation enter() { return platform::ui::Animation::easeOut(0.42); }
inline platform::ui::Animation meter() { return platform::ui::Animation::easeOut(0.5); }
inline platform::ui::Animation ring() { return platform::ui::Animation::easeOut(0.6); }
inline platform::ui::Animation heartbeat() { return platform::ui::Animation::easeInOut(2.2).repeatForever(true); }
}  // namespace M

}  // namespace skorvel::command::CMD
