#pragma once
// The Command design's shared chrome: the card container, the card and rail headers and the two
// row hover tints.
#include <optional>
#include <string>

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
