#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"

#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "Skorvel/Services/DashboardViewModel.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace skorvel {

using zolva::tracekit::Trace;

namespace {

// The platform's distant past (year 1), in seconds since 2001-01-01.
constexpr Date kDistantPast = -63'114'076'800.0;

}  // namespace

const DashboardSparklineSeries DashboardSparklineSeries::empty{};

Date DashboardSparklineSeries::generationTimestamp(const DashboardLLMGeneration& generation) {
  if (generation.points.empty()) return kDistantPast;
  Date earliest = generation.points.front().timestamp;
  for (const auto& point : generation.points) earliest = std::min(earliest, point.timestamp);
  return earliest;
}

DashboardSparklineSeries DashboardSparklineSeries::from(const std::optional<DashboardSession>& session) {
  if (!session) return empty;
  DashboardSparklineSeries series;

  std::vector<const DashboardInferenceSample*> samples;
  samples.reserve(session->inferenceSamples.size());
  for (const auto& sample : session->inferenceSamples) samples.push_back(&sample);
  std::stable_sort(samples.begin(), samples.end(),
                   [](const auto* a, const auto* b) { return a->timestamp < b->timestamp; });
  series.latencyMs.reserve(samples.size());
  for (const auto* sample : samples) series.latencyMs.push_back(sample->latencyMs);

  std::vector<std::pair<Date, const DashboardLLMGeneration*>> generations;
  generations.reserve(session->llmGenerations.size());
  for (const auto& generation : session->llmGenerations) {
    generations.emplace_back(generationTimestamp(generation), &generation);
  }
  std::stable_sort(generations.begin(), generations.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<const DashboardLLMGenerationPoint*> points;
  for (const auto& [timestamp, generation] : generations) {
    if (generation->ttftMs) series.ttftMs.push_back(*generation->ttftMs);
    for (const auto& point : generation->points) points.push_back(&point);
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const auto* a, const auto* b) { return a->timestamp < b->timestamp; });
  series.tokensPerSecond.reserve(points.size());
  for (const auto* point : points) series.tokensPerSecond.push_back(point->tokensPerSecond);
  return series;
}

bool DashboardProductionSnapshot::belongs(const Trace& trace, const DashboardSession& session) {
  const auto& ids = session.originTraceIDs;
  if (std::find(ids.begin(), ids.end(), trace.id()) != ids.end()) return true;
  const std::string hex = trace.traceID().text();
  return std::find(ids.begin(), ids.end(), hex) != ids.end();
}

std::optional<DashboardSession> DashboardProductionSnapshot::resolveSelectedSession(
    std::span<const DashboardSession> sessions, const std::optional<std::string>& selectedSessionID,
    const std::optional<Trace>& selectedTrace) {
  if (selectedSessionID) {
    for (const auto& session : sessions) {
      if (session.id == *selectedSessionID) return session;
    }
  }
  if (selectedTrace) {
    for (const auto& session : sessions) {
      if (belongs(*selectedTrace, session)) return session;
    }
  }
  if (sessions.empty()) return std::nullopt;
  return sessions.front();
}

std::optional<Trace> DashboardProductionSnapshot::resolveSelectedTrace(
    const std::optional<DashboardSession>& selectedSession, const std::optional<Trace>& explicitSelectedTrace,
    std::span<const Trace> traces) {
  if (explicitSelectedTrace) return explicitSelectedTrace;
  if (!selectedSession) return std::nullopt;
  for (const auto& trace : traces) {
    if (belongs(trace, *selectedSession)) return trace;
  }
  return std::nullopt;
}

std::vector<Trace> DashboardProductionSnapshot::scopedTraces(const std::optional<DashboardSession>& selectedSession,
                                                             const std::optional<Trace>& selectedTrace,
                                                             std::span<const Trace> allTraces) {
  if (selectedTrace) return {*selectedTrace};
  if (!selectedSession) return {allTraces.begin(), allTraces.end()};
  const std::unordered_set<std::string> ids(selectedSession->originTraceIDs.begin(),
                                            selectedSession->originTraceIDs.end());
  std::vector<Trace> scoped;
  for (const auto& trace : allTraces) {
    if (ids.contains(trace.id()) || ids.contains(trace.traceID().text())) scoped.push_back(trace);
  }
  return scoped;
}

