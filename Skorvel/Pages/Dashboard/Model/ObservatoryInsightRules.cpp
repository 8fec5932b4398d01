#include "Skorvel/Pages/Dashboard/Model/ObservatoryInsightRules.h"

#include <fmt/format.h>

#include "Skorvel/Pages/Dashboard/Model/ObservatoryFormatters.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::observatory {

std::vector<AIInsight> buildInsights(const DashboardMetrics& m) {
  using A = DashboardInsightAction;
  std::vector<AIInsight> out;
  if (m.errorRate > 0.05) {
    out.push_back({"elevated-error-rate", "Elevated Error Rate",
                   "**" + TraceFormatter::errorRate(m.errorRate) +
                       "** of traces are failing. This is above the 5% warning threshold \u2014 check span error attributes.",
                   AIInsight::Severity::warning, AIInsight::Domain::health, "now",
                   fmt::format("error rate \u2022 {} traces", m.totalTraces), "Filter Errors", "Dismiss", A::filterErrors,
                   A::dismiss});
  }
  if (m.peakGPUPercent > 70 && m.p50Duration > 1) {
    out.push_back({"gpu-saturation-latency", "GPU Saturation + Latency",
                   fmt::format("GPU occupancy peaked at **{:.0f}%** while p50 latency is **{}**. Consider enabling ANE offload.",
                               m.peakGPUPercent, formatDuration(m.p50Duration)),
                   AIInsight::Severity::warning, AIInsight::Domain::hardware, "detected", "GPU + latency correlation",
                   "View Route", std::nullopt, A::viewRoute, std::nullopt});
  }
  if (m.stalledTokenRate > 0.01) {
    out.push_back({"stalled-token-generation", "Stalled Token Generation",
                   fmt::format("**{:.1f}%** stall rate detected ({} events). Decode throughput may be memory-bandwidth limited.",
                               m.stalledTokenRate * 100, m.stalledTokenCount),
                   AIInsight::Severity::warning, AIInsight::Domain::perf, "detected", "stall events \u2022 decode phase",
                   "View Spans", "Dismiss", A::viewSpans, A::dismiss});
  }
  if (out.empty()) {
    out.push_back({"all-clear", "All Clear",
                   fmt::format("No anomalies detected. Error rate **{}**, p50 **{}**, stall rate **{:.1f}%**.",
                               TraceFormatter::errorRate(m.errorRate), formatDuration(m.p50Duration),
                               m.stalledTokenRate * 100),
                   AIInsight::Severity::info, AIInsight::Domain::pipeline, "now",
                   fmt::format("{} traces analysed", m.totalTraces), std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  }
  return out;
}

}  // namespace skorvel::observatory
