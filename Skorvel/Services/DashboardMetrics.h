#pragma once

// The aggregate numbers of the dashboard over a list of traces. Latencies are seconds, throughput
// tokens per second, GPU and KV-cache usage percent, memory MB. Only span and span-event
// attributes count, never resource attributes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

struct DashboardMetrics {
  std::int64_t totalTraces = 0;
  std::int64_t totalSpans = 0;
  double averageDuration = 0;
  double errorRate = 0;
  std::int64_t uniqueAgents = 0;
  std::int64_t uniqueTools = 0;
  std::int64_t uniqueModels = 0;
  std::int64_t toolCallCount = 0;
  double p50Duration = 0;
  double p95Duration = 0;
  double p99Duration = 0;
  double ttftP50 = 0;
  double ttftP95 = 0;
  double ttftP99 = 0;
  double modelLoadP50 = 0;
  double modelLoadP95 = 0;
  double modelLoadP99 = 0;
  double queueP50 = 0;
  double queueP95 = 0;
  double queueP99 = 0;
  double e2eP50 = 0;
  double e2eP95 = 0;
  double e2eP99 = 0;
  double promptEvalP50 = 0;
  double promptEvalP95 = 0;
  double promptEvalP99 = 0;
  double decodeP50 = 0;
  double decodeP95 = 0;
  double decodeP99 = 0;
  double tokensPerSecondP50 = 0;
  double tokensPerSecondP95 = 0;
  double tokensPerSecondP99 = 0;
  double promptDecodeSplit = 0;
  std::int64_t stalledTokenCount = 0;
  double stalledTokenRate = 0;
  std::int64_t recommendationCount = 0;
  std::int64_t anomalyCount = 0;
  std::int64_t hardwareTelemetryEventCount = 0;
  /// Always all ten runtimes (`all` included); the counts add up to totalTraces.
  std::map<TraceRuntimeFilter, std::int64_t> runtimeCounts;
  std::int64_t totalEventCount = 0;
  double peakGPUPercent = 0;
  double peakMemoryMB = 0;
  double peakModelFootprintMB = 0;
  double peakKVUsagePercent = 0;
  double espressoPeakGFLOPS = 0;
  std::optional<double> espressoAverageEfficiency;
  std::int64_t espressoMemoryBoundOpsTotal = 0;
  std::int64_t espressoComputeBoundOpsTotal = 0;
  double aneHardwareExecutionP50 = 0;
  double aneHardwareExecutionP95 = 0;
  double aneHardwareExecutionP99 = 0;
  double aneHostOverheadP50 = 0;
  double aneHostOverheadP95 = 0;
  double aneHostOverheadP99 = 0;
  std::optional<std::string> dominantObservedRoute;
  std::optional<std::string> dominantRequestedRoute;
  std::optional<std::string> dominantEstimatedPrimaryRoute;
  std::optional<std::string> dominantCaptureMode;
  std::optional<std::string> dominantRouteConfidence;
  std::optional<std::string> dominantProbeStatus;
  std::optional<std::string> dominantProbeSource;
};

}  // namespace skorvel
