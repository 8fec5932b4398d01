#pragma once
// Everything the session detail shows of one session, computed once per change of its inputs so
// that drawing only reads fields: phases and milestones, 200 activity bins, the first failure,
// attribute rows of every span, the prompt and output texts, hardware health, the incidents and
// notable entry of the session, related sessions and synthetic fleet samples around the runtime's
// medians. `make` is pure and runs on a worker; the value is immutable once built.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionHardwareSummary.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SpanAttributeRows.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

// A colour as six hex digits and an opacity; the views turn it into a colour.
struct SessionDetailTint {
  std::uint32_t hex = 0;
  double opacity = 1;
  bool operator==(const SessionDetailTint&) const = default;
};

struct TracePhase {
  std::string label;  // "PROMPT", "TTFT", "DECODE", "POSTPROC"; also its identity
  double fraction = 0;  // share of the trace, at least 0.04
  std::string durationText;
  SessionDetailTint tint;
  bool operator==(const TracePhase&) const = default;
};

struct Milestone {
  double fraction = 0;  // 0 ... 1
  std::string label;    // "TTFT" or "FAIL"
  std::string detail;   // "120ms"
  SessionDetailTint tint;
  bool operator==(const Milestone&) const = default;
};

struct ActivityBin {
  double timeOffset = 0;
  std::int64_t count = 0;
  std::int64_t errorCount = 0;
  std::int64_t errorStartCount = 0;
  bool operator==(const ActivityBin&) const = default;
};

// Where the failed spans below the root started, in six equal windows of the trace, and their
// error kinds ("error.kind", else "unknown") with counts, most frequent first.
struct SessionErrorPattern {
  static constexpr std::size_t windowCount = 6;
  std::array<std::int64_t, windowCount> startCounts{};
  std::vector<std::pair<std::string, std::int64_t>> kinds;
  std::size_t failedSpans = 0;
  bool operator==(const SessionErrorPattern&) const = default;
};

struct SessionDetailRenderModel {
  // Keeps the spans below alive (a trace shares its storage between copies).
  std::optional<zolva::tracekit::Trace> trace;
  std::vector<const zolva::tracekit::TelemetrySpan*> spans;  // ordered spans
  double traceStart = 0;
  double traceDuration = 0.0001;
  const zolva::tracekit::TelemetrySpan* rootSpan = nullptr;
  std::optional<NotableSession> matchedNotable;
  std::vector<Incident> matchedIncidents;
  std::optional<RuntimeStats> runtimeStats;
  std::vector<SessionSummary> relatedSessions;
  SessionHardwareSummary hardwareSummary = SessionHardwareSummary::preparing();
  const zolva::tracekit::TelemetrySpan* firstFailureSpan = nullptr;
  std::vector<ActivityBin> activityBins;
  std::vector<TracePhase> phases;
  std::vector<Milestone> milestones;
  std::int64_t peakConcurrency = 0;
  std::optional<double> firstFailureOffset;
  std::string firstFailureLabel = "\u2014";
  std::string decodeRateLabel = "\u2014";
  std::optional<double> avgSpanMs;
  std::optional<double> maxSpanMs;
  bool maxSpanIsCritical = false;
  std::int64_t uniqueSpanNames = 0;
  std::vector<SessionAttributeRow> attributesList;
  SpanAttributeRows spanAttributesLists;
  std::optional<std::string> contextPromptText;
  std::optional<std::string> contextOutputText;
  std::vector<double> fleetTTFTSamples;  // ms
  std::vector<double> fleetE2ESamples;   // ms
  SessionErrorPattern errorPattern;

  static SessionDetailRenderModel make(const SessionSummary& session, const MissionControlMetrics& metrics,
                                       std::span<const NotableSession> notable, std::span<const SessionSummary> allSessions);
  // The model shown while `make` runs: no spans, "—" labels, hardware "preparing".
  static const std::shared_ptr<const SessionDetailRenderModel>& placeholder();

  // The building steps, public so tests can read them one by one.
  static std::vector<TracePhase> phasesOf(std::span<const zolva::tracekit::TelemetrySpan* const> spans, double traceStart,
                                          double traceDuration, const SessionSummary& session);
  static std::vector<ActivityBin> activityBinsOf(std::span<const zolva::tracekit::TelemetrySpan* const> spans,
                                                 double traceStart, double traceDuration, std::int64_t count);
  static std::vector<Milestone> milestonesOf(const SessionSummary& session, double traceDuration,
                                             std::optional<double> firstFailureOffset);
  // Deterministic samples around `centre` from a seed of the text's bytes (xorshift).
  static std::vector<double> seedSeries(std::string_view text, double centre, double jitterPct, std::int64_t count);
  // The failed spans are the error spans whose id is none of `rootIDs`.
  static SessionErrorPattern errorPatternOf(std::span<const zolva::tracekit::TelemetrySpan* const> spans,
                                            const std::set<zolva::tracekit::TelemetrySpanId>& rootIDs, double traceStart,
                                            double traceDuration);
  // The active incidents of the fleet that this session's own trace gives rise to, in fleet order.
  static std::vector<Incident> incidentsOf(const SessionSummary& session, std::span<const Incident> active);

  static constexpr std::int64_t binCount = 200;
  static constexpr std::size_t relatedLimit = 5;
};

}  // namespace skorvel
