/*
 * Declares plain value records for the flywheel bodies, with a decoder for each body and
 * encodeBody overloads that go the other way. A decoder takes the complete body text and returns
 * either a filled record or a FlywheelDecodingError. The records own their strings, so the body
 * may be released once the decoder returns. Status words, blank ids and embedded JSON stay as they
 * were sent; the mapping functions interpret them afterwards.
 */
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

// Test it before taking the value: dereferencing a std::expected that holds an error is undefined
// behaviour.
template <class T>
using Decoded = std::expected<T, FlywheelDecodingError>;

struct EvalSetWireDTO {
  std::string id, name, description;
  // The zero is a starting value only. A missing count fails the decode, so a 0 in a decoded
  // record was sent as 0.
  std::int64_t caseCount = 0;
  Date updatedAt = 0;
  friend bool operator==(const EvalSetWireDTO&, const EvalSetWireDTO&) = default;
};

// Ids that do not apply come as blank text, not as absent members. The metadataJson field holds
// JSON inside a string and is not parsed until the mapping step.
struct EvalCaseProvenanceWireDTO {
  std::string id, evalCaseId, sourceKind, traceSummaryId, traceId, clusterId, alertId, reviewId, metadataJson;
  Date createdAt = 0;
  friend bool operator==(const EvalCaseProvenanceWireDTO&, const EvalCaseProvenanceWireDTO&) = default;
};

struct EvalSetProvenanceWireDTO {
  // Taken from the body as sent; they are not counted from `cases` and need not agree with its
  // size.
  std::int64_t totalCases = 0, fromTraceSummaries = 0, fromAlerts = 0, fromIntelligenceClusters = 0,
               fromTraceReviews = 0;
  std::vector<EvalCaseProvenanceWireDTO> cases;
  friend bool operator==(const EvalSetProvenanceWireDTO&, const EvalSetProvenanceWireDTO&) = default;
};

struct WorkspaceEvalPromotionEnvelope {
  EvalSetWireDTO evalSet;
  std::string caseID;
  // True when the promotion joined an existing eval case, false when it made a new entry;
  // mapPromotionResponse words its message by it.
  bool merged = false;
  friend bool operator==(const WorkspaceEvalPromotionEnvelope&, const WorkspaceEvalPromotionEnvelope&) = default;
};

struct ReplayRunWireDTO {
  std::string id, evalSetId, candidateEvaluatorVersionId, baselineReplayRunId, underlyingEvaluatorRunId, status,
      dedupeKey;
  std::int64_t requestedCaseCount = 0, failedCaseCount = 0, improvedCaseCount = 0, regressedCaseCount = 0,
               equivalentCaseCount = 0, incomparableCaseCount = 0;
  // Empty when the body gives no date. The createdAt field is required, which is what lets the
  // mapping use it in place of a missing start.
  std::optional<Date> startedAt, completedAt;
  Date createdAt = 0;
  friend bool operator==(const ReplayRunWireDTO&, const ReplayRunWireDTO&) = default;
};

struct ReplayCaseResultWireDTO {
  std::string id, evalCaseId, traceSummaryId, traceId, rawOutputText, errorMessage;
  // Empty means that no score was given, which must not be read as a score of 0.
  std::optional<double> overallScore;
  friend bool operator==(const ReplayCaseResultWireDTO&, const ReplayCaseResultWireDTO&) = default;
};

struct ReplayCaseComparisonWireDTO {
  std::string id, evalCaseId, baselineStatus, candidateStatus, outcome, summary;
  // The delta is read by itself and not worked out from the two scores, so it can be present
  // without them or absent beside them.
  std::optional<double> baselineScore, candidateScore, scoreDelta;
  friend bool operator==(const ReplayCaseComparisonWireDTO&, const ReplayCaseComparisonWireDTO&) = default;
};

struct ReplayRunDetailEnvelope {
  ReplayRunWireDTO replayRun;
  // The two lists are joined by evalCaseId, not by position, so they may differ in length and
  // order.
  std::vector<ReplayCaseResultWireDTO> results;
  std::vector<ReplayCaseComparisonWireDTO> comparisons;
  friend bool operator==(const ReplayRunDetailEnvelope&, const ReplayRunDetailEnvelope&) = default;
};

struct ComparisonSummaryWireDTO {
  std::string candidateId, candidateLabel, baselineId, baselineLabel, overallVerdict;
  // The last of these is a count, while the member of the same name in ReleaseQualityWireDTO is a
  // list.
  std::int64_t totalCases = 0, improved = 0, regressed = 0, equivalent = 0, errored = 0, blockingRegressions = 0;
  friend bool operator==(const ComparisonSummaryWireDTO&, const ComparisonSummaryWireDTO&) = default;
};

struct RegressionDetailWireDTO {
  std::string id, dimension, severity, baselineValue, candidateValue, description;
  bool isBlocking = false;
  friend bool operator==(const RegressionDetailWireDTO&, const RegressionDetailWireDTO&) = default;
};

struct RemediationWireDTO {
  std::string id, title, status, externalReference, ownerUserId, metadataJson;
  Date createdAt = 0, updatedAt = 0;
  // Keeps a list that was not sent apart from one that was sent empty.
  std::optional<std::vector<std::string>> linkedComparisonIds;
  friend bool operator==(const RemediationWireDTO&, const RemediationWireDTO&) = default;
};

struct ReleaseQualityWireDTO {
  std::string candidateId, candidateLabel, baselineId, baselineLabel, recommendation;
  std::int64_t evalSetCount = 0, totalCases = 0;
  // Carries its own candidate and baseline ids beside those of the outer record; the decoder does
  // not compare them.
  ComparisonSummaryWireDTO comparison;
  std::vector<RegressionDetailWireDTO> blockingRegressions;
  std::vector<RemediationWireDTO> unresolvedRemediations;
  Date generatedAt = 0;
  friend bool operator==(const ReleaseQualityWireDTO&, const ReleaseQualityWireDTO&) = default;
};

Decoded<std::vector<EvalSetWireDTO>> decodeEvalSets(std::string_view body);
Decoded<EvalSetProvenanceWireDTO> decodeProvenance(std::string_view body);
Decoded<WorkspaceEvalPromotionEnvelope> decodePromotion(std::string_view body);
Decoded<std::vector<ReplayRunWireDTO>> decodeReplayRuns(std::string_view body);
Decoded<ReplayRunDetailEnvelope> decodeReplayRunDetail(std::string_view body);
Decoded<ComparisonSummaryWireDTO> decodeComparison(std::string_view body);
Decoded<std::vector<RemediationWireDTO>> decodeRemediations(std::string_view body);
Decoded<ReleaseQualityWireDTO> decodeReleaseQuality(std::string_view body);

// The bodies the decoders above read, written from the same member tables (members the client
// drops are written empty): fixtures for tests and previews.
std::string encodeBody(const std::vector<EvalSetWireDTO>& sets);
// The argument type alone picks the overload, and with it the outer key and the table.
std::string encodeBody(const EvalSetProvenanceWireDTO& provenance);
std::string encodeBody(const WorkspaceEvalPromotionEnvelope& promotion);
std::string encodeBody(const std::vector<ReplayRunWireDTO>& runs);
std::string encodeBody(const ReplayRunDetailEnvelope& detail);
std::string encodeBody(const ComparisonSummaryWireDTO& comparison);
std::string encodeBody(const std::vector<RemediationWireDTO>& remediations);
std::string encodeBody(const ReleaseQualityWireDTO& releaseQuality);

}  // namespace skorvel::flywheelwire
