#pragma once

// Turns one trace into a short account of what happened: summary, workflow phases, tool-call
// bursts and one "why" sentence per span. The on-device model provider reports itself unavailable
// here, so every enrichment comes from the rule engine as a fallback carrying the model's reason.

#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Skorvel/Insights/InsightsToolCallRecord.h"
#include "Skorvel/Insights/TraceEnrichment.h"

namespace skorvel {

using TraceEnrichmentOutcome = std::expected<TraceEnrichmentSnapshot, TraceEnrichmentError>;

class TraceEnrichmentProviding {
public:
  virtual ~TraceEnrichmentProviding() = default;
  virtual TraceEnrichmentProviderKind providerKind() const = 0;
  virtual platform::concurrency::Task<TraceEnrichmentOutcome> enrich(TraceEnrichmentRequest request) = 0;
};

class RuleBasedTraceEnrichmentService final : public TraceEnrichmentProviding {
public:
  /// The largest gap between two neighbouring calls of one tool inside one burst.
  static constexpr double defaultBurstWindowMs = 2000;

  TraceEnrichmentProviderKind providerKind() const override { return TraceEnrichmentProviderKind::rules; }
  double burstWindowMs() const { return defaultBurstWindowMs; }

  /// Runs the rules on the shared worker pool; never fails.
  platform::concurrency::Task<TraceEnrichmentOutcome> enrich(TraceEnrichmentRequest request) override;
  /// The same work, synchronously, stamped with `generatedAt`.
  static TraceEnrichmentSnapshot enrichNow(const TraceEnrichmentRequest& request, double generatedAt);

  static std::vector<TraceToolBurstGroup> groupToolBursts(const std::vector<InsightsToolCallRecord>& calls,
                                                          double burstWindowMs);
  static TraceEnrichmentSummary buildSummary(const zolva::tracekit::Trace& trace,
                                             const std::vector<InsightsToolCallRecord>& toolCalls,
                                             const std::vector<TraceToolBurstGroup>& groupedToolBursts,
                                             bool includePayloads);
  static std::vector<TraceEnrichmentPhaseSegment> buildPhaseSegments(const zolva::tracekit::Trace& trace);
  static std::map<std::string, std::string> buildWhyLinesByNodeID(
      const zolva::tracekit::Trace& trace, const std::vector<TraceToolBurstGroup>& groupedToolBursts);
  /// White-space runs collapsed to one blank, trimmed, cut to 140 characters plus "…".
  static std::optional<std::string> firstMeaningfulLine(std::string_view text);
};

/// Stand-in for the operating system's on-device language model: never yields a snapshot.
class FoundationModelsTraceEnrichmentService final : public TraceEnrichmentProviding {
public:
  /// `macOSMajorVersion`: the host's macOS major version, none on other systems.
  explicit FoundationModelsTraceEnrichmentService(std::optional<int> macOSMajorVersion = std::nullopt)
      : macOSMajorVersion_(macOSMajorVersion) {}

  static constexpr std::string_view notEnabledReason = "Foundation Models adapter is not enabled in this build yet.";
  static constexpr std::string_view requiresNewerSystemReason = "Foundation Models requires macOS 15 or later.";

  TraceEnrichmentProviderKind providerKind() const override { return TraceEnrichmentProviderKind::foundationModels; }
  platform::concurrency::Task<TraceEnrichmentOutcome> enrich(TraceEnrichmentRequest request) override;
  TraceEnrichmentError error() const;

private:
  std::optional<int> macOSMajorVersion_;
};

class TraceEnrichmentCoordinator {
public:
  /// The application's pair: the on-device model first, the rules as fallback.
  TraceEnrichmentCoordinator();
  TraceEnrichmentCoordinator(std::shared_ptr<TraceEnrichmentProviding> primaryProvider,
                             std::shared_ptr<TraceEnrichmentProviding> fallbackProvider);

  /// Asks the primary, then (on its error) the fallback; never fails.
  platform::concurrency::Task<TraceEnrichmentResolution> enrich(TraceEnrichmentRequest request);

  const TraceEnrichmentProviding& primaryProvider() const { return *primary_; }
  const TraceEnrichmentProviding& fallbackProvider() const { return *fallback_; }

private:
  std::shared_ptr<TraceEnrichmentProviding> primary_;
  std::shared_ptr<TraceEnrichmentProviding> fallback_;
};

}  // namespace skorvel