std::string DashboardProductionSnapshot::makeContextMetaString(const std::optional<DashboardSession>& selectedSession,
                                                           std::span<const DashboardSession> sessions,
                                                           std::size_t discoveredDeviceCount, bool receiverLive) {
  std::vector<std::string> parts;
  if (!selectedSession) {
    if (discoveredDeviceCount >= 1) {
      parts.push_back(std::to_string(discoveredDeviceCount) + " device" + (discoveredDeviceCount == 1 ? "" : "s") +
                      " discovered");
    }
  } else {
    parts.push_back(selectedSession->device.name);
    if (selectedSession->device.osVersion) parts.push_back("OS " + *selectedSession->device.osVersion);
  }
  if (!sessions.empty()) {
    parts.push_back(std::to_string(sessions.size()) + " session" + (sessions.size() == 1 ? "" : "s"));
  }
  if (receiverLive) parts.push_back("OTLP connected");

  std::string line;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) line += " - ";
    line += parts[i];
  }
  return line;
}

VitalMetrics DashboardProductionSnapshot::vitalMetricsFrom(const DashboardMetrics& metrics) {
  VitalMetrics vital;
  vital.pipelineFill = std::min(static_cast<double>(metrics.toolCallCount) / 50.0, 1.0);
  vital.hasPipelineData = metrics.toolCallCount > 0;
  if (metrics.totalSpans >= 1) {
    const double fill = std::min(1.0 - (metrics.p50Duration - 0.5) / 4.5, 1.0);
    vital.performanceFill = fill < 0 ? 0 : fill;
  }
  vital.hasPerformanceData = metrics.totalSpans > 0;
  vital.healthFill = metrics.totalTraces >= 1 ? 1.0 - metrics.errorRate : 0;
  vital.hasHealthData = metrics.totalTraces > 0;
  return vital;
}

DashboardProductionSnapshot DashboardProductionSnapshot::from(const DashboardSnapshotInputs& inputs) {
  return from(inputs, DashboardSessionBuilder::BuildOptions{});
}

DashboardProductionSnapshot DashboardProductionSnapshot::from(const DashboardSnapshotInputs& inputs,
                                                              const DashboardSessionBuilder::BuildOptions& options) {
  return from(inputs, DashboardSessionBuilder::buildSessions(inputs.traces, options));
}

DashboardProductionSnapshot DashboardProductionSnapshot::from(const DashboardSnapshotInputs& inputs,
                                                              std::vector<DashboardSession> sessions) {
  DashboardProductionSnapshot snapshot;
  snapshot.sessions = std::move(sessions);
  snapshot.selectedSession =
      resolveSelectedSession(snapshot.sessions, inputs.dashboardSelectedSessionID, inputs.selectedTrace);
  snapshot.selectedTrace = resolveSelectedTrace(snapshot.selectedSession, inputs.selectedTrace, inputs.traces);
  const auto scoped = scopedTraces(snapshot.selectedSession, inputs.selectedTrace, inputs.traces);
  snapshot.metrics = DashboardViewModel::compute(scoped);
  snapshot.sparklineSeries = DashboardSparklineSeries::from(snapshot.selectedSession);
  snapshot.vitalMetrics = vitalMetricsFrom(snapshot.metrics);
  snapshot.receiverLive = inputs.receiverRunning;
  snapshot.contextMetaString = makeContextMetaString(snapshot.selectedSession, snapshot.sessions,
                                                 inputs.discoveredDeviceCount, snapshot.receiverLive);
  return snapshot;
}

void DashboardInsightRouter::openTrace(const std::optional<Trace>& trace, DashboardTraceNavigation& navigation) {
  if (trace) navigation.selectTrace(trace);
  if (!navigation.isOnTraceTreePage()) navigation.openTraceTreePage();
  if (navigation.showingMissionControl()) navigation.setShowingMissionControl(false);
}

}  // namespace skorvel
