#include "Skorvel/Models/TraceWorkspace/TimelineViewModel.h"

#include <bit>
#include <limits>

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

TimelineViewModel::TimelineViewModel(zolva::tracekit::Trace trace) : trace_(std::move(trace)) {
  lanes_ = buildLanes(trace_);
  for (const auto& lane : lanes_) itemCount_ += lane.items.size();
}

std::vector<TimelineLane> TimelineViewModel::buildLanes(const zolva::tracekit::Trace& trace) {
  const auto spans = trace.orderedSpans();
  std::vector<TimelineLane> lanes;
  LaneEnds ends(spans.size());
  for (const auto& span : spans) {
    SpanTimelineItem item{&span, span.startTime, span.endTime, span.status.isError(),
                          span.endTime - span.startTime >= SpanTimelineItem::criticalSeconds,
                          std::uint8_t(timelineBarPaletteIndex(span.name)), span.spanId.id};
    // A NaN start fits nowhere, as in a scan where every comparison with it is false.
    std::ptrdiff_t lane = ends.firstFit(item.start);
    if (lane < 0) {
      lane = std::ptrdiff_t(lanes.size());
      lanes.emplace_back();
    }
    lanes[std::size_t(lane)].items.push_back(item);
    // A NaN end never admits a follower, like a scan's failed comparison.
    ends.set(std::size_t(lane), item.end == item.end ? item.end : std::numeric_limits<double>::infinity());
  }
  return lanes;
}

}  // namespace skorvel
