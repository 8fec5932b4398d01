#pragma once
// The control plane's flywheel bodies as the client reads them: each envelope decoded strictly
// (FlywheelWireReader.h) into its wire records. Keys the client never reads are still checked for
// presence and type, and then dropped. Private to the HTTP client; nothing above it sees a wire form.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/Flywheel/FlywheelAPIError.h"

namespace skorvel::flywheelwire {

using platform::foundation::Date;

template <class T>
using Decoded = std::expected<T, FlywheelDecodingError>;

struct EvalSetWireDTO {
  std::string id, name, description;
  std::int64_t caseCount = 0;
  Date updatedAt = 0;
};

struct EvalCaseProvenanceWireDTO {
  std::string id, evalCaseId, sourceKind, traceSummaryId, traceId, clusterId, alertId, reviewId, metadataJson;
  Date createdAt = 0;
};

struct EvalSetProvenanceWireDTO {
  std::int64_t totalCases = 0, fromTraceSummaries = 0, fromAlerts = 0, fromIntelligenceClusters = 0,
               fromTraceReviews = 0;
  std::vector<EvalCaseProvenanceWireDTO> cases;
};

struct WorkspaceEvalPromotionEnvelope {
  EvalSetWireDTO evalSet;
  std::string caseID;
  bool merged = false;
};

struct ReplayRunWireDTO {
  std::string id, evalSetId, candidateEvaluatorVersionId, baselineReplayRunId, underlyingEvaluatorRunId, status,
      dedupeKey;
  std::int64_t requestedCaseCount = 0, failedCaseCount = 0, improvedCaseCount = 0, regressedCaseCount = 0,
               equivalentCaseCount = 0, incomparableCaseCount = 0;
  std::optional<Date> startedAt, completedAt;
  Date createdAt = 0;
};

struct ReplayCaseResultWireDTO {
  std::string id, evalCaseId, traceSummaryId, traceId, rawOutputText, errorMessage;
  std::optional<double> overallScore;
};

struct ReplayCaseComparisonWireDTO {
  std::string id, evalCaseId, baselineStatus, candidateStatus, outcome, summary;
  std::optional<double> baselineScore, candidateScore, scoreDelta;
};

struct ReplayRunDetailEnvelope {
  ReplayRunWireDTO replayRun;
  std::vector<ReplayCaseResultWireDTO> results;
  std::vector<ReplayCaseComparisonWireDTO> comparisons;
};

struct ComparisonSummaryWireDTO {
  std::string candidateId, candidateLabel, baselineId, baselineLabel, overallVerdict;
  std::int64_t totalCases = 0, improved = 0, regressed = 0, equivalent = 0, errored = 0, blockingRegressions = 0;
};

struct RegressionDetailWireDTO {
  std::string id, dimension, severity, baselineValue, candidateValue, description;
  bool isBlocking = false;
};

struct RemediationWireDTO {
  std::string id, title, status, externalReference, ownerUserId, metadataJson;
  Date createdAt = 0, updatedAt = 0;
  std::optional<std::vector<std::string>> linkedComparisonIds;
};

struct ReleaseQualityWireDTO {
  std::string candidateId, candidateLabel, baselineId, baselineLabel, recommendation;
  std::int64_t evalSetCount = 0, totalCases = 0;
  ComparisonSummaryWireDTO comparison;
  std::vector<RegressionDetailWireDTO> blockingRegressions;
  std::vector<RemediationWireDTO> unresolvedRemediations;
  Date generatedAt = 0;
};

Decoded<std::vector<EvalSetWireDTO>> decodeEvalSets(std::string_view body);
Decoded<EvalSetProvenanceWireDTO> decodeProvenance(std::string_view body);
Decoded<WorkspaceEvalPromotionEnvelope> decodePromotion(std::string_view body);
Decoded<std::vector<ReplayRunWireDTO>> decodeReplayRuns(std::string_view body);
Decoded<ReplayRunDetailEnvelope> decodeReplayRunDetail(std::string_view body);
Decoded<ComparisonSummaryWireDTO> decodeComparison(std::string_view body);
Decoded<std::vector<RemediationWireDTO>> decodeRemediations(std::string_view body);
Decoded<ReleaseQualityWireDTO> decodeReleaseQuality(std::string_view body);

}  // namespace skorvel::flywheelwire
