#pragma once
// The rows of the timeline waterfall: every span of a trace as an item, packed greedily into
// lanes so that spans that do not overlap share a row. Built once per trace; never changes.
#include <memory>
#include <vector>

#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

// Palette index 0...3 of a bar: the low two bits of the FNV-1a hash of its name.
unsigned timelineBarPaletteIndex(const std::string& name);

struct SpanTimelineItem {
  // Points into the trace the view model keeps alive.
  const zolva::tracekit::TelemetrySpan* span = nullptr;
  zolva::tracekit::TelemetryDate start = 0;
  zolva::tracekit::TelemetryDate end = 0;
  bool isError = false;
  bool isCritical = false;  // lasted 5 s or more
  // Not ended yet: on a live run's axis its bar reaches where the run does.
  bool isRunning = false;
  // The bar's palette entry, from its name (timelineBarPaletteIndex), worked out once per trace.
  std::uint8_t paletteIndex = 0;
  // The span's id, kept beside the times so that drawing thousands of bars reads no span.
  std::uint64_t spanId = 0;

  static constexpr double criticalSeconds = 5.0;

  friend bool operator==(const SpanTimelineItem& a, const SpanTimelineItem& b) {
    return a.start == b.start && a.end == b.end && a.isError == b.isError && a.isCritical == b.isCritical &&
           a.isRunning == b.isRunning &&
           (a.span == b.span || (a.span && b.span && *a.span == *b.span));
  }
};

struct TimelineLane {
  std::vector<SpanTimelineItem> items;
  friend bool operator==(const TimelineLane&, const TimelineLane&) = default;
};

class TimelineViewModel {
 public:
  explicit TimelineViewModel(zolva::tracekit::Trace trace);

  const zolva::tracekit::Trace& trace() const { return trace_; }
  // The runway's time axis, made with the lanes; a live run's end is read against the clock.
  const TraceAxis& axis() const { return axis_; }
  const std::vector<TimelineLane>& lanes() const { return lanes_; }
  std::size_t itemCount() const { return itemCount_; }

  // First fit by lowest lane index: a span joins the first lane whose last item ends no later
  // than it starts, else opens a new lane. A span not ended yet keeps its lane: its bar grows.
  static std::vector<TimelineLane> buildLanes(const zolva::tracekit::Trace& trace);

 private:
  zolva::tracekit::Trace trace_;
  TraceAxis axis_;
  std::vector<TimelineLane> lanes_;
  std::size_t itemCount_ = 0;
};

}  // namespace skorvel
