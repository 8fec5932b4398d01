#pragma once
// Pointer effects of the Linear style, applied to a caller's content: a faint tint behind hovered
// rows and a card whose border brightens and whose spotlight follows the pointer. Both read the
// reduce-motion setting from the environment.
#include <optional>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"

namespace skorvel {

struct LinearHoverTint {
  platform::ui::View content;
  double cornerRadius = 6;
  struct State {
    bool isHovered = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct LinearSpotlightCard {
  platform::ui::View content;
  double cornerRadius = 10;
  double baseFill = 0.02;           // opacity of white behind the content
  double spotlightOpacity = 0.06;   // opacity of white at the spotlight's centre
  double spotlightRadius = 220;
  struct State {
    std::optional<platform::ui::Point> hoverLocation;
    platform::ui::Size size;
  };
  static constexpr double kBorderOpacity = 0.08;
  static constexpr double kHoveredBorderOpacity = 0.12;
  // Where the spotlight is centred for a pointer at `location` on a card of `size`, each
  // coordinate clamped to 0...1.
  static platform::ui::UnitPoint spotlightCenter(platform::ui::Point location, platform::ui::Size size);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

platform::ui::View linearHoverTint(platform::ui::View content, double cornerRadius = 6);
platform::ui::View linearSpotlightCard(platform::ui::View content, double cornerRadius = 10, double baseFill = 0.02,
                                       double spotlightOpacity = 0.06, double spotlightRadius = 220);

}  // namespace skorvel
