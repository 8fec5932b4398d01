#pragma once
// The quality insights design: four selectable KPI cards over a drilldown of the selected one
// (area chart, top contributors), failures by suite, the latency histogram and recent activity.
// Static sample data; only the selected card and the time-range pill change.
#include <array>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {

enum class InsightsTimeRange { oneDay, sevenDays, thirtyDays, ninetyDays };
inline constexpr std::array kInsightsTimeRanges{InsightsTimeRange::oneDay, InsightsTimeRange::sevenDays,
                                                InsightsTimeRange::thirtyDays, InsightsTimeRange::ninetyDays};
std::string_view label(InsightsTimeRange range);

enum class InsightsKPI { passRate, meanScore, p95Latency, drift };
inline constexpr std::array kInsightsKPIs{InsightsKPI::passRate, InsightsKPI::meanScore, InsightsKPI::p95Latency,
                                          InsightsKPI::drift};

struct InsightsKPIInfo {
  std::string title;
  std::string value;
  double delta = 0;
  bool deltaIsGood = true;
  std::string deltaFormat;
  platform::ui::Color tint;
  std::vector<double> sparklineValues;  // oldest first
};
const InsightsKPIInfo& info(InsightsKPI kpi);

struct LatencyBucket {
  std::string label;
  int count = 0;
};

struct FailureSegment {
  std::string id;
  std::string label;
  int count = 0;
  platform::ui::Color color;
};

namespace insights {
// The runs that did not pass, grouped by suite in order of first appearance, coloured by group
// position (five colours, repeating), then sorted by count, largest first (stable).
std::vector<FailureSegment> failureSegments(const std::vector<EvaluationRunPreview>& runs);
// Width of each segment's rectangle in a bar `width` wide: its share less the 2-point gap, never below 2.
std::vector<double> segmentWidths(const std::vector<FailureSegment>& segments, double width);
// The area chart's points: x across the width, the lowest value 4 above the bottom, the highest 4
// below the top. Empty below two values.
std::vector<platform::ui::Point> areaTrendPoints(const std::vector<double>& values, platform::ui::Size size);
// A histogram bar's height in a chart `height` high: H × count / maxCount − 16, never below 2.
// maxCount is at least 1, so all-zero counts draw 2-point bars.
double latencyBarHeight(int count, int maxCount, double height);
int latencyMaxCount(const std::vector<LatencyBucket>& buckets);
// The centre of the median bucket's slot.
double latencyMedianX(int medianIndex, std::size_t bucketCount, double width);
}  // namespace insights

struct EvalLinearInsightsVariant {
  struct State {
    int selected = 0;
    InsightsTimeRange range = InsightsTimeRange::sevenDays;
  };
  static const std::vector<std::string>& weekdayLabels();
  static const std::vector<LatencyBucket>& latencyBuckets();
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
