#include "Skorvel/Pages/Dashboard/Model/KPIFigures.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Platform/Foundation/LocaleText.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryFormatters.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::kpi {

namespace {
using platform::foundation::formatDecimal;
using T = DashboardTone;

std::string count(std::int64_t n) { return std::to_string(n); }
std::string duration(double s) { return TraceFormatter::duration(s); }
std::string text(const std::optional<std::string>& s) { return s && !s->empty() ? *s : std::string(observatory::dash); }
std::string rate(double f) {
  if (!std::isfinite(f)) return std::string(observatory::dash);
  return formatDecimal(f * 100, 1, 1) + "%";
}
std::string split(double prompt) {
  if (!std::isfinite(prompt)) return std::string(observatory::dash);
  return formatDecimal(prompt * 100, 0, 0) + "% / " + formatDecimal((1 - prompt) * 100, 0, 0) + "%";
}
std::optional<T> above(double v, double limit, T tone) {
  if (v > limit) return tone;
  return std::nullopt;
}
}  // namespace

std::string formattedErrorRate(double fraction) {
  const double pct = fraction * 100;
  if (pct == 0) return "0%";
  if (!std::isfinite(pct)) return std::string(observatory::dash);
  return formatDecimal(pct, 1, 1) + "%";
}

bool errorsFilterAfterClick(bool filterOn, double errorRate) {
  if (filterOn) return false;
  return errorRate > 0;
}

std::vector<Pill> stripPills(const DashboardMetrics& m, const std::optional<zolva::tracekit::Trace>& selected,
                             const std::optional<TraceTelemetryFocus>& focus) {
  const bool scoped = selected && focus;
  const std::int64_t calls = scoped ? focus->totalToolCalls : m.toolCallCount;
  const std::int64_t agents = scoped ? std::int64_t(focus->agents.size()) : m.uniqueAgents;
  const std::int64_t models = scoped ? std::int64_t(focus->models.size()) : m.uniqueModels;
  // With a trace selected the figure is that trace's length, read as its rows read it; the
  // percentile over all traces keeps the abbreviated form.
  const std::string p50 = selected ? TraceFormatter::duration(selected->duration()) : duration(m.p50Duration);
  return {
      {"CALLS", "phone.arrow.up.right.fill", count(calls), T::pipeline, T::normal},
      {"AGENTS", "cpu.fill", count(agents), T::pipeline, T::normal},
      {"MODELS", "brain.fill", count(models), T::pipeline, T::normal},
      {"EVENTS", "bolt.fill", count(m.totalEventCount), T::health, T::normal},
      {"ERRORS", "xmark.octagon.fill", formattedErrorRate(m.errorRate), T::perf, m.errorRate > 0 ? T::perf : T::normal},
      {"P50", "stopwatch.fill", p50, T::perf, T::normal},
      {"SPANS", "network", count(m.totalSpans), T::hardware, T::normal},
  };
}

std::string formatMegabytes(double mb) {
  if (!(mb > 0) || !std::isfinite(mb)) return std::string(observatory::dash);
  return formatDecimal(mb, 0, 0) + " MB";
}

std::string formatPercentValue(double percent) {
  if (!(percent > 0) || !std::isfinite(percent)) return std::string(observatory::dash);
  return formatDecimal(percent, 1, 1) + "%";
}

std::string runtimeBadgeSummary(const std::map<TraceRuntimeFilter, std::int64_t>& counts) {
  std::vector<std::pair<TraceRuntimeFilter, std::int64_t>> kept;
  for (const auto& [runtime, n] : counts)
    if (runtime != TraceRuntimeFilter::all && runtime != TraceRuntimeFilter::other && n > 0) kept.emplace_back(runtime, n);
  std::ranges::stable_sort(kept, [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return TraceRuntimeFilters::title(a.first) < TraceRuntimeFilters::title(b.first);
  });
  if (!kept.empty()) return fmt::format("{}:{}", TraceRuntimeFilters::title(kept[0].first), kept[0].second);
  const auto other = counts.find(TraceRuntimeFilter::other);
  return count(other == counts.end() ? 0 : other->second);
}

std::vector<Section> gridSections(const DashboardMetrics& m) {
  return {
      {"PERFORMANCE",
       {{"Avg Duration", duration(m.averageDuration), {}},
        {"p50", duration(m.p50Duration), {}},
        {"p95", duration(m.p95Duration), {}},
        {"p99", duration(m.p99Duration), above(m.p99Duration, 5, T::error)},
        {"TTFT p50", duration(m.ttftP50), {}},
        {"TTFT p95", duration(m.ttftP95), {}},
        {"TTFT p99", duration(m.ttftP99), above(m.ttftP99, 2, T::warning)}}},
      {"STREAMING",
       {{"Prompt/Decode Split", split(m.promptDecodeSplit), {}},
        {"Stalled Tokens", count(m.stalledTokenCount), {}},
        {"Stall Rate", rate(m.stalledTokenRate), above(m.stalledTokenRate, 0.05, T::warning)}}},
      {"PIPELINE LATENCY",
       {{"Model Load p50", duration(m.modelLoadP50), {}},
        {"Queue p50", duration(m.queueP50), {}},
        {"E2E p50", duration(m.e2eP50), {}},
        {"E2E p99", duration(m.e2eP99), above(m.e2eP99, 5, T::error)},
        {"Prompt Eval p50", duration(m.promptEvalP50), {}},
        {"Prompt Eval p99", duration(m.promptEvalP99), above(m.promptEvalP99, 3, T::warning)},
        {"Decode p50", duration(m.decodeP50), {}},
        {"Decode p99", duration(m.decodeP99), above(m.decodeP99, 3, T::warning)}}},
      {"ROUTING",
       {{"Observed Route", text(m.dominantObservedRoute), {}},
        {"Requested Route", text(m.dominantRequestedRoute), {}},
        {"Estimated Primary", text(m.dominantEstimatedPrimaryRoute), {}},
        {"Capture Mode", text(m.dominantCaptureMode), {}},
        {"Route Confidence", text(m.dominantRouteConfidence), {}}}},
      {"VOLUME",
       {{"Total Traces", count(m.totalTraces), {}},
        {"Total Spans", count(m.totalSpans), {}},
        {"Unique Agents", count(m.uniqueAgents), {}},
        {"Error Rate", formattedErrorRate(m.errorRate), above(m.errorRate, 0, T::error)}}},
      {"HEALTH",
       {{"Recommendations", count(m.recommendationCount), {}},
        {"Anomalies", count(m.anomalyCount), m.anomalyCount >= 1 ? std::optional<T>(T::error) : std::nullopt},
        {"Hardware Events", count(m.hardwareTelemetryEventCount), {}},
        {"Model Footprint", formatMegabytes(m.peakModelFootprintMB), {}},
        {"KV Usage Peak", formatPercentValue(m.peakKVUsagePercent), {}},
        {"ANE HW p50", duration(m.aneHardwareExecutionP50), {}},
        {"ANE Host p50", duration(m.aneHostOverheadP50), {}},
        {"Probe Status", text(m.dominantProbeStatus), {}},
        {"Runtime Parity", runtimeBadgeSummary(m.runtimeCounts), {}}}},
  };
}

}  // namespace skorvel::kpi
