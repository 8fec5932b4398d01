#include "Skorvel/Models/Dashboard/Session/VitalMetrics.h"

#include <algorithm>
#include <cmath>

namespace skorvel {

std::int64_t VitalMetrics::compositeScore() const {
  double weighted = 0;
  double weights = 0;
  if (hasPipelineData) {
    weighted += pipelineFill * 0.3;
    weights += 0.3;
  }
  if (hasPerformanceData) {
    weighted += performanceFill * 0.4;
    weights += 0.4;
  }
  if (hasHealthData) {
    weighted += healthFill * 0.3;
    weights += 0.3;
  }
  if (weights <= 0) return 0;
  const double score = std::round(100.0 * weighted / weights);
  // Fills are fractions, so the score stays within 0...100 unless a fill is out of range.
  return std::isfinite(score) ? static_cast<std::int64_t>(std::clamp(score, -1e15, 1e15)) : 0;
}

}  // namespace skorvel
