#include "Skorvel/Models/TraceWorkspace/TimelineRulerTicks.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

std::string timelineRulerLabel(double seconds) {
  const double t = std::max(seconds, 0.0);
  if (t < 1) return platform::foundation::formatFixed(std::round(t * 1000), 0) + "ms";
  std::string text = TraceFormatter::abbreviatedDuration(t);
  if (text.empty()) text = platform::foundation::formatFixed(t, 3) + "s";
  return text;
}

std::vector<TimelineRulerTick> computeTimelineRulerTicks(double traceDuration, int preferredTickCount) {
  const double D = std::max(traceDuration, 0.001);
  const int m = std::max(preferredTickCount, 2);
  std::vector<TimelineRulerTick> ticks;
  ticks.reserve(std::size_t(m) + 1);
  for (int i = 0; i <= m; ++i) {
    const double time = D / m * i;
    ticks.push_back({time, timelineRulerLabel(time)});
  }
  return ticks;
}

}  // namespace skorvel
