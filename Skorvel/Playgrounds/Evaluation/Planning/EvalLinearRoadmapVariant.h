#pragma once
// The evaluator roadmap: the five preview sets as bars on a timeline of three quarters, under a
// title bar with zoom pills, with their dependencies and three status notes below. The zoom pills
// only change which pill is highlighted; "New milestone" does nothing.
#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"

namespace skorvel {

struct EvalLinearRoadmapVariant {
  enum class Zoom { quarter, month, week };
  static constexpr double todayFraction = 0.55;

  struct State {
    Zoom zoom = Zoom::month;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
