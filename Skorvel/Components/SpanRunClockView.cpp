#include "Skorvel/Components/SpanRunClockView.h"

#include <algorithm>

#include "Platform/UI/TimelineView.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {
// The clock shows whole seconds: once a second is as often as it changes.
constexpr double kRunClockInterval = 1;
}  // namespace

ui::View readingRun(const SpanRun& run, std::function<ui::View(platform::foundation::Date)> content) {
  return readingRunEvery(run, kRunClockInterval, std::move(content));
}

ui::View readingRunEvery(const SpanRun& run, double seconds, std::function<ui::View(platform::foundation::Date)> content) {
  const platform::foundation::Date now = SpanRunClock::now();
  if (hasNoEndRecorded(run, now)) return content(now);
  return ui::TimelineView(ui::TimelineSchedule::periodic(std::max(seconds, kRunClockInterval)),
                          [content = std::move(content)](double) { return content(SpanRunClock::now()); });
}

}  // namespace skorvel
