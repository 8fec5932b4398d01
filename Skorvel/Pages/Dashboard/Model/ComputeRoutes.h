#pragma once
// The compute-route pills of the observatory's session card.
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Pages/Dashboard/Model/DashboardTone.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Services/DashboardMetrics.h"

namespace skorvel::observatory {

struct RouteItem {
  std::string label;
  DashboardTone tone = DashboardTone::ghost;
  // Pills key by position and label, so two routes with the same text stay two pills.
  std::string key;
  friend bool operator==(const RouteItem&, const RouteItem&) = default;
};

// Observed route, requested fallback, capture mode (else the session's compute path); never empty.
std::vector<RouteItem> buildComputeRoutes(const std::optional<DashboardSession>& session, const DashboardMetrics& metrics);

}  // namespace skorvel::observatory
