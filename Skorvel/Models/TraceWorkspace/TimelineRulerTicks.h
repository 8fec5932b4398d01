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

// max(preferredTickCount, 2) intervals over max(duration, 0.001) seconds. Every label carries
// the precision the step between ticks needs, so no two ticks of one ruler read the same.
std::vector<TimelineRulerTick> computeTimelineRulerTicks(double traceDuration, int preferredTickCount = 10);

// A tick's text on a ruler whose ticks lie `step` seconds apart: below one second milliseconds
// ("760ms", "1000ms" for 0.9996 s), below a minute seconds ("1.52s"), then hours, minutes and
// seconds ("1m 18s", "1h 0m 30s", trailing zero units left out). Decimals follow the step's
// first two significant digits; `extraDigits` adds more where rounding still makes two equal.
std::string timelineRulerLabel(double seconds, double step, int extraDigits = 0);

}  // namespace skorvel
