#include "Skorvel/Pages/Dashboard/Model/ComputeRoutes.h"

#include <fmt/format.h>

namespace skorvel::observatory {

std::vector<RouteItem> buildComputeRoutes(const std::optional<DashboardSession>& session, const DashboardMetrics& m) {
  std::vector<RouteItem> routes;
  auto add = [&](std::string label, DashboardTone tone) {
    std::string key = fmt::format("{}|{}", routes.size(), label);
    routes.push_back({std::move(label), tone, std::move(key)});
  };
  if (m.dominantObservedRoute) add(*m.dominantObservedRoute, DashboardTone::hardware);
  if (m.dominantRequestedRoute && m.dominantRequestedRoute != m.dominantObservedRoute)
    add(*m.dominantRequestedRoute + " fallback", DashboardTone::perf);
  if (m.dominantCaptureMode) add(*m.dominantCaptureMode, DashboardTone::cyan);
  else if (routes.empty() && session && session->computePathEstimate)
    add(*session->computePathEstimate, DashboardTone::hardware);
  if (routes.empty()) add("Unknown", DashboardTone::ghost);
  return routes;
}

}  // namespace skorvel::observatory
