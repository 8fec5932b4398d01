#pragma once
// The fixed figures every dashboard design of the playground shows: one set of metrics and nine
// sessions, newest first, built from one reading of the playground clock.
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Services/DashboardMetrics.h"

namespace skorvel {

struct DashboardPlaygroundDemoData {
  DashboardMetrics metrics;
  std::vector<DashboardSession> sessions;  // newest first
};

inline constexpr int kDashboardDemoSessionCount = 9;

DashboardMetrics makeDashboardDemoMetrics();
// Session k starts 540 (k + 1) seconds before `now`.
std::vector<DashboardSession> makeDashboardDemoSessions(platform::foundation::Date now);
// Both, at the playground clock's `now` (read once).
DashboardPlaygroundDemoData makeDashboardPlaygroundDemoData();

}  // namespace skorvel
