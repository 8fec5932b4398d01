#pragma once
// The settings playground's floating switcher: "Prev", the shown design's title over "n of 2",
// "Next", a hairline and a pill per design. Every change runs inside the switch animation.
#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Settings/SettingsVariant.h"

namespace skorvel {

struct SettingsVariantSwitcher {
  platform::ui::Binding<SettingsVariant> variant;

  platform::ui::View body(platform::ui::Context& ctx) const;

  // Moves to the neighbouring design, wrapping around.
  void step(int delta) const;
  platform::ui::View navButton(std::string title, std::string system, bool trailing, std::string help,
                               std::function<void()> action) const;
  platform::ui::View pill(SettingsVariant design, std::size_t shortcut) const;
};

// The design `delta` steps from `variant`, wrapping around.
SettingsVariant steppedSettingsVariant(SettingsVariant variant, int delta);
// A change of design inside the ease-in-out animation of 0.18 s.
void withSettingsSwitchAnimation(const std::function<void()>& change);

}  // namespace skorvel
