#pragma once
// A 180-point card of one dashboard session for the session switcher, drawn as a plain button.
#include <functional>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"

namespace skorvel {

struct SessionSwitcherCard {
  static constexpr double width = 180;
  // The card shows only these; the caller summarises the session once per snapshot.
  DashboardDevice device;
  DashboardSessionSummary summary;
  bool isSelected = false;
  bool isLive = false;
  std::function<void()> action;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
