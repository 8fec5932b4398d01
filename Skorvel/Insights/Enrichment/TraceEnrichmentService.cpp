/*
 * The rule engine derives everything from the trace in enrichNow: merged tool calls are grouped
 * into bursts, and those bursts feed both the summary and the per-span sentences, while the phases
 * come from the narrative steps alone. Its functions are static and share no state, so a job on
 * the worker needs only the request it carries. The coordinator asks two providers in turn and
 * folds their value-or-error results into one resolution, which keeps the primary's error text
 * when the fallback had to answer.
 */
#include "Skorvel/Insights/Enrichment/TraceEnrichmentService.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/FlowGraph/FlowNodeKind.h"
#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "Skorvel/Services/InsightsService.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace {

namespace fnd = platform::foundation;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

// Tool names are compared by this key, so "Search" and "search" count as one tool. Grouping and
// the later look-up of totals must build it the same way, or a span would miss its burst.
std::string nameKey(std::string_view name) { return fnd::lowercased(TraceTelemetryAttributes::trimmed(name)); }

// No kind maps to the complete phase; buildPhaseSegments appends that one itself.
TraceEnrichmentPhase phaseOf(InsightsMethodKind kind) {
  switch (kind) {
    case InsightsMethodKind::agent: return TraceEnrichmentPhase::plan;
    case InsightsMethodKind::tool:
    case InsightsMethodKind::embed: return TraceEnrichmentPhase::gather;
    case InsightsMethodKind::chat: return TraceEnrichmentPhase::synthesize;
    case InsightsMethodKind::safe:
    case InsightsMethodKind::span: return TraceEnrichmentPhase::analyze;
  }
  // Reached only by a value outside the enumerators. Leaving out a default label lets compilers
  // warn when a new kind has no case.
  return TraceEnrichmentPhase::analyze;
}

// Whole milliseconds since 1970, truncated toward zero; 0 for a time that cannot be written.
std::int64_t unixMilliseconds(double referenceSeconds) {
  // The offset moves the time to the 1970 epoch before scaling, so 1.2345 s after 1970 becomes
  // 1234.
  const double ms = std::trunc((referenceSeconds + fnd::kReferenceDateUnixSeconds) * 1000);
  return fnd::checkedInt64(ms).value_or(0);
}

}  // namespace

std::optional<std::string> RuleBasedTraceEnrichmentService::firstMeaningfulLine(std::string_view text) {
  const std::string collapsed = fnd::collapseWhitespaceRuns(text);
  // This view points into `collapsed`, so the returns below copy it into a string of their own.
  const std::string_view t = fnd::trimWhitespace(collapsed);
  if (t.empty()) return std::nullopt;
  // The limit counts graphemes, so the cut cannot split a visible character. A text of 140 is
  // returned whole; one of 141 becomes 140 plus the ellipsis.
  if (fnd::graphemeCount(t) <= 140) return std::string(t);
  return std::string(fnd::prefixGraphemes(t, 140)) + "\u2026";
}

