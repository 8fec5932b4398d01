#pragma once

// The records of one dashboard session: the device that sent the traces and the time series they
// report. Plain immutable values; every record but the summary carries an `id` that lists key on.
// There are many of them: ids are CompactText (rarely long, so kept inline) and fixed labels are
// StaticText (shared).

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/Dashboard/Session/CompactText.h"
#include "Skorvel/Models/Dashboard/Session/StaticText.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skorvel {

using platform::foundation::Date;

enum class DashboardThermalState { nominal, fair, serious, critical, unknown };

inline constexpr DashboardThermalState kAllDashboardThermalStates[] = {
    DashboardThermalState::nominal, DashboardThermalState::fair, DashboardThermalState::serious,
    DashboardThermalState::critical, DashboardThermalState::unknown};

std::string_view rawValue(DashboardThermalState state);
// Exact, case-sensitive match of a raw text.
std::optional<DashboardThermalState> dashboardThermalStateFromRaw(std::string_view raw);

enum class DashboardModelLoadKind { cold, warm };

std::string_view rawValue(DashboardModelLoadKind kind);
std::optional<DashboardModelLoadKind> dashboardModelLoadKindFromRaw(std::string_view raw);

struct DashboardDevice {
  std::string id;
  std::string name;
  std::string appName;
  std::optional<std::string> osVersion;
  bool isSimulator = false;
  bool operator==(const DashboardDevice&) const = default;
};

struct DashboardInferenceSample {
  CompactText id;
  Date timestamp = 0;
  double latencyMs = 0;
  std::optional<std::string> modelName;
  CompactText traceID;
  CompactText spanID;
  StaticText sourceLabel;
  bool operator==(const DashboardInferenceSample&) const = default;
};

struct DashboardThermalTransition {
  CompactText id;
  Date timestamp = 0;
  DashboardThermalState state = DashboardThermalState::unknown;
  StaticText sourceLabel;
  bool operator==(const DashboardThermalTransition&) const = default;
};

struct DashboardMemorySample {
  CompactText id;
  Date timestamp = 0;
  double footprintMB = 0;
  StaticText sourceLabel;
  bool operator==(const DashboardMemorySample&) const = default;
};

struct DashboardMemoryPressureEvent {
  CompactText id;
  Date timestamp = 0;
  std::string level;
  StaticText label;
  bool operator==(const DashboardMemoryPressureEvent&) const = default;
};

struct DashboardModelLoadEvent {
  CompactText id;
  Date timestamp = 0;
  DashboardModelLoadKind kind = DashboardModelLoadKind::cold;
  double durationMs = 0;
  StaticText sourceLabel;
  bool operator==(const DashboardModelLoadEvent&) const = default;
};

struct DashboardLLMGenerationPoint {
  CompactText id;
  Date timestamp = 0;
  double relativeSeconds = 0;
  double tokensPerSecond = 0;
  DashboardThermalState thermalState = DashboardThermalState::unknown;
  bool operator==(const DashboardLLMGenerationPoint&) const = default;
};

struct DashboardLLMGeneration {
  CompactText id;
  CompactText traceID;
  std::string label;
  std::optional<double> ttftMs;
  std::optional<double> medianTokensPerSecond;
  std::optional<double> p95TokensPerSecond;
  std::vector<DashboardLLMGenerationPoint> points;
  bool operator==(const DashboardLLMGeneration&) const = default;
};

struct DashboardSessionSummary {
  std::int64_t totalInferenceCalls = 0;
  double latencyP50Ms = 0;
  double latencyP95Ms = 0;
  double latencyP99Ms = 0;
  double peakMemoryMB = 0;
  std::map<DashboardThermalState, double> thermalDistribution;
  std::int64_t coldLoadCount = 0;
  std::int64_t warmLoadCount = 0;
  bool operator==(const DashboardSessionSummary&) const = default;
};

struct DashboardSession {
  std::string id;
  DashboardDevice device;
  Date startedAt = 0;
  Date endedAt = 0;
  std::vector<DashboardInferenceSample> inferenceSamples;
  std::vector<DashboardThermalTransition> thermalTransitions;
  std::vector<DashboardMemorySample> memorySamples;
  std::vector<DashboardMemoryPressureEvent> memoryPressureEvents;
  std::vector<DashboardModelLoadEvent> modelLoadEvents;
  std::vector<DashboardLLMGeneration> llmGenerations;
  std::optional<std::string> computePathEstimate;
  std::optional<std::string> computePathSourceLabel;
  std::vector<std::string> originTraceIDs;

  bool operator==(const DashboardSession&) const = default;

  // Computed afresh on every call; nothing is cached.
  DashboardSessionSummary summary() const;

  // The session as it stood at `until` (clamped to the session's own span); this value is unchanged.
  DashboardSession replayed(Date until) const;
};

}  // namespace skorvel
