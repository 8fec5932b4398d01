#pragma once
// The switcher pattern every playground shares: designs in a fixed order, stepping with
// wrap-around, the "n of N" counter, and the keys on the focused root (digits select, arrows
// step). Keys reach the root only when the focused view (a text field) leaves them unhandled.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Controls.h"
#include "Platform/UI/UI.h"

namespace skorvel::playgrounds {

// One design as the switcher shows it.
struct PlaygroundVariantInfo {
  std::string rawValue;    // the case name: "list", "Flux"
  std::string title;       // "Linear · Triage"
  std::string shortTitle;  // the pill's text
  std::string glyph;       // the pill's leading sign
  std::string tooltip;
  friend bool operator==(const PlaygroundVariantInfo&, const PlaygroundVariantInfo&) = default;
};

// (index + delta) modulo count, wrapping both ways; count 0 gives 0.
std::size_t steppedVariantIndex(std::size_t index, int delta, std::size_t count);

// "5 of 12" for the 0-based index 4 of 12; an index past the end shows position 0.
std::string variantCounterText(std::optional<std::size_t> index, std::size_t count);

// The index of `rawValue` (case-sensitive) among `variants`.
std::optional<std::size_t> variantIndex(const std::vector<PlaygroundVariantInfo>& variants, std::string_view rawValue);

// The digit that selects position `index` ("1" to "9", then "0" for the tenth), none past ten.
std::optional<char> variantDigit(std::size_t index);

// The pill's hint for the digit that selects position `index` ("Ctrl+1" to "Ctrl+9", "Ctrl+0" for
// the tenth), empty past ten: a hint names only a key that works.
std::string variantKeyHint(std::size_t index);

struct PlaygroundKeys {
  std::size_t count = 0;
  // Positions the digits reach (at most 10, never more than `count`).
  std::size_t digitPositions = 10;
  bool arrows = true;
  std::function<void(std::size_t index)> select;
  std::function<void(int delta)> step;
};

// Digits select, left and right arrows step; every other key, and key-ups, are ignored.
// Modifiers are not looked at: "1" and Ctrl+1 select alike.
platform::ui::KeyResult handlePlaygroundKey(const PlaygroundKeys& keys, const platform::ui::KeyPress& press);

// The root made focusable with the keys above.
platform::ui::View withPlaygroundKeys(platform::ui::View root, PlaygroundKeys keys);

// The design area of the current variant: identified by the variant, so a change replaces the
// design (its view-local state starts afresh) and cross-fades under the change's animation.
platform::ui::View crossFadedDesign(platform::ui::View design, std::string_view variantRawValue);

// A switch between designs inside an ease-in-out animation of `seconds`.
void withVariantAnimation(double seconds, const std::function<void()>& change);

}  // namespace skorvel::playgrounds