// A burst is an unbroken run of one tool in time order. With a window of 2000, calls at 0, 1.5 and
// 3 s form one burst, since each gap is 1500 ms although the run lasts 3000. A call to another
// tool in between ends the burst, however short the gaps are.
std::vector<TraceToolBurstGroup> RuleBasedTraceEnrichmentService::groupToolBursts(
    const std::vector<InsightsToolCallRecord>& calls, double burstWindowMs) {
  if (calls.empty()) return {};
  // Pointers avoid copying the records and stay valid because `calls` outlives this function's
  // work.
  std::vector<const InsightsToolCallRecord*> sorted;
  sorted.reserve(calls.size());
  for (const auto& call : calls) sorted.push_back(&call);
  // The stable sort keeps calls with equal times in their input order, so the grouping is
  // repeatable.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto* a, const auto* b) { return a->observedAt < b->observedAt; });

  std::vector<std::vector<const InsightsToolCallRecord*>> bursts;
  std::string currentKey;
  for (const InsightsToolCallRecord* call : sorted) {
    std::string key = nameKey(call->name);
    bool joins = false;
    if (!bursts.empty() && key == currentKey) {
      // Measured from the burst's latest call, not its first, and turned from seconds into
      // milliseconds. A gap equal to the window still joins.
      const double gapMs = (call->observedAt - bursts.back().back()->observedAt) * 1000;
      joins = gapMs <= burstWindowMs;
    }
    if (joins) {
      bursts.back().push_back(call);
    } else {
      bursts.push_back({call});
      // Keeps `currentKey` equal to the key of the last burst. The move must come after the
      // comparison above.
      currentKey = std::move(key);
    }
  }

  std::vector<TraceToolBurstGroup> groups;
  groups.reserve(bursts.size());
  for (const auto& burst : bursts) {
    const InsightsToolCallRecord& first = *burst.front();
    TraceToolBurstGroup g;
    g.count = static_cast<std::int64_t>(burst.size());
    // Built from the calls' own data, so the same calls give the same id again, for example
    // "search-1700000000000-3" for three calls. A burst that gains a call gets a new id.
    g.id = fmt::format("{}-{}-{}", nameKey(first.name), unixMilliseconds(first.observedAt), g.count);
    g.toolName = first.name;
    for (const InsightsToolCallRecord* call : burst) {
      // The call's own duration wins over the payload's, and a call with neither adds 0. This is a
      // sum, so overlapping calls can total more than the time between first and last.
      g.totalDurationMs += call->durationMs.value_or(call->payload.durationMs.value_or(0));
      // Calls without an id are skipped, so this list can be shorter than `count`.
      if (call->callID) g.callIDs.push_back(*call->callID);
    }
    g.firstObservedAt = first.observedAt;
    g.lastObservedAt = burst.back()->observedAt;
    g.reason = g.count >= 2 ? "Burst of repeated " + g.toolName + " calls" : "Single " + g.toolName + " call";
    groups.push_back(std::move(g));
  }
  return groups;
}

// `includePayloads` governs the goal text. The outcome still looks at whether a response body
// exists, but does not quote it.
TraceEnrichmentSummary RuleBasedTraceEnrichmentService::buildSummary(const Trace& trace,
                                                                     const std::vector<InsightsToolCallRecord>& toolCalls,
                                                                     const std::vector<TraceToolBurstGroup>& bursts,
                                                                     bool includePayloads) {
  const InsightsMethodSummary method = InsightsTraceAnalysis::methodSummary(trace);
  const InsightsInferenceContentSummary content = InsightsTraceAnalysis::inferenceContentSummary(trace);
  const std::string duration = InsightsService::formatDuration(trace.duration() * 1000);

  TraceEnrichmentSummary s;
  std::optional<std::string> goal;
  if (includePayloads && content.requestBody) goal = firstMeaningfulLine(*content.requestBody);
  // With no usable request body, the first call whose arguments preview is not blank supplies the
  // goal; blank previews are passed over.
  if (includePayloads && !goal) {
    for (const auto& call : toolCalls) {
      if (!call.payload.argumentsPreview) continue;
      if (auto line = firstMeaningfulLine(*call.payload.argumentsPreview)) {
        goal = "Tool-driven request: " + *line;
        break;
      }
    }
  }
  s.goal = goal ? *goal : "Analyze telemetry trace " + trace.displayName();

  s.whatHappened = fmt::format("{} spans, {} tool calls, {}-dominant flow", trace.spanCount(), toolCalls.size(),
                               rawValue(method.primary));
  const TraceToolBurstGroup* largest = nullptr;
  for (const auto& burst : bursts) {
    // Single calls do not qualify, and the strict comparison keeps the first of equals: counts of
    // 3, 5 and 5 pick the second burst.
    if (burst.count >= 2 && (!largest || burst.count > largest->count)) largest = &burst;
  }
  if (largest) s.whatHappened += fmt::format(", largest burst: {} \u00D7{}", largest->toolName, largest->count);

  // Errors are tested first, so a trace that failed somewhere reports them even when it also holds
  // a response. After that, one output token is enough for success, which covers traces whose
  // response text was not recorded.
  if (trace.hasError()) {
    s.outcome = "Completed with errors after " + duration + ".";
    s.confidence = "medium";
  } else if (content.responseBody || content.outputTokens >= 1) {
    s.outcome = "Completed successfully in " + duration + ".";
    s.confidence = "high";
  } else {
    s.outcome = "Completed in " + duration + " with no response payload captured.";
    s.confidence = "low";
  }

  if (content.isRedacted) s.warnings.emplace_back("Content payloads are redacted.");
  if (trace.hasError()) s.warnings.emplace_back("One or more spans ended in error.");
  if (std::any_of(bursts.begin(), bursts.end(), [](const auto& b) { return b.count >= 5; }))
    s.warnings.emplace_back("High-frequency repeated tool burst detected.");
  return s;
}

