/*
 * Turns flywheel JSON bodies into wire records and writes those records back as JSON, with one set
 * of constexpr member tables driving both directions. A decode function goes through decodeBody,
 * which parses the text, walks the table through WireSource and hands back either the finished
 * value or the reader's error. Nested records and lists recurse through readInto, and all levels
 * of one body share a single WireReader, so a failure deep inside a list fails the whole body.
 * Encoding passes the same tables to the JSON writer, so changing a key in a table changes it for
 * reading and writing together. A table has to stand above the tables that embed it, because they
 * take it as a template argument.
 */
#include "Skorvel/Models/Flywheel/FlywheelWireForm.h"

#include "Platform/Foundation/HugePages.h"
#include "Platform/Foundation/JsonFields.h"
#include "Platform/Foundation/ReusedJsonParser.h"
#include "Skorvel/Models/Flywheel/FlywheelWireReader.h"

namespace skorvel::flywheelwire {

namespace {

namespace jf = platform::foundation::jsonfields;
using Problem = FlywheelDecodingError::Problem;

// The flywheel family's reading of a table: WireObject's strict reads (missing, null, wrong type
// and bad dates kept with their key path), nested records and lists read by their own tables.
class WireSource {
 public:
  explicit WireSource(WireObject& object) : o_(object) {}
  // Asks the object, so the source keeps no error state of its own that could disagree with the
  // reader.
  bool failed() const { return o_.failed(); }

  // The member's presence picks the overload group, then its kind tag picks the function within
  // the group. A checkedIfPresent member goes with the optional ones, while a checked member goes
  // with the required ones, so dropping a value does not make its key optional. A new pairing of
  // presence and kind in a table needs a matching overload below, or it does not compile.
  template <class F>
  std::optional<typename F::value_type> read(const F& field) {
    // The branch has to be settled at compile time: a required integer has no optionalOf overload,
    // so with a plain if the unused branch would not compile.
    if constexpr (F::presence == jf::Presence::optional || F::presence == jf::Presence::checkedIfPresent)
      return optionalOf(field.kind, field.name);
    else
      return requiredOf(field.kind, field.name);
  }

 private:
  std::optional<std::string> requiredOf(jf::Text, std::string_view key) { return o_.string(key); }
  // Integers in the tables are read by count, so they share whatever range that read accepts.
  std::optional<std::int64_t> requiredOf(jf::Integer, std::string_view key) { return o_.count(key); }
  std::optional<bool> requiredOf(jf::Flag, std::string_view key) { return o_.flag(key); }
  std::optional<Date> requiredOf(jf::DateTime, std::string_view key) { return o_.date(key); }
  // Declared here and defined after readInto, since the two need each other: readInto builds a
  // WireSource, and reading a nested record calls readInto again on the child object.
  template <class T, class Fields>
  std::optional<T> requiredOf(jf::Record<T, const Fields*> kind, std::string_view key);
  template <class T, class Fields>
  std::optional<std::vector<T>> requiredOf(jf::List<jf::Record<T, const Fields*>> kind, std::string_view key);

  std::optional<std::string> optionalOf(jf::Text, std::string_view key) { return o_.optionalString(key); }
  // Reals have an overload on this side alone because the scores in the tables are all optional; a
  // required real would need one in the group above.
  std::optional<double> optionalOf(jf::Real, std::string_view key) { return o_.optionalNumber(key); }
  std::optional<Date> optionalOf(jf::DateTime, std::string_view key) { return o_.optionalDate(key); }
  // Serves linked_comparison_ids, the one list of plain text in the tables. Lists of records are
  // read by requiredOf.
  std::optional<std::vector<std::string>> optionalOf(jf::List<jf::Text>, std::string_view key) {
    return o_.optionalStrings(key);
  }

