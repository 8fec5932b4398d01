#include "Skorvel/Models/TraceWorkspace/TimelineViewModel.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "Platform/Concurrency/ForkJoin.h"
#include "Skorvel/FlowGraph/SpanRunState.h"

namespace skorvel {

namespace {

// The last end of every lane in a segment tree of minima, so the first lane a span fits in is
// found in logarithmic time instead of by a scan over all lanes.
class LaneEnds {
 public:
  explicit LaneEnds(std::size_t capacity)
      : size_(std::bit_ceil(std::max<std::size_t>(capacity, 1))),
        tree_(2 * size_, std::numeric_limits<double>::infinity()) {}

  // Lowest lane whose last end is <= start, or -1.
  std::ptrdiff_t firstFit(double start) const {
    if (!(tree_[1] <= start)) return -1;
    std::size_t i = 1;
    while (i < size_) i = tree_[2 * i] <= start ? 2 * i : 2 * i + 1;
    return std::ptrdiff_t(i - size_);
  }
  void set(std::size_t lane, double end) {
    std::size_t i = lane + size_;
    tree_[i] = end;
    for (i /= 2; i >= 1; i /= 2) tree_[i] = std::min(tree_[2 * i], tree_[2 * i + 1]);
  }

 private:
  std::size_t size_;
  std::vector<double> tree_;
};

}  // namespace

TimelineViewModel::TimelineViewModel(zolva::tracekit::Trace trace) : trace_(std::move(trace)), axis_(TraceAxis::of(trace_)) {
  lanes_ = buildLanes(trace_);
  for (const auto& lane : lanes_) itemCount_ += lane.items.size();
}

std::vector<TimelineLane> TimelineViewModel::buildLanes(const zolva::tracekit::Trace& trace) {
  const auto spans = trace.orderedSpans();
  const std::size_t count = spans.size();
  // Each item reads only its own span, most of the work in a large trace (its name's hash above
  // all), so the items are made in runs on a few threads; the lanes are then packed in order.
  std::vector<SpanTimelineItem> items(count);
  // A span not ended yet holds its lane up to the trace's latest time: it runs at least that long.
  const zolva::tracekit::TelemetryDate latest = trace.endTime();
  constexpr std::size_t spansPerRun = 8192, mostThreads = 4;
  platform::concurrency::forkJoinRuns(count, spansPerRun, mostThreads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const auto& span = spans[i];
      const bool running = isSpanRunning(span);
      items[i] = SpanTimelineItem{&span, span.startTime, running ? std::max(span.startTime, latest) : span.endTime, span.status.isError(),
                                  !running && span.endTime - span.startTime >= SpanTimelineItem::criticalSeconds, running,
                                  std::uint8_t(timelineBarPaletteIndex(span.name)), span.spanId.id};
    }
  });
  // The lane of each item first, so that every lane's list is allocated once at its size.
  std::vector<std::uint32_t> laneOf(count);
  std::vector<std::size_t> laneSizes;
  LaneEnds ends(count);
  for (std::size_t i = 0; i < count; ++i) {
    const SpanTimelineItem& item = items[i];
    // A NaN start fits nowhere, as in a scan where every comparison with it is false.
    std::ptrdiff_t lane = ends.firstFit(item.start);
    if (lane < 0) {
      lane = std::ptrdiff_t(laneSizes.size());
      laneSizes.push_back(0);
    }
    laneOf[i] = std::uint32_t(lane);
    ++laneSizes[std::size_t(lane)];
    // A NaN end never admits a follower, like a scan's failed comparison; nor does a running span's.
    ends.set(std::size_t(lane), item.end == item.end && !item.isRunning ? item.end : std::numeric_limits<double>::infinity());
  }
  std::vector<TimelineLane> lanes(laneSizes.size());
  for (std::size_t lane = 0; lane < lanes.size(); ++lane) lanes[lane].items.reserve(laneSizes[lane]);
  for (std::size_t i = 0; i < count; ++i) lanes[laneOf[i]].items.push_back(items[i]);
  return lanes;
}

}  // namespace skorvel
