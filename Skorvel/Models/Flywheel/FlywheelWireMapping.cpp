/*
 * Translates decoded wire records into the flywheel model and writes the body of a promotion
 * request. The mappers report no errors: blank text becomes an absent value, an unknown word
 * becomes a fixed default, and some missing values get a substitute. They build on each other,
 * with the run detail starting from the run summary and the release summary using the comparison
 * and remediation mappers. They share no state, so they can be called in any order.
 */
#include "Skorvel/Models/Flywheel/FlywheelWireMapping.h"

#include <cstdio>
#include <unordered_map>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Foundation/Unicode.h"

namespace skorvel::flywheelwire {

namespace pf = platform::foundation;

namespace {

// A word that E does not know gives the fallback, so a new word from the server does not stop the
// mapping. An unknown run status thus reads as failed, an unknown verdict as incomplete and an
// unknown recommendation as holdForReview.
template <class E>
E vocabulary(std::string_view text, E fallback) {
  return fromRawValue<E>(text).value_or(fallback);
}

// The first of `keys` whose value in the metadata object is a string.
std::optional<std::string> metadataString(std::string_view metadataJson, std::initializer_list<std::string_view> keys) {
  // This local string holds the text being parsed and outlives the document; the match is copied
  // out before either goes away.
  auto trimmed = nilIfEmpty(metadataJson);
  if (!trimmed) return std::nullopt;
  auto document = pf::JsonDocument::parse(*trimmed);
  // Text that is not JSON, or JSON such as an array, counts as having no metadata and is not an
  // error.
  if (!document || !document->root().is_object()) return std::nullopt;
  // The order of the keys is their priority, whatever their order in the JSON: for the keys
  // reason, note, summary, {"note": "a", "reason": "b"} gives "b".
  for (auto key : keys)
    if (auto text = pf::jsonString(document->root(), key)) return std::string(*text);
  return std::nullopt;
}

// Fixed to two decimals, so 0.9 becomes "0.90"; a missing score gives "n/a" and not a zero.
std::string scoreText(const std::optional<double>& score) {
  if (!score) return "n/a";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", *score);
  return text;
}

}  // namespace

// Trims before testing, so "  " gives nothing and " t1 " gives "t1". The result is a copy and
// stays valid after the input is gone.
std::optional<std::string> nilIfEmpty(std::string_view text) {
  auto trimmed = pf::trimWhitespace(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<std::string> decodeMetadataText(std::string_view metadataJson) {
  return metadataString(metadataJson, {"reason", "note", "summary"});
}

std::optional<std::string> decodeMetadataURL(std::string_view metadataJson) {
  return metadataString(metadataJson, {"url", "issue_url"});
}

// The list body carries no provenance, so the entry starts with the empty one. The values are
// positional and must follow the field order of FlywheelEvalSetEntry.
FlywheelEvalSetEntry mapEvalSetEntry(const EvalSetWireDTO& wire) {
  return FlywheelEvalSetEntry{wire.id, wire.name, wire.description, wire.caseCount, EvalSetProvenance::empty(),
                              wire.updatedAt, std::nullopt, std::nullopt};
}

EvalSetProvenance mapEvalSetProvenance(const EvalSetProvenanceWireDTO& wire) {
  EvalSetProvenance provenance{wire.totalCases, wire.fromTraceSummaries, wire.fromAlerts,
                               wire.fromIntelligenceClusters, wire.fromTraceReviews, {}};
  provenance.cases.reserve(wire.cases.size());
  for (const auto& c : wire.cases) {
    auto trace = nilIfEmpty(c.traceSummaryId);
    // The summary id wins and the trace id is used only when that one is blank: " " and "t9" give
    // "t9".
    if (!trace) trace = nilIfEmpty(c.traceId);
    auto issue = nilIfEmpty(c.alertId);
    // An alert id takes precedence, so when both are filled the review id is not carried over.
    if (!issue) issue = nilIfEmpty(c.reviewId);
    provenance.cases.push_back(EvalCaseProvenance{
        c.id, c.evalCaseId, vocabulary(c.sourceKind, EvalCaseProvenanceKind::traceSummary), std::move(trace),
        std::move(issue), nilIfEmpty(c.clusterId), c.createdAt, std::nullopt, decodeMetadataText(c.metadataJson)});
  }
  return provenance;
}

PromotionResponse mapPromotionResponse(const WorkspaceEvalPromotionEnvelope& wire) {
  return PromotionResponse{wire.evalSet.id, wire.caseID, wire.merged, wire.evalSet.name,
                           wire.merged ? "Merged into existing eval case." : "Promoted into eval set."};
}

std::string promotionBody(const PromotionRequest& request) {
  pf::JsonWriter json(pf::JsonWriter::Options{.escapeSlash = false});
  json.beginObject();
  // Leaves the key out altogether when there is no value, instead of writing a null.
  auto optional = [&](std::string_view key, const std::optional<std::string>& value) {
    if (!value) return;
    json.member(key, *value);
  };
  optional("eval_set_id", request.evalSetID);
  optional("new_eval_set_name", request.newEvalSetName);
  json.member("source_kind", rawValue(request.sourceKind));
  optional("trace_summary_id", request.traceSummaryID);
  optional("cluster_id", request.clusterID);
  optional("alert_id", request.alertID);
  optional("review_id", request.reviewID);
  std::optional<std::string> reason;
  // The reason is the first non-blank of note and label, and failing both the source kind, so
  // promotion_reason is always written. A note of "  " with the label "Slow" gives "Slow".
  if (request.note) reason = nilIfEmpty(*request.note);
  if (!reason) reason = nilIfEmpty(request.label);
  json.member("promotion_reason", reason ? *reason : std::string(rawValue(request.sourceKind)));
  json.endObject();
  return json.take();
}

ReplayRun mapReplayRunSummary(const ReplayRunWireDTO& wire) {
  auto baseline = nilIfEmpty(wire.baselineReplayRunId);
  ReplayRun run;
  run.id = wire.id;
  run.evalSetID = wire.evalSetId;
  run.evalSetName = wire.evalSetId;  // the wire carries no name
  run.candidateID = wire.candidateEvaluatorVersionId;
  run.candidateLabel = wire.candidateEvaluatorVersionId;
  // A blank baseline gets a fixed id here and a readable label below; a real one serves as both id
  // and label.
  run.baselineID = baseline.value_or("production_baseline");
  run.baselineLabel = baseline.value_or("Production baseline");
  run.status = vocabulary(wire.status, ReplayRunStatus::failed);
  // A run without a start date shows its creation date, so startedAt is always filled, while
  // completedAt may stay empty.
  run.startedAt = wire.startedAt.value_or(wire.createdAt);
  run.completedAt = wire.completedAt;
  // Positional, so the order must match ReplayRunAggregate. The requested count comes first, and
  // the regressed count is used twice: 3 regressed cases also give 3 in the last place.
  run.aggregate = ReplayRunAggregate{wire.requestedCaseCount, wire.improvedCaseCount,   wire.regressedCaseCount,
                                     wire.equivalentCaseCount, wire.failedCaseCount,    wire.incomparableCaseCount,
                                     std::nullopt,             std::nullopt,
                                     wire.regressedCaseCount};  // every regression counts as blocking
  run.configSnapshot = nilIfEmpty(wire.dedupeKey);
  run.triggeredBy = nilIfEmpty(wire.underlyingEvaluatorRunId);
  return run;
}

ReplayRun mapReplayRunDetail(const ReplayRunDetailEnvelope& wire) {
  // The first comparison of each eval case, in wire order.
  std::unordered_map<std::string_view, const ReplayCaseComparisonWireDTO*> firstComparison;
  firstComparison.reserve(wire.comparisons.size());
  // With try_emplace a repeated case id leaves the earlier entry in place, where an assignment
  // would keep the last one. Keys and pointers borrow from `wire`, which stays unchanged while the
  // map is in use.
  for (const auto& comparison : wire.comparisons) firstComparison.try_emplace(comparison.evalCaseId, &comparison);
  ReplayRun run = mapReplayRunSummary(wire.replayRun);
  run.caseResults.reserve(wire.results.size());
  for (const auto& result : wire.results) {
    // The results decide what is listed: one without a comparison is mapped with a null pointer,
    // and a comparison without a result does not appear.
    auto found = firstComparison.find(result.evalCaseId);
    run.caseResults.push_back(mapReplayCaseResult(result, found == firstComparison.end() ? nullptr : found->second));
  }
  return run;
}

// Takes a null comparison to mean that the case was not compared; the outcome and score then come
// from the result alone.
ReplayRunCaseResult mapReplayCaseResult(const ReplayCaseResultWireDTO& result,
                                        const ReplayCaseComparisonWireDTO* comparison) {
  ReplayRunCaseResult out;
  out.id = result.id;
  out.evalItemID = result.evalCaseId;
  // The label is the first non-blank of trace id and trace summary id, and otherwise the eval case
  // id.
  auto label = nilIfEmpty(result.traceId);
  if (!label) label = nilIfEmpty(result.traceSummaryId);
  out.label = label.value_or(result.evalCaseId);
  if (comparison) {
    // Matches the exact words, so any other outcome counts as skipped.
    out.outcome = comparison->outcome == "improved"     ? CaseOutcome::improved
                  : comparison->outcome == "regressed"  ? CaseOutcome::regressed
                  : comparison->outcome == "equivalent" ? CaseOutcome::equivalent
                                                        : CaseOutcome::skipped;
    out.baselineScore = comparison->baselineScore;
    // The comparison's score goes first, and the result's overall score fills in when it is
    // missing. The delta gets no such fallback.
    out.candidateScore = comparison->candidateScore ? comparison->candidateScore : result.overallScore;
    out.scoreDelta = comparison->scoreDelta;
    out.regressionDetails = regressionDetails(*comparison);
  } else {
    out.outcome = result.errorMessage.empty() ? CaseOutcome::skipped : CaseOutcome::error;
    out.candidateScore = result.overallScore;
  }
  out.candidateResponse = nilIfEmpty(result.rawOutputText);
  out.errorMessage = nilIfEmpty(result.errorMessage);
  return out;
}

// Gives one detail for a regressed comparison and an empty list for any other outcome, so callers
// need not test the outcome first.
std::vector<RegressionDetail> regressionDetails(const ReplayCaseComparisonWireDTO& comparison) {
  if (comparison.outcome != "regressed") return {};
  RegressionDetail detail;
  detail.id = comparison.id;
  detail.severity = RegressionSeverity::blocking;
  detail.description = comparison.summary;
  detail.isBlocking = true;
  // Scores are shown only when both sides completed. With a baseline of "completed" and a
  // candidate of "failed", the detail has the dimension "status" and shows those two words.
  if (comparison.baselineStatus == "completed" && comparison.candidateStatus == "completed") {
    detail.dimension = "score";
    detail.baselineValue = scoreText(comparison.baselineScore);
    detail.candidateValue = scoreText(comparison.candidateScore);
  } else {
    detail.dimension = "status";
    detail.baselineValue = comparison.baselineStatus;
    detail.candidateValue = comparison.candidateStatus;
  }
  return {std::move(detail)};
}

// Positional as well: several neighbouring fields share a type, so swapping two of them would
// still compile.
ComparisonSummary mapComparisonSummary(const ComparisonSummaryWireDTO& wire) {
  return ComparisonSummary{wire.candidateId, wire.candidateLabel, wire.baselineId,   wire.baselineLabel,
                           wire.totalCases,  wire.improved,       wire.regressed,    wire.equivalent,
                           wire.errored,     wire.blockingRegressions,
                           vocabulary(wire.overallVerdict, ComparisonVerdict::incomplete)};
}

RemediationLink mapRemediation(const RemediationWireDTO& wire) {
  return RemediationLink{wire.id,
                         nilIfEmpty(wire.externalReference).value_or(wire.id),
                         wire.title,
                         decodeMetadataURL(wire.metadataJson),
                         vocabulary(wire.status, RemediationStatus::open),
                         nilIfEmpty(wire.ownerUserId),
                         wire.linkedComparisonIds.value_or(std::vector<std::string>{}),
                         wire.createdAt,
                         wire.updatedAt};
}

ReleaseQualitySummary mapReleaseQualitySummary(const ReleaseQualityWireDTO& wire) {
  ReleaseQualitySummary summary;
  summary.candidateID = wire.candidateId;
  summary.candidateLabel = wire.candidateLabel;
  summary.baselineID = wire.baselineId;
  summary.baselineLabel = wire.baselineLabel;
  summary.evalSetCount = wire.evalSetCount;
  summary.totalCases = wire.totalCases;
  summary.comparison = mapComparisonSummary(wire.comparison);
  // An unknown severity reads as blocking, but isBlocking is taken from the wire by itself, so the
  // two can differ.
  for (const auto& r : wire.blockingRegressions)
    summary.blockingRegressions.push_back(RegressionDetail{r.id, r.dimension,
                                                           vocabulary(r.severity, RegressionSeverity::blocking),
                                                           r.baselineValue, r.candidateValue, r.description,
                                                           r.isBlocking});
  // Goes through mapRemediation, so the same defaults hold here as for the separate remediation
  // list.
  for (const auto& r : wire.unresolvedRemediations) summary.unresolvedRemediations.push_back(mapRemediation(r));
  summary.recommendation = vocabulary(wire.recommendation, ReleaseRecommendation::holdForReview);
  summary.generatedAt = wire.generatedAt;
  return summary;
}

}  // namespace skorvel::flywheelwire
