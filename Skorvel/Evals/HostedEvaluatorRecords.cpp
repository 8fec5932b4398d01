/*
 * Ties each hosted evaluator enumeration to its texts through one constant table, and hashes the
 * record structs field by field. The same table serves both directions: `rawValue` scans it for a
 * case, while `rawValues` hands it out as a span for the text lookup in the header. The hashes
 * depend on it too, because `Hasher::addEnum` goes through `rawValue`. Changing a text therefore
 * changes both what the lookup accepts and what is hashed.
 */
#include "Skorvel/Evals/HostedEvaluatorRecords.h"

#include "Skorvel/Evals/HostedEvaluatorValueSupport.h"

namespace skorvel {

namespace {

using hostedevaluator::Hasher;
using hostedevaluator::rawOf;
// N is spelled out at each table. Too many rows fail to compile, but too few compile: the rest
// become rows of empty text paired with the enumeration's first case, so N and the row count have
// to change together.
template <class E, std::size_t N>
using Table = hostedevaluator::RawTable<E, N>;

constexpr Table<EvaluatorCategory, 7> kCategories{{{"quality", EvaluatorCategory::quality},
                                                   {"safety", EvaluatorCategory::safety},
                                                   {"grounding", EvaluatorCategory::grounding},
                                                   {"toolUse", EvaluatorCategory::toolUse},
                                                   {"latency", EvaluatorCategory::latency},
                                                   {"cost", EvaluatorCategory::cost},
                                                   {"custom", EvaluatorCategory::custom}}};
constexpr Table<EvaluatorLifecycle, 4> kLifecycles{{{"enabled", EvaluatorLifecycle::enabled},
                                                    {"disabled", EvaluatorLifecycle::disabled},
                                                    {"draft", EvaluatorLifecycle::draft},
                                                    {"quarantined", EvaluatorLifecycle::quarantined}}};
// A run ends well as `succeeded`, a job as `completed`, so the text "completed" finds no run
// status.
constexpr Table<EvaluatorRunStatus, 8> kRunStatuses{{{"scheduled", EvaluatorRunStatus::scheduled},
                                                     {"queued", EvaluatorRunStatus::queued},
                                                     {"running", EvaluatorRunStatus::running},
                                                     {"completedWithFailures", EvaluatorRunStatus::completedWithFailures},
                                                     {"succeeded", EvaluatorRunStatus::succeeded},
                                                     {"failed", EvaluatorRunStatus::failed},
                                                     {"timedOut", EvaluatorRunStatus::timedOut},
                                                     {"canceled", EvaluatorRunStatus::canceled}}};
constexpr Table<EvaluatorJobStatus, 6> kJobStatuses{{{"queued", EvaluatorJobStatus::queued},
                                                     {"retrying", EvaluatorJobStatus::retrying},
                                                     {"running", EvaluatorJobStatus::running},
                                                     {"completed", EvaluatorJobStatus::completed},
                                                     {"failed", EvaluatorJobStatus::failed},
                                                     {"timedOut", EvaluatorJobStatus::timedOut}}};
constexpr Table<EvaluatorDriftSeverity, 3> kSeverities{{{"info", EvaluatorDriftSeverity::info},
                                                        {"warning", EvaluatorDriftSeverity::warning},
                                                        {"critical", EvaluatorDriftSeverity::critical}}};

}  // namespace

// The argument only picks the overload; its value is not read. The span points at a constant with
// static lifetime, so callers may keep it.
EvaluatorRawValues<EvaluatorCategory> rawValues(EvaluatorCategory) { return kCategories; }
EvaluatorRawValues<EvaluatorLifecycle> rawValues(EvaluatorLifecycle) { return kLifecycles; }
EvaluatorRawValues<EvaluatorRunStatus> rawValues(EvaluatorRunStatus) { return kRunStatuses; }
EvaluatorRawValues<EvaluatorJobStatus> rawValues(EvaluatorJobStatus) { return kJobStatuses; }
EvaluatorRawValues<EvaluatorDriftSeverity> rawValues(EvaluatorDriftSeverity) { return kSeverities; }

// A value outside the enumeration gets the first row's text from `rawOf`: a category cast from 99
// reads as "quality".
std::string_view rawValue(EvaluatorCategory value) { return rawOf(kCategories, value); }
std::string_view rawValue(EvaluatorLifecycle value) { return rawOf(kLifecycles, value); }
std::string_view rawValue(EvaluatorRunStatus value) { return rawOf(kRunStatuses, value); }
std::string_view rawValue(EvaluatorJobStatus value) { return rawOf(kJobStatuses, value); }
std::string_view rawValue(EvaluatorDriftSeverity value) { return rawOf(kSeverities, value); }

// Order counts, since each step mixes into the seed left by the one before. Only fields that
// `operator==` compares may be added, or equal scopes could hash apart.
std::size_t hashValue(const EvaluatorTargetingScope& v) {
  return Hasher().add(v.summary).add(v.environment).add(v.samplingFraction).add(v.appName).value();
}

// The scope is hashed by itself and mixed in as one number. An absent `lastRunID` adds one step, a
// 0; a present one adds two, a 1 and then the string's hash, so an absent id and an empty one feed
// different sequences.
std::size_t hashValue(const EvaluatorDefinition& v) {
  Hasher h;
  h.add(v.id).add(v.name).add(v.summary).addEnum(v.category).add(v.version).addEnum(v.lifecycle).add(hashValue(v.scope));
  h.add(v.lastRunID).add(v.lastRunCompletedAt).addEnum(v.lastRunStatus).add(v.totalRunCount);
  return h.value();
}

std::size_t hashValue(const EvaluatorRun& v) {
  Hasher h;
  h.add(v.id).add(v.definitionID).add(v.definitionName).add(v.definitionVersion).add(v.queuedAt).add(v.startedAt);
  // `add` returns the hasher itself, so these statements continue one chain; where the chain is
  // split does not affect the result.
  h.add(v.completedAt).addEnum(v.status).add(v.targetedTraceCount).add(v.producedResultCount).add(v.failedTraceCount);
  h.add(v.failureReason).add(v.retryCount).add(v.backendJobReference);
  return h.value();
}

std::size_t hashValue(const EvaluatorJob& v) {
  Hasher h;
  h.add(v.id).add(v.runID).add(v.definitionID).add(v.definitionVersionID).add(v.traceID).addEnum(v.status);
  h.add(v.attemptCount).add(v.maxAttempts).add(v.failureReason).add(v.nextAttemptAt).add(v.startedAt).add(v.finishedAt);
  return h.value();
}

}  // namespace skorvel
