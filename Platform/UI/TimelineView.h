#pragma once
// A view rebuilt on a schedule: every frame (animation) or every `interval` seconds (periodic).
// Its content gets the schedule's current time in seconds on the host's frame clock.
#include <functional>

#include "Platform/UI/View.h"

namespace platform::ui {

struct TimelineSchedule {
  enum class Kind { animation, periodic };
  Kind kind = Kind::animation;
  double interval = 1;
  static TimelineSchedule animation() { return {}; }
  static TimelineSchedule periodic(double seconds) { return {Kind::periodic, seconds}; }
};

View TimelineView(TimelineSchedule schedule, std::function<View(double time)> content);

}  // namespace platform::ui
