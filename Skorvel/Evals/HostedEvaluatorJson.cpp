/*
 * Converts hosted evaluator records to and from JSON by means of one field table per record type.
 * Each table pairs a JSON key with a member and a value kind, and the same table serves writing
 * and reading, so the two directions stay in step. The public functions just pick a table and pass
 * it to one of three templates: encodeWith, readWith or decodeWith, the last of which parses the
 * text and hands its root to readWith.
 */
#include "Skorvel/Evals/HostedEvaluatorJson.h"

#include <string>

#include "Platform/Foundation/JsonFields.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Skorvel/ControlPlane/StrictFields.h"

namespace skorvel::evaluatorjson {

namespace cp = controlplane;
namespace pf = platform::foundation;
namespace jf = platform::foundation::jsonfields;

namespace {

using jf::optional;
using jf::required;

// Builds the value kind for an enum from its two conversions, to the raw value and back. The type
// E selects the matching overload of rawValue, so a new enum needs both functions before it can
// appear in a table.
template <class E>
constexpr auto evaluatorEnum = jf::enumeration<E>(&rawValue, &evaluatorEnumFromRawValue<E>);

using S = EvaluatorTargetingScope;
// Has to be declared before definitionFields and stay constexpr, because that table takes it as a
// template argument.
constexpr auto scopeFields = jf::table(
    required("summary", &S::summary, jf::text), optional("environment", &S::environment, jf::text),
    optional("samplingFraction", &S::samplingFraction, jf::real), optional("appName", &S::appName, jf::text));

using D = EvaluatorDefinition;
// The scope is a nested object read and written through its own table. The three lastRun fields
// are optional because a definition may not have run yet, while totalRunCount must be present even
// then.
constexpr auto definitionFields = jf::table(
    required("id", &D::id, jf::text), required("name", &D::name, jf::text), required("summary", &D::summary, jf::text),
    required("category", &D::category, evaluatorEnum<EvaluatorCategory>), required("version", &D::version, jf::text),
    required("lifecycle", &D::lifecycle, evaluatorEnum<EvaluatorLifecycle>),
    required("scope", &D::scope, jf::object<S, scopeFields>()), optional("lastRunID", &D::lastRunID, jf::text),
    optional("lastRunCompletedAt", &D::lastRunCompletedAt, jf::date),
    optional("lastRunStatus", &D::lastRunStatus, evaluatorEnum<EvaluatorRunStatus>),
    required("totalRunCount", &D::totalRunCount, jf::integer));

using R = EvaluatorRun;
// The start, the completion and the failure reason are optional, as a queued run has none of them
// yet. The three trace and result counts are required whatever the status.
constexpr auto runFields = jf::table(
    required("id", &R::id, jf::text), required("definitionID", &R::definitionID, jf::text),
    required("definitionName", &R::definitionName, jf::text),
    required("definitionVersion", &R::definitionVersion, jf::text), required("queuedAt", &R::queuedAt, jf::date),
    optional("startedAt", &R::startedAt, jf::date), optional("completedAt", &R::completedAt, jf::date),
    required("status", &R::status, evaluatorEnum<EvaluatorRunStatus>),
    required("targetedTraceCount", &R::targetedTraceCount, jf::integer),
    required("producedResultCount", &R::producedResultCount, jf::integer),
    required("failedTraceCount", &R::failedTraceCount, jf::integer),
    optional("failureReason", &R::failureReason, jf::text), required("retryCount", &R::retryCount, jf::integer),
    optional("backendJobReference", &R::backendJobReference, jf::text));

using J = EvaluatorJob;
// nextAttemptAt is required for every status, finished jobs included, whereas startedAt and
// finishedAt may be absent.
constexpr auto jobFields = jf::table(
    required("id", &J::id, jf::text), required("runID", &J::runID, jf::text),
    required("definitionID", &J::definitionID, jf::text),
    required("definitionVersionID", &J::definitionVersionID, jf::text), required("traceID", &J::traceID, jf::text),
    required("status", &J::status, evaluatorEnum<EvaluatorJobStatus>),
    required("attemptCount", &J::attemptCount, jf::integer), required("maxAttempts", &J::maxAttempts, jf::integer),
    optional("failureReason", &J::failureReason, jf::text), required("nextAttemptAt", &J::nextAttemptAt, jf::date),
    optional("startedAt", &J::startedAt, jf::date), optional("finishedAt", &J::finishedAt, jf::date));

using Drift = EvaluatorDriftRecord;
// `kind` is plain text, so this table does not limit it to known values as it does `severity`.
// `detailsJSON` is carried as a string; the JSON inside it is not parsed here.
constexpr auto driftFields = jf::table(
    required("id", &Drift::id, jf::text), required("evaluatorID", &Drift::evaluatorID, jf::text),
    required("evaluatorVersionID", &Drift::evaluatorVersionID, jf::text), required("runID", &Drift::runID, jf::text),
    required("kind", &Drift::kind, jf::text),
    required("severity", &Drift::severity, evaluatorEnum<EvaluatorDriftSeverity>),
    required("summary", &Drift::summary, jf::text), required("detailsJSON", &Drift::detailsJSON, jf::text),
    required("createdAt", &Drift::createdAt, jf::date));

using P = EvaluatorWorkspacePolicy;
// Rates are real numbers, while limits and money are integers, the money in cents.
// `providerRoutingJSON` is a string field like `detailsJSON` above, so its content passes through
// unparsed.
constexpr auto policyFields = jf::table(
    required("workspaceID", &P::workspaceID, jf::text), required("enabled", &P::enabled, jf::flag),
    required("autoTriggerEnabled", &P::autoTriggerEnabled, jf::flag),
    required("defaultSampleRate", &P::defaultSampleRate, jf::real),
    required("maxConcurrentJobs", &P::maxConcurrentJobs, jf::integer),
    required("maxMonthlyEvaluations", &P::maxMonthlyEvaluations, jf::integer),
    required("monthlyBudgetCents", &P::monthlyBudgetCents, jf::integer),
    required("estimatedCostPerEvaluationCents", &P::estimatedCostPerEvaluationCents, jf::integer),
    required("spikeLimitPerHour", &P::spikeLimitPerHour, jf::integer),
    required("cooldownSeconds", &P::cooldownSeconds, jf::integer),
    required("providerRoutingJSON", &P::providerRoutingJSON, jf::text),
    optional("updatedByUserID", &P::updatedByUserID, jf::text), required("updatedAt", &P::updatedAt, jf::date));

// Returns either the complete text or an error naming the key; whatever was written before a
// failure is dropped with the local writer.
template <class T, class Fields>
Encoded encodeWith(const T& value, const Fields& fields) {
  pf::JsonWriter w;
  std::string failedKey;
  // JSON has no form for infinity or NaN, so an infinite samplingFraction must end in an error
  // rather than in text that no parser accepts. The switch has no default: a new WriteProblem
  // value needs its own case, or it would fall through to the success return.
  switch (jf::writeObject(w, value, fields, failedKey)) {
    case jf::WriteProblem::none: break;
    case jf::WriteProblem::nonFiniteNumber: return std::unexpected(JsonShapeError{failedKey, "is not a finite number"});
    case jf::WriteProblem::nonFiniteDate: return std::unexpected(JsonShapeError{failedKey, "is not a finite date"});
  }
  return w.take();
}

// The object check comes first, so readRecord is handed nothing but objects. The empty key in the
// error means that the value as a whole is wrong, not one of its fields.
template <class T, class Fields>
Read<T> readWith(JsonElement object, const Fields& fields) {
  if (!object.is_object()) return std::unexpected(JsonShapeError{"", "is not an object"});
  return cp::readRecord<T>(object, fields);
}

// A parse error is passed on unchanged. The record is read while `document` is still alive,
// because the root element refers to data the document holds; do not return or store that element.
template <class T, class Fields>
Read<T> decodeWith(std::string_view json, const Fields& fields) {
  auto document = cp::parseObject(json);
  if (!document) return std::unexpected(document.error());
  return readWith<T>(document->root(), fields);
}

}  // namespace

// Overloads choose the table by the argument's type. A new record type needs a table, an overload
// here and its own read and decode functions below.
Encoded encode(const EvaluatorTargetingScope& v) { return encodeWith(v, scopeFields); }
Encoded encode(const EvaluatorDefinition& v) { return encodeWith(v, definitionFields); }
Encoded encode(const EvaluatorRun& v) { return encodeWith(v, runFields); }
Encoded encode(const EvaluatorJob& v) { return encodeWith(v, jobFields); }
Encoded encode(const EvaluatorDriftRecord& v) { return encodeWith(v, driftFields); }
Encoded encode(const EvaluatorWorkspacePolicy& v) { return encodeWith(v, policyFields); }

// The read functions take an element of a document that the caller has already parsed, for example
// one entry of a list, and the caller must keep that document alive during the call.
Read<EvaluatorTargetingScope> readScope(JsonElement object) {
  return readWith<EvaluatorTargetingScope>(object, scopeFields);
}
Read<EvaluatorDefinition> readDefinition(JsonElement object) {
  return readWith<EvaluatorDefinition>(object, definitionFields);
}
Read<EvaluatorRun> readRun(JsonElement object) { return readWith<EvaluatorRun>(object, runFields); }
Read<EvaluatorJob> readJob(JsonElement object) { return readWith<EvaluatorJob>(object, jobFields); }
Read<EvaluatorDriftRecord> readDriftRecord(JsonElement object) {
  return readWith<EvaluatorDriftRecord>(object, driftFields);
}
Read<EvaluatorWorkspacePolicy> readPolicy(JsonElement object) {
  return readWith<EvaluatorWorkspacePolicy>(object, policyFields);
}

// The decode functions take the text of one whole record and share the tables with the read
// functions, so both accept the same fields.
Read<EvaluatorTargetingScope> decodeScope(std::string_view json) {
  return decodeWith<EvaluatorTargetingScope>(json, scopeFields);
}
Read<EvaluatorDefinition> decodeDefinition(std::string_view json) {
  return decodeWith<EvaluatorDefinition>(json, definitionFields);
}
Read<EvaluatorRun> decodeRun(std::string_view json) { return decodeWith<EvaluatorRun>(json, runFields); }
Read<EvaluatorJob> decodeJob(std::string_view json) { return decodeWith<EvaluatorJob>(json, jobFields); }
Read<EvaluatorDriftRecord> decodeDriftRecord(std::string_view json) {
  return decodeWith<EvaluatorDriftRecord>(json, driftFields);
}
Read<EvaluatorWorkspacePolicy> decodePolicy(std::string_view json) {
  return decodeWith<EvaluatorWorkspacePolicy>(json, policyFields);
}

}  // namespace skorvel::evaluatorjson
