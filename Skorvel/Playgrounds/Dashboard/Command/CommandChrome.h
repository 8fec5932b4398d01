#pragma once
// The Command design's shared chrome: the card container, the card and rail headers and the two
// row hover tints.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"

namespace skorvel::command {

// Surface, clip (radius 10), a top sheen that takes no pointer events, a hairline border.
platform::ui::View commandCard(platform::ui::View content);
// Eyebrow (with an optional attribution after a separator) over the title, inset 14 all round.
platform::ui::View cardHeader(const std::string& eyebrow, const std::string& title,
                              const std::optional<std::string>& attribution = std::nullopt);
platform::ui::View cardTitleInline(const std::string& title, const std::string& subtitle);
// "RUNS" / "STREAM" band with a count chip and an optional trailing view.
platform::ui::View railHeader(const std::string& title, long long count, platform::ui::View trailing = {});

// A rounded tint behind a pipeline row while the pointer is over it.
struct CommandRowHover {
  platform::ui::View content;
  struct State {
    bool hovered = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// A plain tint behind an unselected run row while the pointer is over it.
struct RunRowHover {
  platform::ui::View content;
  bool reduceMotion = false;
  struct State {
    bool hovered = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel::command

namespace skorvel::command {

// A layer that breathes: its phase swings 0 -> 1 -> 0 forever (ease-in-out, `seconds` each way)
// from the moment it appears, or rests at 0.5 under reduce motion. The phase is this layer's own
// state, so a beat repaints the layer and rebuilds nothing else.
struct Breathing {
  const char* name;  // one per kind of layer: layers of one name draw alike
  std::function<platform::ui::View(double phase)> content;
  double seconds = 2.2;
  struct State {
    double phase = 0;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  // A rebuilt design hands in the same layer again; building it anew would set the phase
  // without its animation and stop the beat.
  bool operator==(const Breathing& o) const { return std::string_view(name) == o.name && seconds == o.seconds; }
};

}  // namespace skorvel::command
