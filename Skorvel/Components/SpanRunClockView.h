#pragma once
// A running span's figures read against the clock (SpanRunClock): drawn again once a second while
// the run is live and on screen; once a run has gone silent they stand still, so nothing ticks
// while nothing runs.
#include <functional>

#include "Platform/UI/View.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"

namespace skorvel {

platform::ui::View readingRun(const SpanRun& run, std::function<platform::ui::View(platform::foundation::Date now)> content);
// The same, drawn again every `seconds` (figures that change more slowly than the clock's).
platform::ui::View readingRunEvery(const SpanRun& run, double seconds,
                                   std::function<platform::ui::View(platform::foundation::Date now)> content);

}  // namespace skorvel
