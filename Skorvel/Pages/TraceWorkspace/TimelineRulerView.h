#pragma once
// The timeline's time axis: a baseline and evenly spaced ticks with duration labels, on the
// same x axis as the canvas's bars.
#include <optional>

#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct TimelineRulerView {
  zolva::tracekit::Trace trace;
  // The canvas's axis: a live run's reaches the clock, as the bars do. Without it, the trace's
  // recorded length.
  std::optional<TraceAxis> axis;
  double zoomScale = 1;
  double rulerHeight = 28;
  double leftPadding = 16;
  double rightPadding = 16;
  double tickHeight = 6;
  double minimumCanvasWidth = 64;  // as the canvas's
  int preferredTickCount = 10;
  // The scroll of the canvas under the ruler: the ticks move sideways with its bars, so a tick
  // still names the time of the bars below it after the canvas is scrolled.
  std::optional<platform::ui::ScrollProxy> followedScroll;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
