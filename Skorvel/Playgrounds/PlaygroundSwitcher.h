#pragma once
// The floating switcher of a playground: "Prev", the current design's title over "n of N", the
// pills of every design (glyph, short title, the hint of the digit that selects it), "Next". Each playground gives its
// colours, spacings and which parts it shows; selecting and stepping go through its callbacks
// (which animate the change).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Controls.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"

namespace skorvel::playgrounds {

struct PlaygroundSwitcherStyle {
  platform::ui::Color text = platform::ui::Color::white();
  platform::ui::Color textMuted = platform::ui::Color::white().opacity(0.6);
  platform::ui::Color textFaint = platform::ui::Color::white().opacity(0.4);
  platform::ui::Color textGhost = platform::ui::Color::white().opacity(0.28);
  platform::ui::Color hairline = platform::ui::Color::white().opacity(0.1);
  platform::ui::Color hairlineHi = platform::ui::Color::white().opacity(0.16);
  platform::ui::Color accent = platform::ui::Color::white();
  platform::ui::Color selectedFill = platform::ui::Color::white().opacity(0.08);
  double pillSpacing = 4;
  double padding = 7;
  bool showsNavigation = true;  // "Prev", the title and counter, "Next"
  bool showsKeyHints = true;    // the pills' Ctrl+n hints
  double titleMinWidth = 140;
  // "Prev", the title, "Next", then the pills; otherwise "Next" comes last.
  bool nextBesideTitle = false;
  // The pills scroll sideways in the width the rest of the switcher leaves (a row wider than
  // the window); otherwise the switcher is as wide as its pills.
  bool pillsScroll = false;
};

struct PlaygroundSwitcher {
  std::vector<PlaygroundVariantInfo> variants;
  std::optional<std::size_t> selected;
  std::function<void(std::size_t index)> select;
  std::function<void(int delta)> step;
  PlaygroundSwitcherStyle style;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A previous or next button: symbol and label, filled with the accent while hovered.
struct PlaygroundNavButton {
  std::string label;
  std::string systemName;
  bool trailingIcon = false;
  std::string help;
  std::function<void()> action;
  PlaygroundSwitcherStyle style;

  struct State {
    bool hovered = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel::playgrounds
