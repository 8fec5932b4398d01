#pragma once
// The observatory's four insight rules over the snapshot's metrics, in rule order; the all-clear
// only when no other rule fires.
#include <vector>

#include "Skorvel/Pages/Dashboard/Model/AIInsight.h"
#include "Skorvel/Services/DashboardMetrics.h"

namespace skorvel::observatory {

std::vector<AIInsight> buildInsights(const DashboardMetrics& metrics);

}  // namespace skorvel::observatory
