#pragma once

// Static analyses of one trace: method summary, explicit/inferred/merged tool calls, inference
// content and narrative steps. Every analysis depends on the trace alone and may run on any thread.
// The method summary and the inferred tool calls are kept in process-wide caches keyed by the
// trace's state; one leaf lock guards the caches, never the analyses.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Insights/InsightsInferenceContentSummary.h"
#include "Skorvel/Insights/InsightsMethodKind.h"
#include "Skorvel/Insights/InsightsNarrativeStep.h"
#include "Skorvel/Insights/InsightsRowSnapshot.h"
#include "Skorvel/Insights/InsightsToolCallRecord.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class InsightsTraceAnalysis {
 public:
  InsightsTraceAnalysis() = delete;

  static InsightsMethodSummary methodSummary(const zolva::tracekit::Trace& trace);

  static std::vector<InsightsToolCallRecord> explicitToolCalls(const zolva::tracekit::Trace& trace);
  static std::vector<InsightsToolCallRecord> inferredToolCalls(const zolva::tracekit::Trace& trace);
  static std::vector<InsightsToolCallRecord> mergedToolCalls(const zolva::tracekit::Trace& trace,
                                                             bool includeInferred);

  static InsightsInferenceContentSummary inferenceContentSummary(const zolva::tracekit::Trace& trace);

  static std::vector<InsightsNarrativeStep> narrativeSteps(const zolva::tracekit::Trace& trace, std::size_t limit);

  // Any map holding more entries than this empties all of them at the next method-summary store.
  static constexpr std::size_t cacheTrimThreshold = 4096;
  // Texts longer than this are parsed for tool invocations in their first part only.
  static constexpr std::size_t maxParsedTextBytes = 1 << 20;

  // The cache key (id|span count|start ms|end ms|first span id|last span id); nothing for a trace
  // whose times have no 64-bit millisecond form (such a trace is analysed without the cache).
  static std::optional<std::string> traceAnalysisCacheKey(const zolva::tracekit::Trace& trace);

  // Entry counts of the four maps, for tests and diagnostics.
  struct CacheCounts {
    std::size_t methodSummaries = 0;
    std::size_t anomalyBadges = 0;
    std::size_t rowSnapshots = 0;
    std::size_t inferredToolCalls = 0;
  };
  static CacheCounts cacheCounts();
  static void clearCachesForTesting();

  // Parsing helpers, exposed for tests.
  static std::vector<std::string> extractServiceToolInvocationBodies(std::string_view text);
  static std::optional<std::string> extractOptionalField(std::string_view name, std::string_view text);
  static std::optional<std::string> extractQuotedField(std::string_view name, std::string_view text);
  static std::vector<InsightsToolCallRecord> parseToolInvocations(std::string_view text, InsightsToolCallSource source,
                                                                  double observedAt);
  static std::optional<InsightsToolCallRecord> parseStructuredToolInvocation(
      const zolva::tracekit::TelemetrySpan::Event& event);
  static std::optional<std::string> sanitizePreview(const std::optional<std::string>& text, std::size_t maxLength);
  static std::vector<InsightsToolCallRecord> dedupeInferredCalls(std::vector<InsightsToolCallRecord> records);
  static bool indicatesAgentInference(const std::optional<std::string>& mode,
                                      const std::optional<std::string>& channel);
  // The body of a JSON string (between its quotes) decoded; nothing when it is not valid JSON.
  static std::optional<std::string> decodeJsonStringBody(std::string_view body);

 private:
  static InsightsMethodSummary methodSummaryUncached(const zolva::tracekit::Trace& trace);
  static std::vector<InsightsToolCallRecord> inferredToolCallsUncached(const zolva::tracekit::Trace& trace);
};

}  // namespace skorvel
