/*
 * Builds the demo figures from constants and a given time, so the same `now` yields the same
 * sessions. The metrics are written out by hand and not computed from the sessions, so changing
 * one leaves the other as it was. One builder makes every session, and its number k picks the id,
 * device and model and shifts the times and latencies.
 */
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"

#include <array>
#include <string>

#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {

DashboardMetrics makeDashboardDemoMetrics() {
  DashboardMetrics m;
  m.totalTraces = 1284;
  m.totalSpans = 18432;
  m.averageDuration = 0.412;
  m.errorRate = 0.018;
  m.uniqueAgents = 6;
  m.uniqueModels = 3;
  m.toolCallCount = 214;
  m.p50Duration = 0.318;
  m.p95Duration = 0.902;
  m.p99Duration = 1.46;
  m.ttftP50 = 0.142;
  m.ttftP95 = 0.388;
  m.ttftP99 = 0.51;
  // Each stage's tail: P95 two and a half times its median, P99 four times.
  auto stage = [](double p50, double& out50, double& out95, double& out99) {
    out50 = p50;
    out95 = p50 * 2.5;
    out99 = p50 * 4;
  };
  // The queue stage, for example, becomes 0.012, 0.03 and 0.048.
  stage(0.012, m.queueP50, m.queueP95, m.queueP99);
  stage(0.034, m.modelLoadP50, m.modelLoadP95, m.modelLoadP99);
  stage(0.061, m.promptEvalP50, m.promptEvalP95, m.promptEvalP99);
  stage(0.21, m.decodeP50, m.decodeP95, m.decodeP99);
  m.tokensPerSecondP50 = 42.6;
  m.stalledTokenCount = 3;
  m.anomalyCount = 2;
  m.peakGPUPercent = 87;
  m.peakMemoryMB = 5120;
  m.aneHardwareExecutionP50 = 0.0042;
  m.totalEventCount = 3912;
  m.recommendationCount = 4;
  return m;
}

namespace {

constexpr std::array<double, 8> kLatenciesMs{212, 318, 264, 455, 540, 720, 905, 388};
constexpr std::array<const char*, 3> kModels{"llama-3.1-8b-instruct", "phi-3-mini", "gemma-2b-it"};
// Devices and system versions are matched by index. Raising the session count without adding
// entries to both arrays would leave null pointers at the end, which must not be turned into
// strings.
constexpr std::array<const char*, kDashboardDemoSessionCount> kDevices{
    "Orrin Tablet", "Juno Phone", "Vega Simulator", "Lyra Laptop", "Atlas Studio",
    "Nova Phone",   "Pica Tablet", "Rhea Desktop", "Sol Mini"};
constexpr std::array<const char*, kDashboardDemoSessionCount> kOSVersions{"17.4", "17.3", "17.4", "14.4", "14.3",
                                                                           "17.2", "17.4", "14.2", "17.1"};
constexpr double kSampleSpacing = 40;
// A session's last sample starts 7 * 40 = 280 seconds in, so with 540 between starts each session
// ends well before the next newer one begins.
constexpr double kSessionSpacing = 540;

// k must lie between 0 and the session count less one, because it indexes the device and version
// arrays directly.
DashboardSession demoSession(platform::foundation::Date now, int k) {
  DashboardSession session;
  const std::string key = std::to_string(k);
  // The sample, generation and point ids below are built on this id, so it has to differ for each
  // k.
  session.id = k == 0 ? "a1b2-c3d4-e5f6" : "sess-" + key + "-2f9c";
  session.device = DashboardDevice{.id = "device-" + key,
                                   .name = kDevices[std::size_t(k)],
                                   .appName = "Skorvel Demo",
                                   .osVersion = std::string(kOSVersions[std::size_t(k)]),
                                   .isSimulator = k == 2};
  session.startedAt = now - kSessionSpacing * (k + 1);
  for (std::size_t i = 0; i < kLatenciesMs.size(); ++i) {
    DashboardInferenceSample sample;
    sample.id = CompactText(session.id + "-sample-" + std::to_string(i));
    sample.timestamp = session.startedAt + kSampleSpacing * double(i);
    // Every session repeats the same eight latencies, 7 ms slower per step of k: the peak of 905
    // is 905 for k = 0 and 961 for k = 8.
    sample.latencyMs = kLatenciesMs[i] + 7.0 * k;
    // Session 4 keeps the sample's default model name; the others cycle through the three models.
    if (k != 4) sample.modelName = kModels[std::size_t(k % 3)];
    session.inferenceSamples.push_back(std::move(sample));
  }
  const auto& last = session.inferenceSamples.back();
  // The session ends when its last inference does, with milliseconds turned into seconds: for k =
  // 0 that is 280 + 0.388 seconds after the start.
  session.endedAt = last.timestamp + last.latencyMs / 1000.0;
  DashboardLLMGeneration generation;
  generation.id = CompactText(session.id + "-generation");
  generation.label = "generation";
  generation.points.push_back(DashboardLLMGenerationPoint{.id = CompactText(session.id + "-point"),
                                                          .timestamp = session.startedAt,
                                                          .relativeSeconds = 0,
                                                          .tokensPerSecond = 30.0 + k,
                                                          .thermalState = DashboardThermalState::nominal});
  session.llmGenerations.push_back(std::move(generation));
  return session;
}

}  // namespace

std::vector<DashboardSession> makeDashboardDemoSessions(platform::foundation::Date now) {
  std::vector<DashboardSession> sessions;
  sessions.reserve(kDashboardDemoSessionCount);
  // Starts move further into the past as k grows, so counting upwards gives the newest-first
  // order.
  for (int k = 0; k < kDashboardDemoSessionCount; ++k) sessions.push_back(demoSession(now, k));
  return sessions;
}

DashboardPlaygroundDemoData makeDashboardPlaygroundDemoData() {
  const platform::foundation::Date now = playgrounds::PlaygroundClock::now();
  return {.metrics = makeDashboardDemoMetrics(), .sessions = makeDashboardDemoSessions(now)};
}

}  // namespace skorvel
