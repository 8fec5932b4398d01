#pragma once

// The fleet metrics engine: turns the loaded traces and the roster of deployed devices into one
// MissionControlMetrics value, the last 24 hours against the 24 hours before. Pure and stateless;
// any number of calls may run at once on any threads. Large inputs are read on the shared worker
// pool as well, the calling thread taking part, so calls from the pool's own workers are fine too.
//
// The building blocks below `compute` are the engine's own steps; they are public so that the
// screens that share a rule (thermal test, device classes) and the tests can reach them.

#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "ZolvaTraceKit/Trace.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skorvel {

struct MissionControlViewModel {
  MissionControlViewModel() = delete;

  static MissionControlMetrics compute(std::span<const zolva::tracekit::Trace> traces,
                                       std::span<const MissionControlDeviceRosterEntry> deployedDevices,
                                       std::optional<Date> now);

  // How compute spreads its reading over the shared worker pool; the result is the same either way.
  struct ComputeOptions {
    std::size_t threads = 0;          // 0: as many as the shared worker pool has; 1: the calling thread only
    // Fewer traces or spans than these (both windows together) stay on the calling thread.
    std::size_t minimumTraces = 64;
    std::size_t minimumSpans = 4096;
  };
  static MissionControlMetrics compute(std::span<const zolva::tracekit::Trace> traces,
                                       std::span<const MissionControlDeviceRosterEntry> deployedDevices,
                                       std::optional<Date> now, const ComputeOptions& options);

  // --- Windows, rates, percentiles --------------------------------------------------------------
  // Traces whose start lies in [end - 24 h, end] with end = now + offsetHours; none without `now`.
  static std::optional<std::vector<zolva::tracekit::Trace>> windowedTraces(
      std::span<const zolva::tracekit::Trace> traces, std::optional<Date> now, double offsetHours);
  static double errorRate(std::span<const zolva::tracekit::Trace> traces);
  // Sorts a copy of the samples; linear interpolation; 0 for no samples.
  static double percentile(std::vector<double> samples, double p);
  // The same, absent for no samples.
  static std::optional<double> samplePercentile(std::vector<double> samples, double p);
  // (current - previous) / previous, or the current figure itself when previous is 0.
  static double relativeChange(double current, double previous);

  // --- Device identity and sessions -------------------------------------------------------------
  struct DeviceInfo {
    std::string id;
    std::string name;
    std::optional<std::string> hostName;
    // id, name and host name, trimmed and lower-cased, without the empty ones.
    std::set<std::string> identityKeys() const;
  };

  static DeviceInfo extractDeviceInfo(const zolva::tracekit::Trace& trace);
  // Span by span, key by key: the resource attribute before the span's own attribute.
  static std::optional<std::string> firstString(const zolva::tracekit::TraceSpanList& spans,
                                                std::span<const std::string> keys);
  static std::string fallbackDeviceName(const zolva::tracekit::Trace& trace);
  // The same with the trace's runtime already classified.
  static std::string fallbackDeviceName(const zolva::tracekit::Trace& trace, TraceRuntimeFilter runtime);
  static DeviceClass classifyDevice(std::string_view deviceName);
  static std::optional<std::string> firstModelName(const zolva::tracekit::TraceSpanList& spans);
  static std::vector<SessionSummary> buildAllSessions(std::span<const zolva::tracekit::Trace> traces,
                                                      std::span<const DeviceInfo> deviceInfos);
  static std::vector<NotableSession> buildNotableSessions(
      std::span<const zolva::tracekit::Trace> traces, std::span<const DeviceInfo> deviceInfos,
      std::optional<double> fleetE2EP95);
  static ContextStat buildContextStat(const zolva::tracekit::Trace& trace);

  // --- Incidents and error categories -----------------------------------------------------------
  // Lower-cased name, status message, attribute keys and scalar values, joined by spaces.
  static std::string searchableText(std::string_view name,
                                    const zolva::tracekit::TelemetryAttributes& attributes,
                                    const std::optional<std::string>& statusMessage);
  static bool isThermalSignal(std::string_view name,
                              const zolva::tracekit::TelemetryAttributes& attributes);
  static std::vector<Incident> buildIncidents(std::span<const zolva::tracekit::Trace> traces,
                                              std::span<const DeviceInfo> deviceInfos);
  // Expects lower-cased text.
  static std::optional<ErrorCategory> classifyErrorText(std::string_view text);
  static std::map<ErrorCategory, std::int64_t> categorizeErrors(
      std::span<const zolva::tracekit::TelemetrySpan* const> spans);

  // --- Runtime breakdown, trend series, coverage ------------------------------------------------
  static std::vector<RuntimeStats> buildRuntimeBreakdown(std::span<const zolva::tracekit::Trace> traces);
  static MissionControlTrendSeries buildTrendSeries(std::span<const zolva::tracekit::Trace> traces);
  static FleetCoverage buildFleetCoverage(std::span<const DeviceInfo> reportingDevices,
                                          std::span<const MissionControlDeviceRosterEntry> deployedDevices,
                                          std::int64_t fallbackTotalTraces);
  static std::set<std::string> rosterIdentityKeys(const MissionControlDeviceRosterEntry& entry);
};

}  // namespace skorvel
