/*
 * Sums up a trace by the kinds of its spans, and holds the process-wide caches that the trace
 * analyses share. methodSummary builds a key from the trace, looks it up, and on a miss computes
 * the summary without the lock, stores it and trims the caches. Both the summary and
 * narrativeSteps classify spans through FlowNodeKind, but the steps are computed anew on each
 * call. Whoever touches a cache map must hold cacheLock.
 */
#include "Skorvel/Insights/InsightsTraceAnalysis.h"

#include <cmath>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/FlowGraph/FlowNodeKind.h"
#include "Skorvel/Insights/InsightsTraceAnalysisCache.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using TTA = TraceTelemetryAttributes;

namespace insights_detail {

// Initialisation of the local static is thread-safe, so the first callers may race; access to the
// maps still needs cacheLock.
TraceAnalysisCaches& traceAnalysisCaches() {
  // Never destroyed, so late users during process exit still find it.
  static TraceAnalysisCaches* caches = new TraceAnalysisCaches();
  return *caches;
}

// Takes no lock itself, so the caller must hold cacheLock. The entry just stored is cleared along
// with the rest, which is why callers return their own copy of the result and not a reference into
// a map.
void trimCachesIfNeededLocked(TraceAnalysisCaches& c) {
  constexpr std::size_t limit = InsightsTraceAnalysis::cacheTrimThreshold;
  if (c.methodSummaryCache.size() > limit || c.anomalyBadgeCache.size() > limit || c.rowSnapshotCache.size() > limit ||
      c.inferredToolCache.size() > limit) {
    c.methodSummaryCache.clear();
    c.anomalyBadgeCache.clear();
    c.rowSnapshotCache.clear();
    c.inferredToolCache.clear();
  }
}

// Turns seconds since 2001 into whole Unix milliseconds, cutting toward zero: 0.0015 becomes
// 978307200001.
std::optional<std::int64_t> unixMilliseconds(double date) {
  const double ms = std::trunc((date + 978307200.0) * 1000.0);
  // The bounds are -2^63 and 2^63 as doubles. The upper one no longer fits the integer, hence >=,
  // while the lower one does, hence <. Without the test the cast would be undefined for NaN and
  // huge dates.
  if (!std::isfinite(ms) || ms >= 9223372036854775808.0 || ms < -9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(ms);
}

}  // namespace insights_detail

using insights_detail::traceAnalysisCaches;

// A trace t1 from 0 to 1.5 seconds with spans a and b has the key
// t1|2|978307200000|978307201500|a|b. Another span changes the count and so the key; the old entry
// then stays until the caches are cleared.
std::optional<std::string> InsightsTraceAnalysis::traceAnalysisCacheKey(const Trace& trace) {
  const auto start = insights_detail::unixMilliseconds(trace.startTime());
  const auto end = insights_detail::unixMilliseconds(trace.endTime());
  if (!start || !end) return std::nullopt;
  const auto& spans = trace.spanVector();
  std::string key = trace.id();
  key += '|';
  key += std::to_string(spans.size());
  key += '|';
  key += std::to_string(*start);
  key += '|';
  key += std::to_string(*end);
  key += '|';
  key += spans.empty() ? std::string("none") : spans.front().spanId.text();
  key += '|';
  key += spans.empty() ? std::string("none") : spans.back().spanId.text();
  return key;
}

InsightsTraceAnalysis::CacheCounts InsightsTraceAnalysis::cacheCounts() {
  auto& c = traceAnalysisCaches();
  // One lock covers all four reads, so the counts belong to the same moment.
  std::lock_guard lock(c.cacheLock);
  return {c.methodSummaryCache.size(), c.anomalyBadgeCache.size(), c.rowSnapshotCache.size(),
          c.inferredToolCache.size()};
}

// An analysis running at the same time can store its result again right after this returns.
void InsightsTraceAnalysis::clearCachesForTesting() {
  auto& c = traceAnalysisCaches();
  std::lock_guard lock(c.cacheLock);
  c.methodSummaryCache.clear();
  c.anomalyBadgeCache.clear();
  c.rowSnapshotCache.clear();
  c.inferredToolCache.clear();
}

InsightsMethodSummary InsightsTraceAnalysis::methodSummary(const Trace& trace) {
  const auto key = traceAnalysisCacheKey(trace);
  if (!key) return methodSummaryUncached(trace);
  auto& c = traceAnalysisCaches();
  {
    std::lock_guard lock(c.cacheLock);
    auto it = c.methodSummaryCache.find(*key);
    if (it != c.methodSummaryCache.end()) return it->second;
  }
  InsightsMethodSummary summary = methodSummaryUncached(trace);
  {
    // Storing and trimming share one lock, as trimCachesIfNeededLocked requires.
    std::lock_guard lock(c.cacheLock);
    c.methodSummaryCache.insert_or_assign(*key, summary);
    insights_detail::trimCachesIfNeededLocked(c);
  }
  return summary;
}

// Either value alone is enough: mode "chat" with channel "sub-agent-2" gives true. Absent and
// blank values are skipped, and case and outer spaces do not matter.
bool InsightsTraceAnalysis::indicatesAgentInference(const std::optional<std::string>& mode,
                                                    const std::optional<std::string>& channel) {
  for (const auto* value : {&mode, &channel}) {
    if (!*value) continue;
    const std::string v = platform::foundation::lowercased(platform::foundation::trimWhitespace(**value));
    if (v.empty()) continue;
    // "work" counts only as the whole value ("worker" does not); the others anywhere.
    if (v.find("agent") != std::string::npos || v == "work" || v.find("workflow") != std::string::npos ||
        v.find("autonomous") != std::string::npos)
      return true;
  }
  return false;
}

// Collects the distinct kinds in a set, so ten tool spans weigh no more than one, and then ranks
// them by the fixed precedence.
InsightsMethodSummary InsightsTraceAnalysis::methodSummaryUncached(const Trace& trace) {
  std::set<InsightsMethodKind> kinds;
  for (const TelemetrySpan& span : trace.spanVector()) {
    const FlowNodeKind kind = FlowNodeKind::classify(span);
    // There is no default branch, so a Case added later would contribute no kind until it is
    // listed here.
    switch (kind.kindCase()) {
      case FlowNodeKind::Case::agent: kinds.insert(InsightsMethodKind::agent); break;
      case FlowNodeKind::Case::inference: {
        auto mode = TTA::stringValue(span.attributes, TTA::inferenceModeKeys);
        auto channel = TTA::stringValue(span.attributes, TTA::inferenceChannelKeys);
        if (mode) mode = platform::foundation::lowercased(*mode);
        if (channel) channel = platform::foundation::lowercased(*channel);
        kinds.insert(indicatesAgentInference(mode, channel) ? InsightsMethodKind::agent : InsightsMethodKind::chat);
        break;
      }
      case FlowNodeKind::Case::tool: kinds.insert(InsightsMethodKind::tool); break;
      case FlowNodeKind::Case::stage: kinds.insert(InsightsMethodKind::span); break;
      case FlowNodeKind::Case::embedding: kinds.insert(InsightsMethodKind::embed); break;
      case FlowNodeKind::Case::safetyCheck: kinds.insert(InsightsMethodKind::safe); break;
      case FlowNodeKind::Case::generic: kinds.insert(InsightsMethodKind::span); break;
    }
  }
  // Ensures that a trace without spans still gets a primary kind.
  if (kinds.empty()) kinds.insert(InsightsMethodKind::span);
  InsightsMethodSummary summary;
  bool havePrimary = false;
  // The first kind present becomes the primary and the next two the secondary ones. With four
  // kinds the last appears in allKinds only, which is why the set is moved out after this loop.
  for (InsightsMethodKind k : kInsightsMethodKindPrecedence) {
    if (!kinds.contains(k)) continue;
    if (!havePrimary) {
      summary.primary = k;
      havePrimary = true;
    } else if (summary.secondary.size() < 2) {
      summary.secondary.push_back(k);
    }
  }
  summary.allKinds = std::move(kinds);
  return summary;
}

// Describes the first spans in the order given by orderedSpans, at most limit of them; a limit of
// 0 gives an empty list.
std::vector<InsightsNarrativeStep> InsightsTraceAnalysis::narrativeSteps(const Trace& trace, std::size_t limit) {
  std::vector<InsightsNarrativeStep> steps;
  const auto ordered = trace.orderedSpans();
  const std::size_t n = std::min(limit, ordered.size());
  steps.reserve(n);
  const double traceStart = trace.startTime();
  for (std::size_t i = 0; i < n; ++i) {
    const TelemetrySpan& span = ordered[i];
    const auto& a = span.attributes;
    InsightsNarrativeStep step;
    step.id = span.spanId.text();
    switch (FlowNodeKind::classify(span).kindCase()) {
      case FlowNodeKind::Case::agent:
        step.label = TTA::stringValue(a, TTA::agentNameKeys).value_or(TTA::fallbackAgentName(span));
        step.kind = InsightsMethodKind::agent;
        break;
      // Inference is always shown as chat here, even where methodSummary counts the same span as
      // agent because of its mode or channel.
      case FlowNodeKind::Case::inference:
        step.label = TTA::stringValue(a, TTA::modelKeys).value_or(span.name);
        step.kind = InsightsMethodKind::chat;
        break;
      case FlowNodeKind::Case::tool:
        step.label = TTA::stringValue(a, TTA::toolNameKeys).value_or(TTA::fallbackToolName(span));
        step.kind = InsightsMethodKind::tool;
        break;
      case FlowNodeKind::Case::stage:
        step.label = span.name;
        step.kind = InsightsMethodKind::span;
        break;
      case FlowNodeKind::Case::embedding:
        step.label = span.name;
        step.kind = InsightsMethodKind::embed;
        break;
      case FlowNodeKind::Case::safetyCheck:
        step.label = span.name;
        step.kind = InsightsMethodKind::safe;
        break;
      case FlowNodeKind::Case::generic:
        step.label = span.name;
        step.kind = InsightsMethodKind::span;
        break;
    }
    // Seconds from the start of the trace, turned into milliseconds. A span that begins 0.2 s
    // before it would give -200 and is shown at 0.
    const double offset = (span.startTime - traceStart) * 1000.0;
    step.relativeTimeMs = (offset >= 0) ? offset : 0;  // NaN fails the test too
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace skorvel
