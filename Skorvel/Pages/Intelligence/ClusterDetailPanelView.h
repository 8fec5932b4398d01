#pragma once
// The middle column of the clusters tab: the selected cluster's chips and title, a banner when its
// detail failed to load, "Promote To Eval Set", its affected dimensions, the ranking rationale
// (the five largest components as bars), the rollup signals, its footprint and its freshness.
// Reads the IntelligenceWorkspaceState and the FlywheelWorkspaceState from the environment.
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel {

class FlywheelWorkspaceState;

struct ClusterDetailPanelView {
  // Where the panel spans the page above the member traces it takes the whole width and sets the
  // signals (rollup, footprint, freshness) in a column beside the rest, so a short window shows them.
  bool besideEachOther = false;
  // The signals column is wide enough for every rollup cell's label to read whole.
  static constexpr double kColumnMinimum = 260, kSignalsWidth = 372, kColumnSpacing = 20, kPadding = 16;
  static constexpr double kTwoColumnMinimum = kColumnMinimum + kColumnSpacing + kSignalsWidth + 2 * kPadding;

  // "Promote To Eval Set": the cluster as the Flywheel page's promotion draft, its sheet raised.
  static void promote(const IntelligenceCluster& cluster, FlywheelWorkspaceState& flywheel);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// One bar of the ranking rationale: `value` against the `maxValue` that fills the bar.
struct RankingComponentRow {
  std::string label;
  double value = 0;
  double maxValue = 1;
  // The filled share of the bar: 0 to 1.
  static double fraction(double value, double maxValue);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The affected-dimension chips at their ideal sizes, wrapping into rows `spacing` apart.
platform::ui::View IntelligenceChipFlow(double spacing, platform::ui::Views chips);

}  // namespace skorvel