std::vector<TraceEnrichmentPhaseSegment> RuleBasedTraceEnrichmentService::buildPhaseSegments(const Trace& trace) {
  const std::vector<InsightsNarrativeStep> steps = InsightsTraceAnalysis::narrativeSteps(trace, 10);
  std::vector<TraceEnrichmentPhaseSegment> segments;
  // One extra place for the closing segment.
  segments.reserve(steps.size() + 1);
  for (std::size_t i = 0; i < steps.size() && i < 10; ++i) {
    const auto& step = steps[i];
    // The index in the id keeps segments distinct whatever the step ids are.
    segments.push_back({fmt::format("phase-{}-{}", i, step.id), phaseOf(step.kind), step.label, step.relativeTimeMs,
                        std::nullopt});
  }
  // A trace without steps gets no closing segment either, so the result stays empty.
  if (!segments.empty() && segments.back().phase != TraceEnrichmentPhase::complete) {
    double end = trace.duration() * 1000;
    // NaN needs its own test because `end < 0` is false for it.
    if (std::isnan(end) || end < 0) end = 0;
    segments.push_back({"phase-final-" + trace.traceID().text(), TraceEnrichmentPhase::complete,
                        trace.hasError() ? "Complete (errors)" : "Complete", end, std::nullopt});
  }
  return segments;
}

std::map<std::string, std::string> RuleBasedTraceEnrichmentService::buildWhyLinesByNodeID(
    const Trace& trace, const std::vector<TraceToolBurstGroup>& bursts) {
  std::unordered_map<std::string, std::int64_t> totals;
  // Adds up a tool's bursts over the whole trace, so bursts of 3 and 2 give 5 in the sentences
  // below.
  for (const auto& burst : bursts) totals[nameKey(burst.toolName)] += burst.count;

  std::map<std::string, std::string> lines;
  for (const TelemetrySpan& span : trace.orderedSpans()) {
    const FlowNodeKind kind = FlowNodeKind::classify(span);
    std::string line;
    if (const auto* agent = kind.as<FlowNodeKind::Agent>()) {
      line = "Coordinates workflow decisions in " + agent->name + ".";
    } else if (const auto* inference = kind.as<FlowNodeKind::Inference>()) {
      line = "Generates model output using " + inference->model + ".";
    } else if (const auto* tool = kind.as<FlowNodeKind::Tool>()) {
      // A tool with no burst on record counts as 0 and gets the plain "Invokes" sentence.
      const auto it = totals.find(nameKey(tool->name));
      const std::int64_t total = it == totals.end() ? 0 : it->second;
      line = total >= 2 ? fmt::format("Repeated {} tool call burst ({}x) to gather context.", tool->name, total)
                        : "Invokes " + tool->name + " to gather external context.";
    } else if (const auto* stage = kind.as<FlowNodeKind::Stage>()) {
      line = "Executes internal stage: " + stage->name + ".";
    } else if (const auto* embedding = kind.as<FlowNodeKind::Embedding>()) {
      line = "Builds embeddings with " + embedding->model + ".";
    } else if (const auto* safety = kind.as<FlowNodeKind::SafetyCheck>()) {
      line = "Runs safety check: " + safety->name + ".";
    } else {
      // Kinds not matched above still get a sentence, so each ordered span has an entry in the
      // map.
      line = "Captures supporting span metadata.";
    }
    lines[span.spanId.text()] = std::move(line);
  }
  return lines;
}

