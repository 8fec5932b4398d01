#pragma once
// The filter controls above the session register: search field, error-state segments, the
// notable toggle, runtime chips and time-window pills. No state of its own: every control reads
// and writes the session list model; the search field's focus follows `searchFocus`.
#include <memory>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/FleetScreen/PulseSessionsModel.h"

namespace skorvel {

struct PulseSessionsFilterBar {
  std::shared_ptr<PulseSessionsModel> model;
  platform::ui::Binding<bool> searchFocus;
  // The shortcut that focuses the field, shown while it is empty ("Ctrl+F").
  std::string searchKeyHint;

  static constexpr const char* searchPrompt = "Search device \u00B7 runtime \u00B7 model \u00B7 id";
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
