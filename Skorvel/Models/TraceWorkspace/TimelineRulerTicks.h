#pragma once
// The ticks of the timeline's time axis: evenly spaced from the trace's start to its end.
#include <string>
#include <vector>

namespace skorvel {

struct TimelineRulerTick {
  double time = 0;  // seconds from the trace's start
  std::string label;
  friend bool operator==(const TimelineRulerTick&, const TimelineRulerTick&) = default;
};

// max(preferredTickCount, 2) intervals over max(duration, 0.001) seconds.
std::vector<TimelineRulerTick> computeTimelineRulerTicks(double traceDuration, int preferredTickCount = 10);
// Below one second whole milliseconds ("1000ms" for 0.9996 s); else the abbreviated duration.
std::string timelineRulerLabel(double seconds);

}  // namespace skorvel
