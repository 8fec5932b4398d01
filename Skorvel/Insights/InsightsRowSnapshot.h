#pragma once

// The per-trace row of an insights list.

#include <optional>
#include <string>

#include "Skorvel/Insights/InsightsMethodKind.h"

namespace skorvel {

struct InsightsRowSnapshot {
  InsightsMethodSummary methodSummary;
  bool hasAnomalies = false;
  std::optional<std::string> modelName;

  friend bool operator==(const InsightsRowSnapshot&, const InsightsRowSnapshot&) = default;
};

}  // namespace skorvel
