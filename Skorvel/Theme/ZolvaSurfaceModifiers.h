#pragma once
// Card and well surfaces that follow the theme (they read ZolvaThemeManager from the
// environment), and a brief tint behind a value when it changes.
#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"

namespace skorvel {

// Raised card in the soft looks (the palette's radius and shadows), glass card in the glass look.
struct ZolvaGlassModifier {
  platform::ui::View content;
  double cornerRadius = 12;
  struct State {
    bool isHovering = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// A sunken well: the palette's inset shadows drawn inside the well's outline.
struct NeumorphicWellModifier {
  platform::ui::View content;
  double cornerRadius = 12;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// Tints the background when `value` changes and clears it 0.3 s after that change, however many
// changes follow (never for the first value, never under reduce motion).
struct ZolvaFlashOnChangeModifier {
  platform::ui::View content;
  platform::ui::AnyValue value;
  platform::ui::Color color;
  struct State {
    bool isFlashing = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

platform::ui::View zolvaGlass(platform::ui::View content, double cornerRadius = 12);
platform::ui::View neumorphicWell(platform::ui::View content, double cornerRadius = 12);

}  // namespace skorvel
