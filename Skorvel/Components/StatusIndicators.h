#pragma once
// A dot with a pulsing halo, and the status dot of runs, steps and queued items.
#include "Platform/UI/Component.h"

namespace skorvel {

struct PulseIndicator {
  platform::ui::Color color;
  double size = 8;
  bool isActive = true;
  struct State {
    bool animating = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

struct StatusDot {
  enum class Status { completed, error, running, pending };
  Status status = Status::pending;
  double size = 8;
  static platform::ui::Color color(Status s);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
