#pragma once
// The Mission Control playground's root: one design at a time over the demo fleet, the floating
// variant switcher, digit keys and the hidden developer-mode button (Ctrl+Shift+D). With developer
// mode off only the Zones placeholder is offered.
#include <memory>
#include <vector>

#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlDesignInputs.h"
#include "Skorvel/Playgrounds/MissionControl/MissionControlVariant.h"

namespace skorvel::mcplayground {

// All ten designs with developer mode on, else Zones alone.
std::vector<MissionControlVariant> availableVariants(bool developerMode);

struct PlaygroundRootView {
  MissionControlDesignInputs data;
  MissionControlVariant initialVariant = MissionControlVariant::zones;
  // Where developer mode is kept; the standard store when null.
  platform::services::UserDefaults* defaults = nullptr;
  // The state the Fleet design reads; absent in tests of designs that do not need it.
  std::shared_ptr<AppState> appState;

  struct State {
    MissionControlVariant variant = MissionControlVariant::zones;
    bool developerMode = true;
  };
  State makeState() const;
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // The design view of one variant.
  platform::ui::View content(MissionControlVariant variant) const;
};

}  // namespace skorvel::mcplayground
