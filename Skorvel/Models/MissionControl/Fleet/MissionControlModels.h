#pragma once

// The fleet vocabulary of Mission Control: one session per trace, notable sessions, incidents,
// per-runtime figures, error categories and the fleet aggregate of the last 24 hours against the 24
// before. Plain values, immutable once built; latencies are seconds except in the trend series
// (milliseconds), rates are fractions. A median, percentile or mean over no samples is absent, never 0.

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetRuntime.h"
#include "ZolvaTraceKit/Trace.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skorvel {

using platform::foundation::Date;

enum class DeviceClass { iPhone, iPad, macBook, mac, unknown };
std::string_view rawValue(DeviceClass deviceClass);
std::optional<DeviceClass> deviceClassFromRaw(std::string_view raw);

enum class ErrorCategory { inferenceTimeout, modelLoadFail, oomCrash, toolCallFailure, safetyBlock };
inline constexpr ErrorCategory kAllErrorCategories[] = {
    ErrorCategory::inferenceTimeout, ErrorCategory::modelLoadFail, ErrorCategory::oomCrash,
    ErrorCategory::toolCallFailure, ErrorCategory::safetyBlock};
std::string_view rawValue(ErrorCategory category);
std::optional<ErrorCategory> errorCategoryFromRaw(std::string_view raw);

enum class MissionControlLayout { zones, bento };
inline constexpr MissionControlLayout kAllMissionControlLayouts[] = {MissionControlLayout::zones,
                                                                     MissionControlLayout::bento};
std::string_view rawValue(MissionControlLayout layout);
std::optional<MissionControlLayout> missionControlLayoutFromRaw(std::string_view raw);

// Why a session is notable; every case carries its display text.
struct NotableReason {
  enum class Kind { error, highLatency, thermal, anomaly };
  Kind kind = Kind::error;
  std::string description;

  static NotableReason error(std::string text) { return {Kind::error, std::move(text)}; }
  static NotableReason highLatency(std::string text) { return {Kind::highLatency, std::move(text)}; }
  static NotableReason thermal(std::string text) { return {Kind::thermal, std::move(text)}; }
  static NotableReason anomaly(std::string text) { return {Kind::anomaly, std::move(text)}; }
};

struct ContextStat {
  std::string label;
  std::string value;
  bool isAlert = false;
};

struct SessionSummary {
  zolva::tracekit::Trace trace;
  std::string deviceName;
  DeviceClass deviceClass = DeviceClass::unknown;
  TraceRuntimeFilter runtime = TraceRuntimeFilter::other;
  std::optional<std::string> modelName;
  std::int64_t spanCount = 0;
  std::optional<double> ttft;
  std::optional<double> e2e;
  std::int64_t errorCount = 0;
  Date timestamp = 0;

  const std::string& id() const { return trace.id(); }
};

struct NotableSession {
  zolva::tracekit::Trace trace;
  std::string deviceName;
  DeviceClass deviceClass = DeviceClass::unknown;
  NotableReason reason;
  std::optional<double> ttft;
  std::optional<double> e2e;
  ContextStat contextStat;
  TraceRuntimeFilter runtime = TraceRuntimeFilter::other;
  Date timestamp = 0;

  const std::string& id() const { return trace.id(); }
};

struct RuntimeStats {
  TraceRuntimeFilter runtime = TraceRuntimeFilter::other;
  std::int64_t traceCount = 0;
  std::optional<double> ttftP50;
  std::optional<double> e2eP50;
  double errorRate = 0;

  std::string_view id() const { return fleetRuntimeRawValue(runtime); }
};

struct Incident {
  enum class IncidentSeverity { critical, warning };

  std::string id;
  IncidentSeverity severity = IncidentSeverity::warning;
  std::string description;
  std::string deviceName;
  // The latest trace start of the group: a point in time, not a duration.
  Date timeAgo = 0;
};

struct FleetCoverage {
  std::int64_t reportingDevices = 0;
  std::int64_t deployedDevices = 0;
  bool operator==(const FleetCoverage&) const = default;
};

struct MissionControlTrendSeries {
  std::vector<double> errorRates;
  // One entry per trace; absent where the trace reported no sample of the figure.
  std::vector<std::optional<double>> ttftP50Milliseconds;
  std::vector<std::optional<double>> e2eP50Milliseconds;

  static const MissionControlTrendSeries empty;
  bool operator==(const MissionControlTrendSeries&) const = default;
};

struct ThroughputDeltas {
  std::int64_t tracesToday = 0;
  double tracesDeltaPercent = 0;
  std::optional<double> decodeSpeed;
  // Present only when both windows have decode samples.
  std::optional<double> decodeSpeedDelta;
  std::int64_t totalSpans = 0;
  double spansDeltaPercent = 0;
  std::int64_t uniqueAgents = 0;
  std::int64_t uniqueTools = 0;
  std::int64_t uniqueModels = 0;
  bool hasAgentTelemetry = false;
  bool hasToolTelemetry = false;
  bool hasModelTelemetry = false;
};

struct MissionControlMetrics {
  double errorRate = 0;
  double errorRateDelta = 0;
  std::int64_t errorCount = 0;
  std::int64_t totalTraces = 0;
  // Absent without samples in the current window; the deltas also without samples in the previous one.
  std::optional<double> ttftP50;
  std::optional<double> ttftP50Delta;
  std::optional<double> ttftP95;
  std::optional<double> e2eP50;
  std::optional<double> e2eP50Delta;
  std::optional<double> e2eP95;
  FleetCoverage fleetCoverage;
  std::vector<Incident> activeIncidents;
  std::vector<RuntimeStats> runtimeBreakdown;
  // Spans per category; a missing category means none.
  std::map<ErrorCategory, std::int64_t> errorBreakdown;
  double gpuUtilPeak = 0;
  double peakMemoryMB = 0;
  double aneHitRate = 0;
  double kvCachePeak = 0;
  std::int64_t thermalEventCount = 0;
  ThroughputDeltas throughput;
  MissionControlTrendSeries trends;
  std::vector<NotableSession> notableSessions;
  std::vector<SessionSummary> allSessions;
  bool hasPreviousWindowData = false;
  std::vector<std::string> sourceTraceIDs;

  // Whether the previous window yielded samples of each figure. Without them the matching delta is
  // measured against 0 and has no baseline: screens show the no-baseline form instead of it.
  bool hasPreviousTTFTSamples = false;
  bool hasPreviousE2ESamples = false;
  bool hasPreviousDecodeSamples = false;
};

// One deployed device as device discovery knows it.
struct MissionControlDeviceRosterEntry {
  std::optional<std::string> id;
  std::optional<std::string> deviceName;
  std::optional<std::string> hostName;

  bool operator==(const MissionControlDeviceRosterEntry&) const = default;
  std::size_t hashValue() const;
};

}  // namespace skorvel

template <>
struct std::hash<skorvel::MissionControlDeviceRosterEntry> {
  std::size_t operator()(const skorvel::MissionControlDeviceRosterEntry& entry) const noexcept {
    return entry.hashValue();
  }
};
