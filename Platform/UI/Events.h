#pragma once
// Input events delivered by a host window (or a test) to the view tree.
#include <cstdint>
#include <string>

namespace platform::ui {

enum class EventModifiers : unsigned { none = 0, shift = 1, control = 2, option = 4, command = 8 };
constexpr EventModifiers operator|(EventModifiers a, EventModifiers b) {
  return EventModifiers(unsigned(a) | unsigned(b));
}
constexpr bool has(EventModifiers set, EventModifiers m) { return (unsigned(set) & unsigned(m)) == unsigned(m) && unsigned(m); }

// A key: a special key or a printable character (lower-case for letters).
struct KeyEquivalent {
  enum Special : uint32_t {
    none = 0, returnKey = 0x110000, escape, tab, deleteKey, deleteForward, leftArrow, rightArrow, upArrow,
    downArrow, home, end, pageUp, pageDown, space, clear
  };
  uint32_t code = none;
  constexpr KeyEquivalent() = default;
  constexpr KeyEquivalent(Special s) : code(s) {}
  constexpr KeyEquivalent(char c) : code(uint32_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)) {}
  constexpr explicit KeyEquivalent(uint32_t cp) : code(cp) {}
  friend constexpr bool operator==(KeyEquivalent a, KeyEquivalent b) { return a.code == b.code; }
};

enum class KeyPhase { down, repeat, up };

struct KeyPress {
  KeyEquivalent key;
  std::string characters;  // text the key produces, UTF-8
  EventModifiers modifiers = EventModifiers::none;
  KeyPhase phase = KeyPhase::down;
};

enum class KeyResult { handled, ignored };

// A wheel or touchpad scroll as the window reports it; positive values show content further
// down (or right).
struct WheelDelta {
  double notchesX = 0, notchesY = 0;  // a mouse wheel's turn, 1 a notch (fine wheels send fractions)
  double pointsX = 0, pointsY = 0;    // a touchpad's move, in points
};

// How far one line of a wheel's turn moves content, in points.
inline constexpr double scrollLineLength = 20;

enum class MouseButton { left, right, middle };

enum class CursorShape { arrow, pointingHand, iBeam, resizeLeftRight, resizeUpDown, openHand, closedHand, crosshair };

}  // namespace platform::ui
