#pragma once
// The workspaces as an analytics dashboard: a header with a timeframe control and a status pill,
// one tile per workspace (headline traces, a trend chart, three figures) and a band of totals.
// It only displays: the timeframe moves its highlight, the pointer lights a tile.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/Geometry.h"

namespace skorvel {

// The 30-day trend of a tile: each base value × (0.6 + 0.5 × sin(phase + 0.4 i)), the phase set by
// the sum of the id's Unicode scalars modulo 7, × 0.6.
std::vector<double> analyticsSeries(std::string_view workspaceID);
// The chart's points in a w × h area: evenly spaced, the largest value 4 below the top.
std::vector<platform::ui::Point> analyticsChartPoints(const std::vector<double>& values, platform::ui::Size size);
// The tile's two colours by its position, repeating every six.
std::vector<platform::ui::Color> analyticsGradient(std::size_t position);

// "6", "294", "47.7M", "1.1M" with the samples.
struct AnalyticsBand {
  std::string workspaces, members, traces, maus;
};
AnalyticsBand analyticsBand();

struct WorkspaceVercelAnalyticsVariant {
  struct State {
    std::optional<std::string> hoveredID;
    std::string timeframe = "30d";
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
