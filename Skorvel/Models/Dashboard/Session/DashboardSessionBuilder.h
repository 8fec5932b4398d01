#pragma once

// Groups loaded traces into dashboard sessions and extracts each session's device signals. Keeps no
// state: every call rebuilds the sessions from the traces it is given.

#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "ZolvaTraceKit/Trace.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skorvel {

struct DashboardComputePath {
  std::string value;
  std::string sourceLabel;
  bool operator==(const DashboardComputePath&) const = default;
};

struct DashboardSessionBuilder {
  DashboardSessionBuilder() = delete;

  // Resource attribute keys, in order of precedence.
  inline static const std::vector<std::string> deviceNameKeys{"zolva.device.name", "device.name",
                                                                  "host.name"};
  inline static const std::vector<std::string> appNameKeys{"service.name", "zolva.app.name",
                                                               "app.name"};
  inline static const std::vector<std::string> osVersionKeys{"os.version",
                                                                 "zolva.device.os_version"};
  inline static const std::vector<std::string> simulatorKeys{
      "zolva.device.is_simulator", "device.is_simulator", "simulator"};

  // Span and event attribute keys.
  inline static const std::vector<std::string> tokensPerSecondEventKeys{
      "zolva.stream.tokens_per_second", "gen_ai.server.tokens_per_second"};
  inline static const std::vector<std::string> thermalKeys{
      "zolva.thermal.state", "zolva.thermal.peak_state", "zolva.process.thermal_state",
      "zolva.hw.thermal_state"};
  inline static const std::vector<std::string> memoryKeys{
      "zolva.process.memory_peak_mb", "process.memory.peak_mb", "zolva.hw.rss_mb",
      "task_vm_info.phys_footprint_mb"};
  inline static const std::vector<std::string> memoryPressureKeys{"zolva.hw.memory_pressure",
                                                                      "memory.pressure"};
  inline static const std::vector<std::string> modelLoadKindKeys{"zolva.model.load.kind",
                                                                     "model.load.kind"};
  inline static const std::vector<std::string> modelLoadDurationKeys{
      "zolva.coreml.load.duration_ms", "zolva.model.load.duration_ms", "model.load.duration_ms"};
  inline static const std::vector<std::string> computePathKeys{
      "zolva.exec.route.observed",        "zolva.exec.route.estimated_primary",
      "zolva.exec.route.requested",       "zolva.compute_plan.estimated_path",
      "mlcomputeplan.estimated_compute_path", "mlcomputeplan.estimated_path"};

  // How buildSessions spreads its sessions over the shared worker pool; the result is the same either way.
  struct BuildOptions {
    std::size_t threads = 0;         // 0: as many as the shared worker pool has; 1: the calling thread only
    std::size_t minimumTraces = 64;  // fewer traces than this stay on the calling thread
  };

  // Sessions of the given traces, newest `startedAt` first; equal start times by session id.
  static std::vector<DashboardSession> buildSessions(std::span<const zolva::tracekit::Trace> traces);
  static std::vector<DashboardSession> buildSessions(std::span<const zolva::tracekit::Trace> traces,
                                                     const BuildOptions& options);

  // buildSessions' order of sessions.
  static bool newerFirst(const DashboardSession& a, const DashboardSession& b);
  // The ids of the sessions buildSessions makes of `traces`, in its order, without building them.
  static std::vector<std::string> sessionIDs(std::span<const zolva::tracekit::Trace> traces);

  // Latest of `fallback` and every signal timestamp (inference samples take no part).
  static Date latestTimestamp(std::span<const DashboardThermalTransition> thermal,
                              std::span<const DashboardMemorySample> memory,
                              std::span<const DashboardMemoryPressureEvent> pressure,
                              std::span<const DashboardModelLoadEvent> loads,
                              std::span<const DashboardLLMGeneration> generations, Date fallback);

  // Share of [startedAt, endedAt] spent in each state that was credited any time.
  static std::map<DashboardThermalState, double> thermalDistribution(
      std::span<const DashboardThermalTransition> transitions, Date startedAt, Date endedAt);

  // Linear interpolation over values already sorted ascending; 0 for no values.
  static double percentile(std::span<const double> sortedValues, double p);

  // State of the last transition at or before `moment`; unknown when none.
  static DashboardThermalState thermalState(Date moment,
                                            std::span<const DashboardThermalTransition> transitions);

  // The session id of one trace (span attributes of all spans, then resource attributes, then
  // "trace-session-" and the trace id).
  static std::string sessionID(const zolva::tracekit::Trace& trace);

  // Signal builders over a session's traces, sorted by start time.
  static std::vector<DashboardInferenceSample> buildInferenceSamples(
      std::span<const zolva::tracekit::Trace* const> traces);
  static std::vector<DashboardLLMGeneration> buildLLMGenerations(
      std::span<const zolva::tracekit::Trace* const> traces,
      std::span<const DashboardThermalTransition> thermalTransitions);
  static std::vector<DashboardThermalTransition> buildThermalTransitions(
      std::span<const zolva::tracekit::Trace* const> traces);
  static std::vector<DashboardMemorySample> buildMemorySamples(
      std::span<const zolva::tracekit::Trace* const> traces);
  static std::vector<DashboardMemoryPressureEvent> buildMemoryPressureEvents(
      std::span<const zolva::tracekit::Trace* const> traces);
  static std::vector<DashboardModelLoadEvent> buildModelLoadEvents(
      std::span<const zolva::tracekit::Trace* const> traces);
  static std::optional<DashboardComputePath> computePathEstimate(
      std::span<const zolva::tracekit::Trace* const> traces);
  static DashboardDevice dashboardDevice(std::span<const zolva::tracekit::Trace* const> traces);

  static std::optional<DashboardThermalState> thermalState(
      const zolva::tracekit::TelemetryAttributes& attributes);
  static std::string thermalSourceLabel(const zolva::tracekit::TelemetryAttributes& attributes);
  static std::vector<DashboardThermalTransition> deduplicatedThermalTransitions(
      std::vector<DashboardThermalTransition> transitions);
};

}  // namespace skorvel
