#pragma once
// The settings playground's root: the shown design (production page in preview mode, or the
// static mock) under the floating switcher. Focused, it answers "1", "2" (with or without the
// platform's command modifier), left and right arrow.
#include <cstddef>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Settings/SettingsVariant.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

struct SettingsPlaygroundRoot {
  SettingsVariant initial = SettingsVariant::linear;
  // What the mock starts on whenever it is built: its defaults, except in tests and snapshots.
  SettingsVercelVariant vercel{};

  struct State {
    SettingsVariant variant = SettingsVariant::linear;
  };
  State makeState() const { return {.variant = initial}; }
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
