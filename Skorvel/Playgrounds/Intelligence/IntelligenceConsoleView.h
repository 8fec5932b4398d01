#pragma once
// The console design: a page header with a static range picker, five big-number tiles with
// fixed deltas and sparklines, the cluster timeline and the ten highest-ranked issues. It only
// reads the state.
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel::intelligenceplayground {

struct IntelligenceConsoleView {
  struct State {
    // Nothing sets it: the chart honours a given value.
    std::optional<int> hoverIdx;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

// The fixed, repeatable sparkline series of a seed: 20 values in [0.3, 1.0], from a xorshift
// state kept in wrapping 64-bit arithmetic and an unbiased draw of 0...2^53 through a 128-bit
// product.
struct ConsoleSparkline {
  static std::vector<double> values(std::int64_t seed);
};

// Where the timeline puts things in a chart of width W and height H.
struct TimelineGeometry {
  platform::foundation::Date now = 0, earliest = 0;
  double span = 60;  // seconds, at least 60
  double leftLabel = 220, plotWidth = 0, plotHeight = 0;

  static TimelineGeometry make(const std::vector<IntelligenceCluster>& clusters, double width, double height,
                               double leftLabel, platform::foundation::Date now);
  // Kept inside the plot, so a date after `now` (a clock behind the server's) ends at its edge.
  double x(platform::foundation::Date t) const;
  static double rowCentre(std::size_t index, double rowHeight) { return rowHeight * double(index) + 10; }
  // Start and width of a cluster's bar: at least 4 points.
  std::pair<double, double> bar(const IntelligenceCluster& cluster) const;
  // The date of grid line i of 0...4, spread over the bars' span.
  platform::foundation::Date labelDate(int i) const { return earliest + span * double(i) / 4; }
};

// Every cluster as a bar from first to last seen over a shared axis, band-coloured, with the
// titles in a label column and five dated grid lines.
struct ClusterTimelineChart {
  std::vector<IntelligenceCluster> clusters;
  std::optional<int> hoverIdx;
  double rowHeight = 22;
  double leftLabel = 220;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel::intelligenceplayground
