#pragma once
// The ticks of the timeline's time axis: evenly spaced from the trace's start to its end.
#include <cstddef>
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
// ("760ms", "1000ms" for 0.9996 s), below a minute seconds ("1.52s"), then the two largest units
// ("1m 18s", "22h 1m", trailing zero units left out), the second rounded. Decimals follow the
// step's first two significant digits; `extraDigits` adds more where rounding still makes two
// equal. Only a ruler of hours whose ticks lie less than a minute apart needs a third unit
// ("1h 0m 30s").
std::string timelineRulerLabel(double seconds, double step, int extraDigits = 0);

// Which labels a ruler draws when its ticks lie at `tickX` in a canvas `canvasWidth` wide and the
// labels are `widths` wide: every k-th from the first, with k the smallest divisor of the interval
// count that keeps neighbouring drawn labels `gap` apart where they are drawn, the end labels moved
// inwards included (so the last tick, the trace's end, keeps its label). Every tick is still
// drawn; a ruler too narrow for two labels labels its two ends only.
std::size_t timelineRulerLabelStride(const std::vector<double>& widths, const std::vector<double>& tickX, double canvasWidth,
                                     double gap = 8);

// The centre of a label `width` wide for a tick at `x`, moved inwards just enough to show whole
// in a canvas `canvasWidth` wide (the first and last labels sit on the canvas's edges).
double timelineRulerLabelCentre(double x, double width, double canvasWidth);

}  // namespace skorvel
