#pragma once
// The KPI strip's seven pills and the all-metrics grid's 36 rows, as texts.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Pages/Dashboard/Model/DashboardTone.h"
#include "Skorvel/Services/DashboardMetrics.h"
#include "Skorvel/Services/TraceTelemetryFocus.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel::kpi {

struct Pill {
  std::string label;
  std::string symbol;
  std::string value;
  DashboardTone accent = DashboardTone::pipeline;
  DashboardTone valueTone = DashboardTone::normal;
};

// CALLS, AGENTS, MODELS, EVENTS, ERRORS, P50, SPANS. With a selected trace the first three and P50
// describe that trace (its telemetry focus and duration); the rest come from the metrics.
std::vector<Pill> stripPills(const DashboardMetrics& metrics, const std::optional<zolva::tracekit::Trace>& selectedTrace,
                             const std::optional<TraceTelemetryFocus>& focus);
// "0%" only for an exact zero, else one fraction digit.
std::string formattedErrorRate(double fraction);
// What a click on the ERRORS pill leaves the filter at: an active filter always clears; an
// inactive one turns on only while traces fail.
bool errorsFilterAfterClick(bool filterOn, double errorRate);

struct Row {
  std::string label;
  std::string value;
  std::optional<DashboardTone> accent;
  friend bool operator==(const Row&, const Row&) = default;
};
struct Section {
  std::string title;
  std::vector<Row> rows;
};

std::vector<Section> gridSections(const DashboardMetrics& metrics);
std::string formatMegabytes(double megabytes);
std::string formatPercentValue(double percent);
std::string runtimeBadgeSummary(const std::map<TraceRuntimeFilter, std::int64_t>& counts);

}  // namespace skorvel::kpi