// The time is a parameter, so this function reads no clock itself.
TraceEnrichmentSnapshot RuleBasedTraceEnrichmentService::enrichNow(const TraceEnrichmentRequest& request,
                                                                   double generatedAt) {
  const Trace& trace = request.trace;
  const auto calls = InsightsTraceAnalysis::mergedToolCalls(trace, true);
  const auto bursts = groupToolBursts(calls, defaultBurstWindowMs);
  TraceEnrichmentSnapshot s;
  s.traceID = trace.traceID().text();
  s.summary = buildSummary(trace, calls, bursts, request.includePayloads);
  s.phaseSegments = buildPhaseSegments(trace);
  s.whyLinesByNodeID = buildWhyLinesByNodeID(trace, bursts);
  s.groupedToolBursts = bursts;
  s.provider = TraceEnrichmentProviderKind::rules;
  s.generatedAt = generatedAt;
  return s;
}

platform::concurrency::Task<TraceEnrichmentOutcome> RuleBasedTraceEnrichmentService::enrich(
    TraceEnrichmentRequest request) {
  // The closure takes over the request, so the worker does not depend on this coroutine's
  // parameter.
  auto job = [request = std::move(request)] {
    TraceEnrichmentSnapshot s = enrichNow(request, 0);
    s.generatedAt = fnd::currentDate();  // taken after the steps
    return s;
  };
  TraceEnrichmentSnapshot snapshot = co_await platform::concurrency::runOnWorker(std::move(job));
  co_return TraceEnrichmentOutcome(std::move(snapshot));
}

// An unknown version is treated like one below 15. The error's type matters to the coordinator,
// which singles out "unavailable" when both providers fail.
TraceEnrichmentError FoundationModelsTraceEnrichmentService::error() const {
  if (macOSMajorVersion_ && *macOSMajorVersion_ >= 15)
    return TraceEnrichmentError::failed(std::string(notEnabledReason));
  return TraceEnrichmentError::unavailable(std::string(requiresNewerSystemReason));
}

platform::concurrency::Task<TraceEnrichmentOutcome> FoundationModelsTraceEnrichmentService::enrich(
    TraceEnrichmentRequest) {
  co_return TraceEnrichmentOutcome(std::unexpect, error());
}

// The model service is built without a macOS version here, so its error carries
// `requiresNewerSystemReason`.
TraceEnrichmentCoordinator::TraceEnrichmentCoordinator()
    : TraceEnrichmentCoordinator(std::make_shared<FoundationModelsTraceEnrichmentService>(),
                                 std::make_shared<RuleBasedTraceEnrichmentService>()) {}

// Both pointers must be non-null, as enrich dereferences them without a test.
TraceEnrichmentCoordinator::TraceEnrichmentCoordinator(std::shared_ptr<TraceEnrichmentProviding> primaryProvider,
                                                       std::shared_ptr<TraceEnrichmentProviding> fallbackProvider)
    : primary_(std::move(primaryProvider)), fallback_(std::move(fallbackProvider)) {}

platform::concurrency::Task<TraceEnrichmentResolution> TraceEnrichmentCoordinator::enrich(TraceEnrichmentRequest request) {
  // These copies live in the coroutine frame and keep both providers alive across the suspensions
  // below, even if the coordinator goes away meanwhile.
  std::shared_ptr<TraceEnrichmentProviding> primary = primary_;
  std::shared_ptr<TraceEnrichmentProviding> fallback = fallback_;
  // Passed as a copy because the fallback may still need the request; only the second call moves
  // it.
  TraceEnrichmentOutcome first = co_await primary->enrich(request);
  if (first) co_return TraceEnrichmentResolution::ready(std::move(*first));
  const TraceEnrichmentError primaryError = first.error();
  TraceEnrichmentOutcome second = co_await fallback->enrich(std::move(request));
  if (second) co_return TraceEnrichmentResolution::fallback(std::move(*second), primaryError.description());
  // With both failed, an unavailable primary gives its own reason and the fallback's error is
  // dropped. For another primary error, the fallback's description is reported.
  if (const auto* unavailable = std::get_if<TraceEnrichmentError::Unavailable>(&primaryError.value))
    co_return TraceEnrichmentResolution::unavailable(unavailable->reason);
  co_return TraceEnrichmentResolution::failed(second.error().description());
}

}  // namespace skorvel
