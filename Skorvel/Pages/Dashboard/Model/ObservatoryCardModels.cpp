#include "Skorvel/Pages/Dashboard/Model/ObservatoryCardModels.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Skorvel/Pages/Dashboard/Model/ObservatoryFormatters.h"

namespace skorvel::observatory {

namespace {
using T = DashboardTone;
std::string percentOrDash(double v) { return v > 0 && std::isfinite(v) ? fmt::format("{:.0f}%", v) : std::string(dash); }
}  // namespace

std::string memoryDisplayValue(double mb) {
  if (!(mb > 0) || !std::isfinite(mb)) return std::string(dash);
  if (mb < 1024) return fmt::format("{:.0f} MB", mb);
  return fmt::format("{:.1f} GB", mb / 1024);
}

std::vector<HardwareGauge> hardwareGauges(const DashboardMetrics& m) {
  return {
      {"GPU", m.peakGPUPercent / 100, percentOrDash(m.peakGPUPercent), "peak occupancy", T::hardware},
      {"Memory", m.peakMemoryMB > 0 ? std::min(m.peakMemoryMB / 6144, 1.0) : 0, memoryDisplayValue(m.peakMemoryMB),
       "model footprint", T::cyan},
      {"KV", m.peakKVUsagePercent > 0 ? std::min(m.peakKVUsagePercent / 100, 1.0) : 0, percentOrDash(m.peakKVUsagePercent),
       "cache usage", T::pipeline},
  };
}

std::optional<std::vector<EfficiencyFigure>> efficiencyFigures(const DashboardMetrics& m) {
  const bool shown = m.espressoPeakGFLOPS > 0 || m.espressoAverageEfficiency || m.espressoMemoryBoundOpsTotal > 0 ||
                     m.espressoComputeBoundOpsTotal > 0;
  if (!shown) return std::nullopt;
  std::string efficiency(dash);
  if (m.espressoAverageEfficiency && std::isfinite(*m.espressoAverageEfficiency))
    efficiency = fmt::format("{:.0f}%", *m.espressoAverageEfficiency * 100);
  return std::vector<EfficiencyFigure>{
      {"GFLOPS", m.espressoPeakGFLOPS > 0 && std::isfinite(m.espressoPeakGFLOPS) ? fmt::format("{:.0f}", m.espressoPeakGFLOPS)
                                                                                  : std::string(dash)},
      {"WU Eff", efficiency},
      {"Mem Bound", std::to_string(m.espressoMemoryBoundOpsTotal)},
      {"Compute Bound", std::to_string(m.espressoComputeBoundOpsTotal)},
  };
}

std::optional<StallAdvisory> stallAdvisory(const DashboardMetrics& m) {
  if (!(m.stalledTokenRate > 0.005) || !std::isfinite(m.stalledTokenRate)) return std::nullopt;
  return StallAdvisory{fmt::format("Stall Rate: {:.1f}%", m.stalledTokenRate * 100),
                       fmt::format("{} stalled token events detected", m.stalledTokenCount)};
}

PipelineBreakdown pipelineBreakdown(const DashboardMetrics& m) {
  double rest = m.ttftP50 - m.queueP50 - m.modelLoadP50 - m.promptEvalP50 - m.decodeP50;
  if (!(rest >= 0)) rest = 0;
  return {{{"Queue Wait", m.queueP50, T::hardware},
           {"Model Load", m.modelLoadP50, T::cyan},
           {"Prompt Eval", m.promptEvalP50, T::perf},
           {"Decode", m.decodeP50, T::pipeline},
           {"Unattributed", rest, T::safety}},
          m.promptDecodeSplit,
          m.stalledTokenRate,
          m.ttftP50};
}

double maxStageDuration(const std::vector<PipelineStage>& stages) {
  if (stages.empty()) return 1;
  double best = stages[0].duration;
  for (const auto& s : stages) best = std::max(best, s.duration);
  return best;
}

std::string splitDisplayValue(double prompt) {
  if (!std::isfinite(prompt)) return std::string(dash);
  const auto a = static_cast<long long>(std::round(prompt * 100));
  return fmt::format("{}% / {}%", a, 100 - a);
}

std::string stallRateText(double stallRate) {
  const double r = stallRate * 100;
  if (!std::isfinite(r)) return std::string(dash);
  if (r < 0.1) return "0%";
  return fmt::format("{:.1f}%", r);
}

std::string compositeScoreText(const VitalMetrics& v) {
  if (!v.hasPipelineData && !v.hasPerformanceData && !v.hasHealthData) return std::string(dash);
  if (!std::isfinite(v.pipelineFill) || !std::isfinite(v.performanceFill) || !std::isfinite(v.healthFill))
    return std::string(dash);
  return std::to_string(v.compositeScore());
}

std::string compositeScoreAccessibilityLabel(const VitalMetrics& v) {
  const bool finite = std::isfinite(v.pipelineFill) && std::isfinite(v.performanceFill) && std::isfinite(v.healthFill);
  return finite ? fmt::format("Composite score: {} out of 100", v.compositeScore()) : "Composite score: unavailable";
}

std::string ringAccessibilityLabel(const char* name, double fill, bool hasData) {
  if (!hasData) return fmt::format("{}: no data", name);
  if (!std::isfinite(fill)) return fmt::format("{}: {}", name, dash);
  return fmt::format("{}: {}%", name, static_cast<long long>(std::round(fill * 100)));
}

}  // namespace skorvel::observatory
