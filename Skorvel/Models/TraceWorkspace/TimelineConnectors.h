#pragma once
// The dashed elbows of the timeline, from each parent's bottom middle down (or up) to the
// child's lane and across to the child's left edge, grouped by what they share. The children of
// one parent in one lane run along the same line, all from the parent's middle: a run. All
// children of one parent start with the same vertical line below or above it: a trunk. Their
// dashes line up, so a frame can draw each shared line once and weigh each pixel by how many
// elbows pass it, instead of stroking every elbow over the same pixels again.
//
// Nothing here depends on the width or the zoom: the index of one model serves every layout of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Skorvel/Models/TraceWorkspace/TimelineLayout.h"

namespace skorvel {

class TimelineConnectorIndex {
 public:
  static TimelineConnectorIndex build(const TimelineLayout& layout);

  // The children of `parent` in one lane: children()[begin, end), in layout (so x) order.
  struct Run {
    std::uint32_t parent, lane, begin, end;
  };
  // The children of `parent` by the middle of their lanes: childMidYs()[begin, split) lie above
  // the parent's bottom edge, [split, end) below it, each ascending.
  struct Trunk {
    std::uint32_t parent, begin, split, end;
  };

  const std::vector<Run>& runs() const { return runs_; }
  // Runs of the lanes [from, to).
  std::pair<std::size_t, std::size_t> runsOfLanes(std::size_t from, std::size_t to) const;
  const std::vector<std::uint32_t>& children() const { return children_; }
  const std::vector<Trunk>& trunks() const { return trunks_; }
  const std::vector<double>& childMidYs() const { return childMidYs_; }
  // The layout index of a layout's parent (by span id, a later layout winning), or -1.
  std::ptrdiff_t parentOf(std::size_t layout) const { return parents_[layout]; }

 private:
  std::vector<std::ptrdiff_t> parents_;
  std::vector<Run> runs_;
  std::vector<std::size_t> laneRunStarts_;
  std::vector<std::uint32_t> children_;
  std::vector<Trunk> trunks_;
  std::vector<double> childMidYs_;
};

}  // namespace skorvel
