#pragma once
// The Settings page: a category column (Profile, Preferences, Privacy) beside the selected
// category's cards. In production it reads the sign-in controller, the update-check model and the
// open-URL action from the environment and the settings at each render; in preview it shows the
// state it is given. Its actions (manage account, sign out, links) are off while the state does
// not allow them.
#include <optional>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Settings/SettingsLinearState.h"

namespace skorvel {

struct SettingsLinearVariant {
  struct Mode {
    std::optional<SettingsLinearState> previewState;  // none: production
    static Mode production() { return {}; }
    static Mode preview(SettingsLinearState state) { return {std::move(state)}; }
  };
  Mode mode;

  struct State {
    SettingsCategory category = SettingsCategory::profile;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
