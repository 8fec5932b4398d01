#pragma once
// A view rebuilt on a schedule: every frame (animation, or at most once per `interval` seconds
// when a minimum interval is given) or every `interval` seconds on the clock's grid (periodic).
// Its content gets the schedule's current time in seconds on the host's frame clock.
#include <functional>

#include "Platform/UI/View.h"

namespace platform::ui {

struct TimelineSchedule {
  enum class Kind { animation, periodic };
  Kind kind = Kind::animation;
  double interval = 1;
  static TimelineSchedule animation() { return {Kind::animation, 0}; }
  // Every frame, but no sooner than `minimumInterval` seconds after the last entry.
  static TimelineSchedule animation(double minimumInterval) { return {Kind::animation, minimumInterval}; }
  static TimelineSchedule periodic(double seconds) { return {Kind::periodic, seconds}; }
};

View TimelineView(TimelineSchedule schedule, std::function<View(double time)> content);

}  // namespace platform::ui
