/*
 * Turns a layout's parent and child links into flat arrays in a few passes: resolve parents, count
 * children per run and trunk, turn counts into offsets, then fill. Runs and trunks hold ranges
 * into two separate arrays, one of child indices and one of their middles. The passes rely on
 * layouts coming lane by lane, which also makes the runs of neighbouring lanes one contiguous
 * range.
 */
#include "Skorvel/Models/TraceWorkspace/TimelineConnectors.h"

#include <algorithm>

namespace skorvel {

TimelineConnectorIndex TimelineConnectorIndex::build(const TimelineLayout& layout) {
  TimelineConnectorIndex out;
  const auto& ls = layout.layouts();
  const std::size_t n = ls.size();
  out.parents_.assign(n, -1);
  for (std::size_t i = 0; i < n; ++i)
    if (const auto& parentId = ls[i].span->parentSpanId)
      if (const auto p = layout.layoutOf(parentId->id)) out.parents_[i] = std::ptrdiff_t(*p);

  // Runs: layouts come lane by lane, so a parent's run of one lane is made when the lane first
  // meets it; a stamp per parent tells which lane its current run belongs to.
  constexpr std::uint32_t none = ~std::uint32_t(0);
  std::vector<std::uint32_t> runOf(n, none), runLane(n, none), childRun(n, none);
  std::vector<std::uint32_t> trunkOf(n, none);
  out.laneRunStarts_.assign(layout.laneCount() + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (out.parents_[i] < 0) continue;
    const std::size_t p = std::size_t(out.parents_[i]);
    const std::uint32_t lane = std::uint32_t(ls[i].lane);
    if (runLane[p] != lane) {
      runLane[p] = lane;
      runOf[p] = std::uint32_t(out.runs_.size());
      out.runs_.push_back({std::uint32_t(p), lane, 0, 0});
      // Counted one slot late, so the running sum below makes entry l the first run of lane l.
      // Lanes with 2, 0 and 3 runs give 0, 2, 2, 5.
      ++out.laneRunStarts_[lane + 1];
    }
    childRun[i] = runOf[p];
    ++out.runs_[runOf[p]].end;
    if (trunkOf[p] == none) {
      trunkOf[p] = std::uint32_t(out.trunks_.size());
      out.trunks_.push_back({std::uint32_t(p), 0, 0, 0});
    }
    ++out.trunks_[trunkOf[p]].end;
  }
  for (std::size_t l = 1; l < out.laneRunStarts_.size(); ++l) out.laneRunStarts_[l] += out.laneRunStarts_[l - 1];
  std::uint32_t at = 0;
  for (Run& r : out.runs_) {
    // Until here end held a child count; now it becomes a write position, which the fill advances
    // to the true end.
    const std::uint32_t count = r.end;
    r.begin = r.end = at;
    at += count;
  }
  at = 0;
  for (Trunk& t : out.trunks_) {
    const std::uint32_t count = t.end;
    t.begin = t.end = at;
    at += count;
  }
  out.children_.resize(at);
  out.childMidYs_.resize(at);
  // In layout order: x order within a run, lane (so y) order within a trunk.
  for (std::size_t i = 0; i < n; ++i) {
    if (childRun[i] == none) continue;
    Run& r = out.runs_[childRun[i]];
    out.children_[r.end++] = std::uint32_t(i);
    Trunk& t = out.trunks_[trunkOf[std::size_t(out.parents_[i])]];
    out.childMidYs_[t.end++] = ls[i].rect.midY();
  }
  for (Trunk& t : out.trunks_) {
    // A child in the parent's own lane counts as above, its middle being less than the parent's
    // bottom.
    const double py = ls[t.parent].rect.maxY();
    const auto b = out.childMidYs_.begin();
    t.split = std::uint32_t(std::partition_point(b + t.begin, b + t.end, [py](double y) { return y < py; }) - b);
  }
  return out;
}

std::pair<std::size_t, std::size_t> TimelineConnectorIndex::runsOfLanes(std::size_t from, std::size_t to) const {
  const std::size_t lanes = laneRunStarts_.empty() ? 0 : laneRunStarts_.size() - 1;
  from = std::min(from, lanes);
  // Needs from capped first, since std::clamp requires a lower bound no greater than the upper; a
  // reversed range comes out empty.
  to = std::clamp(to, from, lanes);
  if (laneRunStarts_.empty()) return {0, 0};
  return {laneRunStarts_[from], laneRunStarts_[to]};
}

}  // namespace skorvel
