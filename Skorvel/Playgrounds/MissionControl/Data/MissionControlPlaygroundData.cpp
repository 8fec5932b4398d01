/*
 * Assembles the demo fleet the playgrounds display: sessions generated from the seeds, a few
 * hand-written notable rows attached to those sessions, and a block of fixed metrics. makeFleet
 * runs these stages in that order because each needs the results before it. Headline figures are
 * constants, not totals over the sessions, so several have to be kept in agreement by hand. Times
 * are offsets from one given moment, and fleet() fixes that moment at its first call.
 */
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"

#include <algorithm>
#include <optional>

#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlDemoGenerator.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {

using platform::foundation::Date;
using R = TraceRuntimeFilter;

namespace {

// A label chosen from the runtime alone, so sessions with the same runtime share it. The
// ai.model.name attribute inside the trace is picked separately by the generator.
std::string modelNameFor(R runtime) {
  switch (runtime) {
    case R::coreML: return "llama-3.1-8b";
    case R::foundationModels: return "apple-foundation-language";
    case R::mlx: return "mistral-7b";
    case R::ollama: return "llama3:8b";
    case R::lmStudio: return "lmstudio";
    case R::llamaCpp: return "phi-3-mini";
    case R::openClawGateway: return "openclaw gateway";
    case R::httpAPI: return "http";
    default: return "unknown";
  }
}

// Sessions keep seed order, and a seed whose trace cannot be made is left out, so the result may
// be shorter than the seed list. The timestamp uses the same expression as the trace's end, which
// keeps the two equal.
std::vector<SessionSummary> makeSessions(Date now) {
  std::vector<SessionSummary> sessions;
  for (const auto& seed : demofleet::demoSeeds()) {
    auto trace = demofleet::makeTrace(seed, now);
    if (!trace) continue;
    sessions.push_back(SessionSummary{.trace = *std::move(trace),
                                      .deviceName = seed.device,
                                      .deviceClass = seed.deviceClass,
                                      .runtime = seed.runtime,
                                      .modelName = modelNameFor(seed.runtime),
                                      .spanCount = seed.spans,
                                      .ttft = seed.ttft,
                                      .e2e = seed.e2e,
                                      .errorCount = seed.errors,
                                      .timestamp = now - seed.minutesAgo * 60});
  }
  return sessions;
}

struct NotableRow {
  const char* sessionId;
  NotableReason reason;
  ContextStat stat;
  R runtime;
};

// Each notable row reuses the trace of its session, so ids match across the fleet's lists.
std::vector<NotableSession> makeNotable(const std::vector<SessionSummary>& sessions) {
  // The runtimes and figures repeat what the seeds hold, for instance 248 ms for the seed with a
  // TTFT of 0.248. Nothing checks this, so a change to such a seed has to be repeated here.
  const NotableRow rows[] = {
      {"b2c9-44e6", NotableReason::error("3 OOM crashes during decode"), {"Peak mem", "1.24 GB", true}, R::ollama},
      {"e5f2-73c0", NotableReason::highLatency("TTFT 2.4\u00d7 above fleet p95"), {"TTFT", "248 ms", true}, R::llamaCpp},
      {"3a4e-c8b2", NotableReason::thermal("Thermal throttle entered nominal"), {"Thermal", "Serious", true}, R::ollama},
      {"f6a3-10d7", NotableReason::anomaly("Decode speed 42% below model baseline"), {"Decode", "18 tok/s", false}, R::ollama},
  };
  const auto seeds = demofleet::demoSeeds();
  std::vector<NotableSession> notable;
  for (const auto& row : rows) {
    // Device, TTFT and e2e come from the seed, the trace and timestamp from the session. A row
    // lacking either match is skipped, so a mistyped id shortens the list without an error.
    auto seed = std::find_if(seeds.begin(), seeds.end(), [&](const auto& s) { return s.id == row.sessionId; });
    if (seed == seeds.end()) continue;
    // The seed's session, when its trace could be made.
    auto session = std::find_if(sessions.begin(), sessions.end(), [&](const SessionSummary& s) {
      // Only the ending is compared, because makeTrace puts the end time in milliseconds in front
      // of it and that part changes with now.
      return s.id().ends_with(std::string("-playground-") + row.sessionId);
    });
    if (session == sessions.end()) continue;
    notable.push_back(NotableSession{.trace = session->trace,
                                     .deviceName = seed->device,
                                     .deviceClass = seed->deviceClass,
                                     .reason = row.reason,
                                     .ttft = seed->ttft,
                                     .e2e = seed->e2e,
                                     .contextStat = row.stat,
                                     .runtime = row.runtime,
                                     .timestamp = session->timestamp});
  }
  return notable;
}

// Only the incident times, the two copied lists and the trace ids depend on the arguments; the
// rest is constant. The totals describe a larger fleet than the sessions: 512 traces against at
// most one session per seed.
MissionControlMetrics makeMetrics(Date now, const std::vector<SessionSummary>& sessions,
                                  const std::vector<NotableSession>& notable) {
  MissionControlMetrics m;
  m.errorRate = 0.028;
  m.errorRateDelta = -0.004;
  m.errorCount = 14;
  m.totalTraces = 512;
  m.ttftP50 = 0.142;
  m.ttftP50Delta = -0.018;
  m.ttftP95 = 0.412;
  m.e2eP50 = 0.438;
  m.e2eP50Delta = 0.022;
  m.e2eP95 = 1.184;
  m.fleetCoverage = {.reportingDevices = 147, .deployedDevices = 200};
  // Ages are subtracted in seconds, so the three incidents opened 6, 15 and 30 minutes before now,
  // newest first.
  m.activeIncidents = {
      {"inc-001", Incident::IncidentSeverity::critical, "3 OOM crashes on iPhone 15 Pro \u2014 llama-3.1-8b",
       "iPhone 15 Pro", now - 360},
      {"inc-002", Incident::IncidentSeverity::warning, "Decode speed degraded 18% on M2 MacBook Pro",
       "M2 MacBook Pro", now - 900},
      {"inc-003", Incident::IncidentSeverity::warning, "ANE miss rate elevated on iPad Pro fleet", "iPad Pro",
       now - 1800},
  };
  // The whole-number column adds up to totalTraces and tracesToday: 218 + 164 + 88 + 42 = 512.
  // Changing one row means adjusting another or both totals.
  m.runtimeBreakdown = {
      {R::coreML, 218, 0.124, 0.402, 0.014},
      {R::ollama, 164, 0.168, 0.512, 0.041},
      {R::mlx, 88, 0.098, 0.316, 0.011},
      {R::llamaCpp, 42, 0.210, 0.648, 0.048},
  };
  // These counts add up to errorCount: 5 + 2 + 3 + 3 + 1 = 14.
  m.errorBreakdown = {{ErrorCategory::inferenceTimeout, 5},
                      {ErrorCategory::modelLoadFail, 2},
                      {ErrorCategory::oomCrash, 3},
                      {ErrorCategory::toolCallFailure, 3},
                      {ErrorCategory::safetyBlock, 1}};
  m.gpuUtilPeak = 0.78;
  m.peakMemoryMB = 1240;
  m.aneHitRate = 0.86;
  m.kvCachePeak = 0.62;
  m.thermalEventCount = 4;
  m.throughput = {.tracesToday = 512,
                  .tracesDeltaPercent = 0.18,
                  .decodeSpeed = 42.6,
                  .decodeSpeedDelta = -0.04,
                  .totalSpans = 3984,
                  .spansDeltaPercent = 0.22,
                  .uniqueAgents = 9,
                  .uniqueTools = 14,
                  .uniqueModels = 6,
                  .hasAgentTelemetry = true,
                  .hasToolTelemetry = true,
                  .hasModelTelemetry = true};
  // Each series ends on the current headline value: 0.028 for errorRate, 142 ms for a ttftP50 of
  // 0.142 s and 438 ms for an e2eP50 of 0.438 s. The latter two series are in milliseconds while
  // the headline fields are in seconds.
  m.trends.errorRates = {0.018, 0.022, 0.031, 0.028, 0.026, 0.028};
  m.trends.ttftP50Milliseconds = {164, 151, 148, 142, 145, 142};
  m.trends.e2eP50Milliseconds = {402, 428, 451, 438, 444, 438};
  m.notableSessions = notable;
  m.allSessions = sessions;
  m.hasPreviousWindowData = true;
  // Only this id list is sorted; allSessions stays in seed order, so positions in the two do not
  // correspond.
  for (const auto& session : sessions) m.sourceTraceIDs.push_back(session.id());
  std::sort(m.sourceTraceIDs.begin(), m.sourceTraceIDs.end());
  // The fixed deltas have a baseline, so designs show them.
  m.hasPreviousTTFTSamples = true;
  m.hasPreviousE2ESamples = true;
  m.hasPreviousDecodeSamples = true;
  return m;
}

}  // namespace

namespace MissionControlPlaygroundData {

// The same now gives the same fleet, since the generators start from seed ids. The metrics receive
// their own copies of both lists, so changing fleet.sessions afterwards does not update them.
MissionControlDemoFleet makeFleet(Date now) {
  MissionControlDemoFleet fleet;
  fleet.sessions = makeSessions(now);
  fleet.notable = makeNotable(fleet.sessions);
  fleet.metrics = makeMetrics(now, fleet.sessions, fleet.notable);
  return fleet;
}

const MissionControlDemoFleet& fleet() {
  // The clock is read once, on the first call, and later calls return the same object, so
  // timestamps do not advance while the program runs. Initialization of a local static is
  // thread-safe, and the reference stays valid until the program exits. Call makeFleet for a
  // different moment.
  static const MissionControlDemoFleet built = makeFleet(playgrounds::PlaygroundClock::now());
  return built;
}

}  // namespace MissionControlPlaygroundData

}  // namespace skorvel
