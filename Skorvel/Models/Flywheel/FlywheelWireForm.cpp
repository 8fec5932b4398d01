#include "Skorvel/Models/Flywheel/FlywheelWireForm.h"

#include "Platform/Foundation/HugePages.h"
#include "Platform/Foundation/ReusedJsonParser.h"
#include "Skorvel/Models/Flywheel/FlywheelWireReader.h"

namespace skorvel::flywheelwire {

namespace {

using Problem = FlywheelDecodingError::Problem;

// Parses the body and hands its root object to `read`; the first failure wins.
template <class T, class Read>
Decoded<T> decodeBody(std::string_view body, Read&& read) {
  return platform::foundation::withParsedJson(body, [&](std::optional<simdjson::dom::element> document) -> Decoded<T> {
    if (!document) return std::unexpected(FlywheelDecodingError{Problem::notAnObject, {}});
    WireReader reader;
    WireObject root(reader, *document, {});
    T value{};
    if (!reader.failed()) read(root, value);
    if (reader.failed()) return std::unexpected(*reader.error());
    return value;
  });
}

EvalSetWireDTO readEvalSet(WireObject& o) {
  EvalSetWireDTO dto;
  dto.id = o.string("id");
  o.requireString("workspace_id");
  dto.name = o.string("name");
  o.requireString("slug");
  dto.description = o.string("description");
  o.requireString("status");
  dto.caseCount = o.count("case_count");
  (void)o.date("created_at");
  dto.updatedAt = o.date("updated_at");
  return dto;
}

EvalCaseProvenanceWireDTO readCaseProvenance(WireObject& o) {
  EvalCaseProvenanceWireDTO dto;
  dto.id = o.string("id");
  dto.evalCaseId = o.string("eval_case_id");
  o.requireString("workspace_id");
  dto.sourceKind = o.string("source_kind");
  o.requireString("source_id");
  dto.traceSummaryId = o.string("trace_summary_id");
  dto.traceId = o.string("trace_id");
  dto.clusterId = o.string("cluster_id");
  dto.alertId = o.string("alert_id");
  dto.reviewId = o.string("review_id");
  dto.metadataJson = o.string("metadata_json");
  dto.createdAt = o.date("created_at");
  return dto;
}

ReplayRunWireDTO readRun(WireObject& o) {
  ReplayRunWireDTO dto;
  dto.id = o.string("id");
  o.requireString("workspace_id");
  dto.evalSetId = o.string("eval_set_id");
  o.requireString("candidate_evaluator_id");
  dto.candidateEvaluatorVersionId = o.string("candidate_evaluator_version_id");
  dto.baselineReplayRunId = o.string("baseline_replay_run_id");
  dto.underlyingEvaluatorRunId = o.string("underlying_evaluator_run_id");
  dto.status = o.string("status");
  dto.dedupeKey = o.string("dedupe_key");
  dto.requestedCaseCount = o.count("requested_case_count");
  (void)o.count("completed_case_count");
  (void)o.count("succeeded_case_count");
  dto.failedCaseCount = o.count("failed_case_count");
  dto.improvedCaseCount = o.count("improved_case_count");
  dto.regressedCaseCount = o.count("regressed_case_count");
  dto.equivalentCaseCount = o.count("equivalent_case_count");
  dto.incomparableCaseCount = o.count("incomparable_case_count");
  o.requireString("last_error");
  dto.startedAt = o.optionalDate("started_at");
  dto.completedAt = o.optionalDate("completed_at");
  dto.createdAt = o.date("created_at");
  (void)o.date("updated_at");
  return dto;
}

ReplayCaseResultWireDTO readCaseResult(WireObject& o) {
  ReplayCaseResultWireDTO dto;
  dto.id = o.string("id");
  o.requireString("replay_run_id");
  dto.evalCaseId = o.string("eval_case_id");
  dto.traceSummaryId = o.string("trace_summary_id");
  dto.traceId = o.string("trace_id");
  for (auto key : {"candidate_evaluator_run_id", "candidate_evaluator_job_id", "candidate_evaluator_result_id", "status"})
    o.requireString(key);
  dto.overallScore = o.optionalNumber("overall_score");
  o.requireString("labels_json");
  o.requireString("explanation");
  dto.rawOutputText = o.string("raw_output_text");
  o.requireString("error_kind");
  dto.errorMessage = o.string("error_message");
  (void)o.optionalDate("completed_at");
  (void)o.date("created_at");
  (void)o.date("updated_at");
  return dto;
}

ReplayCaseComparisonWireDTO readComparison(WireObject& o) {
  ReplayCaseComparisonWireDTO dto;
  dto.id = o.string("id");
  o.requireString("replay_run_id");
  dto.evalCaseId = o.string("eval_case_id");
  for (auto key : {"baseline_source_kind", "baseline_replay_run_id", "baseline_replay_case_result_id",
                   "baseline_evaluator_result_id", "candidate_evaluator_result_id"})
    o.requireString(key);
  dto.baselineStatus = o.string("baseline_status");
  dto.candidateStatus = o.string("candidate_status");
  dto.baselineScore = o.optionalNumber("baseline_score");
  dto.candidateScore = o.optionalNumber("candidate_score");
  dto.scoreDelta = o.optionalNumber("score_delta");
  dto.outcome = o.string("outcome");
  dto.summary = o.string("summary");
  o.requireString("details_json");
  (void)o.date("created_at");
  return dto;
}

ComparisonSummaryWireDTO readComparisonSummary(WireObject& o) {
  ComparisonSummaryWireDTO dto;
  dto.candidateId = o.string("candidate_id");
  dto.candidateLabel = o.string("candidate_label");
  dto.baselineId = o.string("baseline_id");
  dto.baselineLabel = o.string("baseline_label");
  dto.totalCases = o.count("total_cases");
  dto.improved = o.count("improved");
  dto.regressed = o.count("regressed");
  dto.equivalent = o.count("equivalent");
  dto.errored = o.count("errored");
  dto.blockingRegressions = o.count("blocking_regressions");
  dto.overallVerdict = o.string("overall_verdict");
  return dto;
}

RegressionDetailWireDTO readRegression(WireObject& o) {
  RegressionDetailWireDTO dto;
  dto.id = o.string("id");
  dto.dimension = o.string("dimension");
  dto.severity = o.string("severity");
  dto.baselineValue = o.string("baseline_value");
  dto.candidateValue = o.string("candidate_value");
  dto.description = o.string("description");
  dto.isBlocking = o.flag("is_blocking");
  return dto;
}

RemediationWireDTO readRemediation(WireObject& o) {
  RemediationWireDTO dto;
  dto.id = o.string("id");
  for (auto key : {"workspace_id", "eval_case_id", "source_kind", "source_id", "kind"}) o.requireString(key);
  dto.title = o.string("title");
  o.requireString("summary");
  dto.status = o.string("status");
  dto.externalReference = o.string("external_reference");
  dto.ownerUserId = o.string("owner_user_id");
  dto.metadataJson = o.string("metadata_json");
  dto.createdAt = o.date("created_at");
  dto.updatedAt = o.date("updated_at");
  (void)o.optionalDate("started_at");
  (void)o.optionalDate("completed_at");
  dto.linkedComparisonIds = o.optionalStrings("linked_comparison_ids");
  return dto;
}

template <class T, class ReadOne>
void readList(WireObject& o, std::string_view key, std::vector<T>& out, ReadOne readOne) {
  out.reserve(o.arraySize(key));
  platform::foundation::adviseHugePages(out);
  o.objects(key, [&](WireObject& element) { out.push_back(readOne(element)); });
}

}  // namespace

Decoded<std::vector<EvalSetWireDTO>> decodeEvalSets(std::string_view body) {
  return decodeBody<std::vector<EvalSetWireDTO>>(
      body, [](WireObject& root, auto& out) { readList(root, "eval_sets", out, readEvalSet); });
}

Decoded<EvalSetProvenanceWireDTO> decodeProvenance(std::string_view body) {
  return decodeBody<EvalSetProvenanceWireDTO>(body, [](WireObject& root, EvalSetProvenanceWireDTO& out) {
    root.object("provenance", [&](WireObject& o) {
      out.totalCases = o.count("total_cases");
      out.fromTraceSummaries = o.count("from_trace_summaries");
      out.fromAlerts = o.count("from_alerts");
      out.fromIntelligenceClusters = o.count("from_intelligence_clusters");
      out.fromTraceReviews = o.count("from_trace_reviews");
      readList(o, "cases", out.cases, readCaseProvenance);
    });
  });
}

Decoded<WorkspaceEvalPromotionEnvelope> decodePromotion(std::string_view body) {
  return decodeBody<WorkspaceEvalPromotionEnvelope>(body, [](WireObject& root, WorkspaceEvalPromotionEnvelope& out) {
    root.object("eval_set", [&](WireObject& o) { out.evalSet = readEvalSet(o); });
    root.object("case", [&](WireObject& o) { out.caseID = o.string("id"); });
    root.object("provenance", [](WireObject& o) { (void)readCaseProvenance(o); });
    out.merged = root.flag("merged");
  });
}

Decoded<std::vector<ReplayRunWireDTO>> decodeReplayRuns(std::string_view body) {
  return decodeBody<std::vector<ReplayRunWireDTO>>(
      body, [](WireObject& root, auto& out) { readList(root, "replay_runs", out, readRun); });
}

Decoded<ReplayRunDetailEnvelope> decodeReplayRunDetail(std::string_view body) {
  return decodeBody<ReplayRunDetailEnvelope>(body, [](WireObject& root, ReplayRunDetailEnvelope& out) {
    root.object("replay_run", [&](WireObject& o) { out.replayRun = readRun(o); });
    readList(root, "results", out.results, readCaseResult);
    readList(root, "comparisons", out.comparisons, readComparison);
    (void)root.flag("did_regress");
  });
}

Decoded<ComparisonSummaryWireDTO> decodeComparison(std::string_view body) {
  return decodeBody<ComparisonSummaryWireDTO>(body, [](WireObject& root, ComparisonSummaryWireDTO& out) {
    root.object("comparison", [&](WireObject& o) { out = readComparisonSummary(o); });
  });
}

Decoded<std::vector<RemediationWireDTO>> decodeRemediations(std::string_view body) {
  return decodeBody<std::vector<RemediationWireDTO>>(
      body, [](WireObject& root, auto& out) { readList(root, "remediations", out, readRemediation); });
}

Decoded<ReleaseQualityWireDTO> decodeReleaseQuality(std::string_view body) {
  return decodeBody<ReleaseQualityWireDTO>(body, [](WireObject& root, ReleaseQualityWireDTO& out) {
    root.object("release_quality", [&](WireObject& o) {
      out.candidateId = o.string("candidate_id");
      out.candidateLabel = o.string("candidate_label");
      out.baselineId = o.string("baseline_id");
      out.baselineLabel = o.string("baseline_label");
      out.evalSetCount = o.count("eval_set_count");
      out.totalCases = o.count("total_cases");
      o.object("comparison", [&](WireObject& c) { out.comparison = readComparisonSummary(c); });
      readList(o, "blocking_regressions", out.blockingRegressions, readRegression);
      readList(o, "unresolved_remediations", out.unresolvedRemediations, readRemediation);
      out.recommendation = o.string("recommendation");
      out.generatedAt = o.date("generated_at");
    });
  });
}

}  // namespace skorvel::flywheelwire
