#pragma once
// What the observatory's hardware and pipeline cards and its vital rings show, as texts and fills.
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Pages/Dashboard/Model/DashboardTone.h"
#include "Skorvel/Models/Dashboard/Session/VitalMetrics.h"
#include "Skorvel/Services/DashboardMetrics.h"

namespace skorvel::observatory {

struct HardwareGauge {
  std::string label;       // "GPU", "Memory", "KV"
  double fill = 0;         // the ring limits it to 0...1
  std::string valueText;   // ring centre and value line
  std::string detailLine;
  DashboardTone tone = DashboardTone::hardware;
};
std::vector<HardwareGauge> hardwareGauges(const DashboardMetrics& metrics);
std::string memoryDisplayValue(double megabytes);

struct EfficiencyFigure {
  std::string label;
  std::string value;
};
// Present only when Espresso telemetry was recorded: GFLOPS, WU Eff, Mem Bound, Compute Bound.
std::optional<std::vector<EfficiencyFigure>> efficiencyFigures(const DashboardMetrics& metrics);

struct StallAdvisory {
  std::string rateLine;   // "Stall Rate: 1.2%"
  std::string countLine;  // "37 stalled token events detected"
};
// Above half a percent of token events stalled.
std::optional<StallAdvisory> stallAdvisory(const DashboardMetrics& metrics);

struct PipelineStage {
  std::string name;
  double duration = 0;  // seconds
  DashboardTone tone = DashboardTone::hardware;
};
struct PipelineBreakdown {
  std::vector<PipelineStage> stages;
  double split = 0;
  double stallRate = 0;
  double totalAvg = 0;
};
// Queue Wait, Model Load, Prompt Eval, Decode and what of the median TTFT those leave over.
PipelineBreakdown pipelineBreakdown(const DashboardMetrics& metrics);
double maxStageDuration(const std::vector<PipelineStage>& stages);
std::string splitDisplayValue(double promptShare);
std::string stallRateText(double stallRate);

// The rings' centre: the score, or a dash when no ring has data or the score is not finite.
std::string compositeScoreText(const VitalMetrics& metrics);
std::string compositeScoreAccessibilityLabel(const VitalMetrics& metrics);
std::string ringAccessibilityLabel(const char* name, double fill, bool hasData);

}  // namespace skorvel::observatory
