#pragma once

// Fills of the dashboard's three vital rings (pipeline, performance, health) and whether each has
// data, with the composite score shown in their centre.

#include <cstdint>

namespace skorvel {

struct VitalMetrics {
  double pipelineFill = 0;
  double performanceFill = 0;
  double healthFill = 0;
  bool hasPipelineData = false;
  bool hasPerformanceData = false;
  bool hasHealthData = false;

  bool operator==(const VitalMetrics&) const = default;

  // Weighted over the rings that have data (pipeline 0.3, performance 0.4, health 0.3), times 100,
  // rounded; 0 when no ring has data.
  std::int64_t compositeScore() const;
};

}  // namespace skorvel
