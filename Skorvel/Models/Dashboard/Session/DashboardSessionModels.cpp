/*
 * Converts thermal states and load kinds to and from their text, sums a session up and cuts a
 * session back to an earlier moment. Both session methods leave the session unchanged and use
 * DashboardSessionBuilder for percentiles, thermal shares and the latest timestamp. A replayed
 * session is an ordinary DashboardSession, so its summary() gives the figures up to the cut.
 */
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"

#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"

#include <algorithm>

namespace skorvel {

std::string_view rawValue(DashboardThermalState state) {
  switch (state) {
    case DashboardThermalState::nominal: return "nominal";
    case DashboardThermalState::fair: return "fair";
    case DashboardThermalState::serious: return "serious";
    case DashboardThermalState::critical: return "critical";
    case DashboardThermalState::unknown: return "unknown";
  }
  return "unknown";
}

// Searches through rawValue, so the two directions cannot drift apart; a new state must also join
// kAllDashboardThermalStates to be found. The text "unknown" yields the unknown state, while
// unrecognised text yields nullopt.
std::optional<DashboardThermalState> dashboardThermalStateFromRaw(std::string_view raw) {
  for (auto state : kAllDashboardThermalStates) {
    if (rawValue(state) == raw) return state;
  }
  return std::nullopt;
}

std::string_view rawValue(DashboardModelLoadKind kind) {
  return kind == DashboardModelLoadKind::cold ? "cold" : "warm";
}

std::optional<DashboardModelLoadKind> dashboardModelLoadKindFromRaw(std::string_view raw) {
  if (raw == "cold") return DashboardModelLoadKind::cold;
  if (raw == "warm") return DashboardModelLoadKind::warm;
  return std::nullopt;
}

DashboardSessionSummary DashboardSession::summary() const {
  DashboardSessionSummary result;
  result.totalInferenceCalls = static_cast<std::int64_t>(inferenceSamples.size());

  std::vector<double> latencies;
  latencies.reserve(inferenceSamples.size());
  for (const auto& sample : inferenceSamples) latencies.push_back(sample.latencyMs);
  // percentile expects ascending input and does not sort; one sort serves all three calls.
  std::sort(latencies.begin(), latencies.end());
  result.latencyP50Ms = DashboardSessionBuilder::percentile(latencies, 0.5);
  result.latencyP95Ms = DashboardSessionBuilder::percentile(latencies, 0.95);
  result.latencyP99Ms = DashboardSessionBuilder::percentile(latencies, 0.99);

  for (const auto& sample : memorySamples) {
    result.peakMemoryMB = std::max(result.peakMemoryMB, sample.footprintMB);
  }
  result.thermalDistribution =
      DashboardSessionBuilder::thermalDistribution(thermalTransitions, startedAt, endedAt);
  for (const auto& load : modelLoadEvents) {
    if (load.kind == DashboardModelLoadKind::cold) {
      ++result.coldLoadCount;
    } else {
      ++result.warmLoadCount;
    }
  }
  return result;
}

namespace {

template <typename Record>
std::vector<Record> keepUntil(const std::vector<Record>& records, Date cutoff) {
  std::vector<Record> kept;
  // Checks every record instead of stopping at the first late one, so the input need not be
  // sorted. A record exactly at the cutoff stays.
  for (const auto& record : records) {
    if (record.timestamp <= cutoff) kept.push_back(record);
  }
  return kept;
}

}  // namespace

DashboardSession DashboardSession::replayed(Date until) const {
  Date cutoff = until < startedAt ? startedAt : until;
  if (cutoff > endedAt) cutoff = endedAt;

  DashboardSession cut;
  cut.id = id;
  cut.device = device;
  cut.startedAt = startedAt;
  cut.inferenceSamples = keepUntil(inferenceSamples, cutoff);
  cut.thermalTransitions = keepUntil(thermalTransitions, cutoff);
  cut.memorySamples = keepUntil(memorySamples, cutoff);
  cut.memoryPressureEvents = keepUntil(memoryPressureEvents, cutoff);
  cut.modelLoadEvents = keepUntil(modelLoadEvents, cutoff);

  for (const auto& generation : llmGenerations) {
    auto points = keepUntil(generation.points, cutoff);
    // A generation with no point up to the cutoff is dropped, so the percentiles below have at
    // least one rate.
    if (points.empty()) continue;
    std::vector<double> rates;
    rates.reserve(points.size());
    for (const auto& point : points) rates.push_back(point.tokensPerSecond);
    std::sort(rates.begin(), rates.end());
    DashboardLLMGeneration rebuilt;
    rebuilt.id = generation.id;
    rebuilt.traceID = generation.traceID;
    rebuilt.label = generation.label;
    rebuilt.ttftMs = generation.ttftMs;
    // Worked out again from the kept points: with rates 10, 20 and 40 left, the median is 20 and
    // p95 is 20 + 0.9 * 20 = 38. ttftMs is carried over as it was.
    rebuilt.medianTokensPerSecond = DashboardSessionBuilder::percentile(rates, 0.5);
    rebuilt.p95TokensPerSecond = DashboardSessionBuilder::percentile(rates, 0.95);
    rebuilt.points = std::move(points);
    cut.llmGenerations.push_back(std::move(rebuilt));
  }

  const Date latest = DashboardSessionBuilder::latestTimestamp(
      cut.thermalTransitions, cut.memorySamples, cut.memoryPressureEvents, cut.modelLoadEvents,
      cut.llmGenerations, cutoff);
  // Every kept timestamp is at most cutoff, so latest equals cutoff; the max matters only if the
  // session's own endedAt precedes its startedAt.
  cut.endedAt = std::max(startedAt, latest);
  // These fields carry no timestamps to cut by and are copied whole, so originTraceIDs is not
  // narrowed to the replayed span.
  cut.computePathEstimate = computePathEstimate;
  cut.computePathSourceLabel = computePathSourceLabel;
  cut.originTraceIDs = originTraceIDs;
  return cut;
}

}  // namespace skorvel
