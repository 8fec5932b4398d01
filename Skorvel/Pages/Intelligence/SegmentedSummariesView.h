#pragma once
// The "Segments" tab: the workspace's issue signals cut by one dimension, one card per value
// (clusters, traces, feedback, reviews and alerts, and the priority). The dimension picker hands
// the choice to the state, which fetches the buckets. Reads the IntelligenceWorkspaceState from
// the environment.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Component.h"

namespace skorvel {

struct SegmentedSummariesView {
  // danger from 75, warning from 50, info from 25, else muted.
  static platform::ui::Color priorityColor(double score);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A row of segments, one per option, for the dark pages (the platform's segmented picker is drawn
// for light backgrounds). `selected` is the index shown as chosen; `choose` gets the pressed one.
platform::ui::View LinearSegmentedControl(const std::string& label, const std::vector<std::string>& options,
                                          std::size_t selected, std::function<void(std::size_t)> choose);

}  // namespace skorvel