  // Borrowed, so the object must outlive the source. readInto keeps to this by making the source
  // as a local and dropping it when the object's read ends.
  WireObject& o_;
};

// One level of the descent, used for the root and for each nested record. After a failure the
// value may be only partly filled, so it means nothing until decodeBody has found the reader
// without an error.
template <class T, class Fields>
void readInto(WireObject& o, T& value, const Fields& fields) {
  WireSource source(o);
  jf::readFields(source, value, fields);
}

// Returns a record even if the child could not be read; the value then keeps its defaults. The
// failure is held by the reader and not by an empty optional, so the result must not be taken as a
// sign of success.
template <class T, class Fields>
std::optional<T> WireSource::requiredOf(jf::Record<T, const Fields*> kind, std::string_view key) {
  T value{};
  o_.object(key, [&](WireObject& child) { readInto(child, value, *kind.reader); });
  return value;
}

// Adds one element for each child object visited. As with a single record, the vector is returned
// after a failure too, possibly with a half-read element at its end, and decodeBody discards it.
template <class T, class Fields>
std::optional<std::vector<T>> WireSource::requiredOf(jf::List<jf::Record<T, const Fields*>> kind, std::string_view key) {
  std::vector<T> out;
  out.reserve(o_.arraySize(key));
  // Has to come after the reserve, so that the advice covers the buffer about to be filled. The
  // reserve also spares emplace_back from moving records that were already read as the vector
  // grows.
  platform::foundation::adviseHugePages(out);
  // The new element is made first and filled in place. Its reference is used only during this
  // child's read, so a later emplace_back cannot leave it dangling.
  o_.objects(key, [&](WireObject& child) { readInto(child, out.emplace_back(), *kind.element.reader); });
  return out;
}

// Parses the body and reads its root object by `fields`; the first failure wins.
template <class T, class Fields>
Decoded<T> decodeBody(std::string_view body, const Fields& fields) {
  // simdjson elements point into their parser and become invalid with its next parse, so the value
  // is read completely inside the callback. The records hold their own strings and do not refer
  // back to the document.
  return platform::foundation::withParsedJson(body, [&](std::optional<simdjson::dom::element> document) -> Decoded<T> {
    // No document means the text did not parse. There is no reader yet to hold an error, so one is
    // made here.
    if (!document) return std::unexpected(FlywheelDecodingError{Problem::notAnObject, {}});
    WireReader reader;
    WireObject root(reader, *document, {});
    T value{};
    // Building the root can already fail the reader. The members are then left alone, so that
    // first failure is the one reported.
    if (!reader.failed()) readInto(root, value, fields);
    // Nested reads return values even when they fail, so this check is what keeps a half-filled
    // record from passing as a success.
    if (reader.failed()) return std::unexpected(*reader.error());
    return value;
  });
}

}  // namespace

// ---- Tables ---------------------------------------------------------------------------------------
// Members the client never reads are checked (present and of their type) and dropped.

namespace wiretables {
namespace {

using jf::checked, jf::checkedIfPresent, jf::optional, jf::required;

// Serves both the eval set list and the promotion answer, so a key made required here is demanded
// of both bodies.
constexpr auto evalSet = jf::table(
    required("id", &EvalSetWireDTO::id, jf::text), checked<EvalSetWireDTO>("workspace_id", jf::text),
    required("name", &EvalSetWireDTO::name, jf::text), checked<EvalSetWireDTO>("slug", jf::text),
    required("description", &EvalSetWireDTO::description, jf::text), checked<EvalSetWireDTO>("status", jf::text),
    required("case_count", &EvalSetWireDTO::caseCount, jf::integer), checked<EvalSetWireDTO>("created_at", jf::date),
    required("updated_at", &EvalSetWireDTO::updatedAt, jf::date));

using CaseProvenance = EvalCaseProvenanceWireDTO;
// The source kind is kept as raw text, so an unknown word does not fail the decode;
// mapEvalSetProvenance picks the fallback. The trace, cluster, alert and review ids must all be
// sent, and one that does not apply can be blank, which the mapping turns into an absent value.
constexpr auto caseProvenance = jf::table(
    required("id", &CaseProvenance::id, jf::text), required("eval_case_id", &CaseProvenance::evalCaseId, jf::text),
    checked<CaseProvenance>("workspace_id", jf::text), required("source_kind", &CaseProvenance::sourceKind, jf::text),
    checked<CaseProvenance>("source_id", jf::text),
    required("trace_summary_id", &CaseProvenance::traceSummaryId, jf::text),
    required("trace_id", &CaseProvenance::traceId, jf::text), required("cluster_id", &CaseProvenance::clusterId, jf::text),
    required("alert_id", &CaseProvenance::alertId, jf::text), required("review_id", &CaseProvenance::reviewId, jf::text),
    required("metadata_json", &CaseProvenance::metadataJson, jf::text),
    required("created_at", &CaseProvenance::createdAt, jf::date));

using Provenance = EvalSetProvenanceWireDTO;
// The counts are taken as sent and the table does not tie them to the list: a total of 12 with an
// empty `cases` array still decodes.
constexpr auto provenance = jf::table(
    required("total_cases", &Provenance::totalCases, jf::integer),
    required("from_trace_summaries", &Provenance::fromTraceSummaries, jf::integer),
    required("from_alerts", &Provenance::fromAlerts, jf::integer),
    required("from_intelligence_clusters", &Provenance::fromIntelligenceClusters, jf::integer),
    required("from_trace_reviews", &Provenance::fromTraceReviews, jf::integer),
    required("cases", &Provenance::cases, jf::list(jf::object<CaseProvenance, caseProvenance>())));

using Run = ReplayRunWireDTO;
// The two start and end dates are optional, and mapReplayRunSummary uses created_at when
// started_at is absent. The completed and succeeded counts have no field to go to, so the run's
// aggregate is built from the requested, failed and outcome counts.
constexpr auto replayRun = jf::table(
    required("id", &Run::id, jf::text), checked<Run>("workspace_id", jf::text),
    required("eval_set_id", &Run::evalSetId, jf::text), checked<Run>("candidate_evaluator_id", jf::text),
    required("candidate_evaluator_version_id", &Run::candidateEvaluatorVersionId, jf::text),
    required("baseline_replay_run_id", &Run::baselineReplayRunId, jf::text),
    required("underlying_evaluator_run_id", &Run::underlyingEvaluatorRunId, jf::text),
    required("status", &Run::status, jf::text), required("dedupe_key", &Run::dedupeKey, jf::text),
    required("requested_case_count", &Run::requestedCaseCount, jf::integer),
    checked<Run>("completed_case_count", jf::integer), checked<Run>("succeeded_case_count", jf::integer),
    required("failed_case_count", &Run::failedCaseCount, jf::integer),
    required("improved_case_count", &Run::improvedCaseCount, jf::integer),
    required("regressed_case_count", &Run::regressedCaseCount, jf::integer),
    required("equivalent_case_count", &Run::equivalentCaseCount, jf::integer),
    required("incomparable_case_count", &Run::incomparableCaseCount, jf::integer),
    checked<Run>("last_error", jf::text), optional("started_at", &Run::startedAt, jf::date),
    optional("completed_at", &Run::completedAt, jf::date), required("created_at", &Run::createdAt, jf::date),
    checked<Run>("updated_at", jf::date));

using CaseResult = ReplayCaseResultWireDTO;
// The status is checked but not kept, so for a result without a comparison the mapping has
// error_message alone to tell an error from a skipped case.
constexpr auto caseResult = jf::table(
    required("id", &CaseResult::id, jf::text), checked<CaseResult>("replay_run_id", jf::text),
    required("eval_case_id", &CaseResult::evalCaseId, jf::text),
    required("trace_summary_id", &CaseResult::traceSummaryId, jf::text),
    required("trace_id", &CaseResult::traceId, jf::text), checked<CaseResult>("candidate_evaluator_run_id", jf::text),
    checked<CaseResult>("candidate_evaluator_job_id", jf::text),
    checked<CaseResult>("candidate_evaluator_result_id", jf::text), checked<CaseResult>("status", jf::text),
    optional("overall_score", &CaseResult::overallScore, jf::real), checked<CaseResult>("labels_json", jf::text),
    checked<CaseResult>("explanation", jf::text), required("raw_output_text", &CaseResult::rawOutputText, jf::text),
    checked<CaseResult>("error_kind", jf::text), required("error_message", &CaseResult::errorMessage, jf::text),
    checkedIfPresent<CaseResult>("completed_at", jf::date), checked<CaseResult>("created_at", jf::date),
    checked<CaseResult>("updated_at", jf::date));

using CaseComparison = ReplayCaseComparisonWireDTO;
// The eval_case_id is what mapReplayRunDetail uses to join a comparison to its result. The scores
// are optional so that a case without a score stays distinct from one that scored 0.
constexpr auto caseComparison = jf::table(
    required("id", &CaseComparison::id, jf::text), checked<CaseComparison>("replay_run_id", jf::text),
    required("eval_case_id", &CaseComparison::evalCaseId, jf::text),
    checked<CaseComparison>("baseline_source_kind", jf::text),
    checked<CaseComparison>("baseline_replay_run_id", jf::text),
    checked<CaseComparison>("baseline_replay_case_result_id", jf::text),
    checked<CaseComparison>("baseline_evaluator_result_id", jf::text),
    checked<CaseComparison>("candidate_evaluator_result_id", jf::text),
    required("baseline_status", &CaseComparison::baselineStatus, jf::text),
    required("candidate_status", &CaseComparison::candidateStatus, jf::text),
    optional("baseline_score", &CaseComparison::baselineScore, jf::real),
    optional("candidate_score", &CaseComparison::candidateScore, jf::real),
    optional("score_delta", &CaseComparison::scoreDelta, jf::real), required("outcome", &CaseComparison::outcome, jf::text),
    required("summary", &CaseComparison::summary, jf::text), checked<CaseComparison>("details_json", jf::text),
    checked<CaseComparison>("created_at", jf::date));

using Summary = ComparisonSummaryWireDTO;
// Read both as a body of its own and as the `comparison` member of release_quality, so a change
// here affects both decoders.
constexpr auto comparisonSummary = jf::table(
    required("candidate_id", &Summary::candidateId, jf::text),
    required("candidate_label", &Summary::candidateLabel, jf::text),
    required("baseline_id", &Summary::baselineId, jf::text), required("baseline_label", &Summary::baselineLabel, jf::text),
    required("total_cases", &Summary::totalCases, jf::integer), required("improved", &Summary::improved, jf::integer),
    required("regressed", &Summary::regressed, jf::integer), required("equivalent", &Summary::equivalent, jf::integer),
    required("errored", &Summary::errored, jf::integer),
    required("blocking_regressions", &Summary::blockingRegressions, jf::integer),
    required("overall_verdict", &Summary::overallVerdict, jf::text));

using Regression = RegressionDetailWireDTO;
// Embedded by release_quality alone. The regressions shown for a replay run do not come from this
// table; regressionDetails builds them from the comparisons.
constexpr auto regression = jf::table(
    required("id", &Regression::id, jf::text), required("dimension", &Regression::dimension, jf::text),
    required("severity", &Regression::severity, jf::text), required("baseline_value", &Regression::baselineValue, jf::text),
    required("candidate_value", &Regression::candidateValue, jf::text),
    required("description", &Regression::description, jf::text), required("is_blocking", &Regression::isBlocking, jf::flag));

using Remediation = RemediationWireDTO;
// A missing linked_comparison_ids stays apart from an empty list in the record; mapRemediation
// then turns both into an empty list.
constexpr auto remediation = jf::table(
    required("id", &Remediation::id, jf::text), checked<Remediation>("workspace_id", jf::text),
    checked<Remediation>("eval_case_id", jf::text), checked<Remediation>("source_kind", jf::text),
    checked<Remediation>("source_id", jf::text), checked<Remediation>("kind", jf::text),
    required("title", &Remediation::title, jf::text), checked<Remediation>("summary", jf::text),
    required("status", &Remediation::status, jf::text),
    required("external_reference", &Remediation::externalReference, jf::text),
    required("owner_user_id", &Remediation::ownerUserId, jf::text),
    required("metadata_json", &Remediation::metadataJson, jf::text),
    required("created_at", &Remediation::createdAt, jf::date), required("updated_at", &Remediation::updatedAt, jf::date),
    checkedIfPresent<Remediation>("started_at", jf::date), checkedIfPresent<Remediation>("completed_at", jf::date),
    optional("linked_comparison_ids", &Remediation::linkedComparisonIds, jf::list(jf::text)));

using Release = ReleaseQualityWireDTO;
// Here blocking_regressions is a list of records, while inside `comparison` the same key is a
// count. They sit at different levels of the JSON and the table does not compare them, so a count
// of 2 beside a list of one entry decodes.
constexpr auto releaseQuality = jf::table(
    required("candidate_id", &Release::candidateId, jf::text),
    required("candidate_label", &Release::candidateLabel, jf::text),
    required("baseline_id", &Release::baselineId, jf::text), required("baseline_label", &Release::baselineLabel, jf::text),
    required("eval_set_count", &Release::evalSetCount, jf::integer),
    required("total_cases", &Release::totalCases, jf::integer),
    required("comparison", &Release::comparison, jf::object<Summary, comparisonSummary>()),
    required("blocking_regressions", &Release::blockingRegressions, jf::list(jf::object<Regression, regression>())),
    required("unresolved_remediations", &Release::unresolvedRemediations,
             jf::list(jf::object<Remediation, remediation>())),
    required("recommendation", &Release::recommendation, jf::text),
    required("generated_at", &Release::generatedAt, jf::date));

// ---- Envelopes ----

template <class T>
struct One {
  // The record under the body's single key. The key is not named here, since oneUnder puts it in
  // the table, which lets one type serve several bodies.
  T value;
};
template <class T>
struct Many {
  // The records of a list body, in the order they were read.
  std::vector<T> values;
};

// Fields is a reference template parameter, so the nested table needs static storage, which a
// constexpr at namespace scope has. With the key "comparison" the result describes a body of the
// form {"comparison": {...}}.
template <class T, const auto& Fields>
constexpr auto oneUnder(std::string_view key) {
  return jf::table(required(key, &One<T>::value, jf::object<T, Fields>()));
}
// With the key "replay_runs", the body {"replay_runs": []} gives an empty vector, while {} fails
// because the key is required.
template <class T, const auto& Fields>
constexpr auto manyUnder(std::string_view key) {
  return jf::table(required(key, &Many<T>::values, jf::list(jf::object<T, Fields>())));
}

constexpr auto evalSetsBody = manyUnder<EvalSetWireDTO, evalSet>("eval_sets");
constexpr auto provenanceBody = oneUnder<Provenance, provenance>("provenance");
constexpr auto replayRunsBody = manyUnder<Run, replayRun>("replay_runs");
constexpr auto comparisonBody = oneUnder<Summary, comparisonSummary>("comparison");
constexpr auto remediationsBody = manyUnder<Remediation, remediation>("remediations");
constexpr auto releaseQualityBody = oneUnder<Release, releaseQuality>("release_quality");

struct CaseReference {
  std::string id;
};
// One key is listed, so nothing else in the wire's case object is checked.
constexpr auto caseReference = jf::table(required("id", &CaseReference::id, jf::text));

// The promotion answer: the set, the case (only its id is kept) and the provenance it was given.
struct Promotion {
  EvalSetWireDTO evalSet;
  // Mirrors the nesting of the wire, where the id sits one level down; decodePromotion lifts it
  // out as caseID.
  CaseReference caseReference;
  bool merged = false;
};
// The provenance goes through its full nested table before it is dropped, so a trace_id of the
// wrong type in it fails the whole promotion answer.
constexpr auto promotionBody = jf::table(
    required("eval_set", &Promotion::evalSet, jf::object<EvalSetWireDTO, evalSet>()),
    required("case", &Promotion::caseReference, jf::object<CaseReference, caseReference>()),
    checked<Promotion>("provenance", jf::object<CaseProvenance, caseProvenance>()),
    required("merged", &Promotion::merged, jf::flag));

// Reads straight into the public envelope, whose shape matches the body, so no wrapper or
// unwrapping step is needed.
constexpr auto replayRunDetailBody = jf::table(
    required("replay_run", &ReplayRunDetailEnvelope::replayRun, jf::object<Run, replayRun>()),
    required("results", &ReplayRunDetailEnvelope::results, jf::list(jf::object<CaseResult, caseResult>())),
    required("comparisons", &ReplayRunDetailEnvelope::comparisons,
             jf::list(jf::object<CaseComparison, caseComparison>())),
    checked<ReplayRunDetailEnvelope>("did_regress", jf::flag));

}  // namespace
}  // namespace wiretables

namespace {

// The body read as `Envelope`, then what `unwrap` takes out of it.
template <class T, class Envelope, class Fields, class Unwrap>
Decoded<T> decodeAs(std::string_view body, const Fields& fields, Unwrap unwrap) {
  // T and Envelope are named by the caller, while the table and unwrap types are deduced; that is
  // why those two come first in the template list.
  auto envelope = decodeBody<Envelope>(body, fields);
  // The error moves across unchanged, so a caller gets the reader's own report whichever envelope
  // was used. Unwrap runs on a complete envelope and need not think about failure.
  if (!envelope) return std::unexpected(std::move(envelope.error()));
  return unwrap(std::move(*envelope));
}
template <class T, class Fields>
Decoded<T> decodeOne(std::string_view body, const Fields& fields) {
  // The lambda returns by value, so the record is moved out of the envelope before the envelope
  // ends with decodeAs.
  return decodeAs<T, wiretables::One<T>>(body, fields, [](auto&& one) { return std::move(one.value); });
}
template <class T, class Fields>
Decoded<std::vector<T>> decodeMany(std::string_view body, const Fields& fields) {
  return decodeAs<std::vector<T>, wiretables::Many<T>>(body, fields, [](auto&& many) { return std::move(many.values); });
}

// The common end of the encodeBody overloads: whatever wrapper they choose, the text is produced
// here from the table they pass.
template <class T, class Fields>
std::string encodeAs(const T& value, const Fields& fields) {
  platform::foundation::JsonWriter w;
  (void)jf::writeObject(w, value, fields);  // dates are whole seconds of the wire; nothing non-finite
  return w.take();
}
template <class T, class Fields>
std::string encodeOne(const T& value, const Fields& fields) {
  // The table reaches the record through a pointer to a member of One, so the record is first
  // copied into that wrapper.
  return encodeAs(wiretables::One<T>{value}, fields);
}
template <class T, class Fields>
std::string encodeMany(const std::vector<T>& values, const Fields& fields) {
  // The whole vector is copied into the wrapper. An empty vector is passed on like a filled one.
  return encodeAs(wiretables::Many<T>{values}, fields);
}

}  // namespace

std::string encodeBody(const std::vector<EvalSetWireDTO>& sets) { return encodeMany(sets, wiretables::evalSetsBody); }
std::string encodeBody(const EvalSetProvenanceWireDTO& provenance) {
  return encodeOne(provenance, wiretables::provenanceBody);
}
std::string encodeBody(const WorkspaceEvalPromotionEnvelope& p) {
  // Undoes the flattening done by decodePromotion: a caseID of "c7" goes back under the `case`
  // object as its id. The envelope holds no provenance, so there is none to pass on.
  return encodeAs(wiretables::Promotion{p.evalSet, {p.caseID}, p.merged}, wiretables::promotionBody);
}
std::string encodeBody(const std::vector<ReplayRunWireDTO>& runs) { return encodeMany(runs, wiretables::replayRunsBody); }
std::string encodeBody(const ReplayRunDetailEnvelope& detail) { return encodeAs(detail, wiretables::replayRunDetailBody); }
std::string encodeBody(const ComparisonSummaryWireDTO& comparison) {
  return encodeOne(comparison, wiretables::comparisonBody);
}
std::string encodeBody(const std::vector<RemediationWireDTO>& remediations) {
  return encodeMany(remediations, wiretables::remediationsBody);
}
std::string encodeBody(const ReleaseQualityWireDTO& releaseQuality) {
  return encodeOne(releaseQuality, wiretables::releaseQualityBody);
}

Decoded<std::vector<EvalSetWireDTO>> decodeEvalSets(std::string_view body) {
  return decodeMany<EvalSetWireDTO>(body, wiretables::evalSetsBody);
}

Decoded<EvalSetProvenanceWireDTO> decodeProvenance(std::string_view body) {
  return decodeOne<EvalSetProvenanceWireDTO>(body, wiretables::provenanceBody);
}

Decoded<WorkspaceEvalPromotionEnvelope> decodePromotion(std::string_view body) {
  // Flattens the nested case, so {"case": {"id": "c7"}} ends as a caseID of "c7". The envelope
  // arrives as an rvalue that is not used again, which is why its strings can be moved.
  return decodeAs<WorkspaceEvalPromotionEnvelope, wiretables::Promotion>(body, wiretables::promotionBody, [](auto&& p) {
    return WorkspaceEvalPromotionEnvelope{std::move(p.evalSet), std::move(p.caseReference.id), p.merged};
  });
}

Decoded<std::vector<ReplayRunWireDTO>> decodeReplayRuns(std::string_view body) {
  return decodeMany<ReplayRunWireDTO>(body, wiretables::replayRunsBody);
}

Decoded<ReplayRunDetailEnvelope> decodeReplayRunDetail(std::string_view body) {
  return decodeBody<ReplayRunDetailEnvelope>(body, wiretables::replayRunDetailBody);
}

Decoded<ComparisonSummaryWireDTO> decodeComparison(std::string_view body) {
  return decodeOne<ComparisonSummaryWireDTO>(body, wiretables::comparisonBody);
}

// The list is accepted or refused as a whole: one malformed remediation gives an error, not a
// shorter list.
Decoded<std::vector<RemediationWireDTO>> decodeRemediations(std::string_view body) {
  return decodeMany<RemediationWireDTO>(body, wiretables::remediationsBody);
}

// Covers the nested comparison and both lists as well, so a bad member in any of them refuses the
// whole summary.
Decoded<ReleaseQualityWireDTO> decodeReleaseQuality(std::string_view body) {
  return decodeOne<ReleaseQualityWireDTO>(body, wiretables::releaseQualityBody);
}

}  // namespace skorvel::flywheelwire
