#pragma once
// Three concentric rings (pipeline outside, performance, health inside) with the composite score
// in their centre; the compact size draws the pipeline ring alone.
#include "Platform/UI/Component.h"
#include "Skorvel/Models/Dashboard/Session/VitalMetrics.h"

namespace skorvel {

struct VitalRingView {
  enum class RingSize { hero, compact };
  VitalMetrics metrics;
  RingSize size = RingSize::hero;

  struct State {
    bool appeared = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
