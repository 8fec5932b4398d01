/*
 * Maps result outcomes to their texts and hashes results together with the provenance inside them,
 * using the table type and hasher shared with the other evaluator records.
 */
#include "Skorvel/Evals/HostedEvaluatorResults.h"

#include "Skorvel/Evals/HostedEvaluatorValueSupport.h"

namespace skorvel {

namespace {

constexpr hostedevaluator::RawTable<EvaluatorResultOutcome, 4> kOutcomes{{{"pass", EvaluatorResultOutcome::pass},
                                                                          {"warn", EvaluatorResultOutcome::warn},
                                                                          {"fail", EvaluatorResultOutcome::fail},
                                                                          {"info", EvaluatorResultOutcome::info}}};

}  // namespace

EvaluatorRawValues<EvaluatorResultOutcome> rawValues(EvaluatorResultOutcome) { return kOutcomes; }
std::string_view rawValue(EvaluatorResultOutcome value) { return hostedevaluator::rawOf(kOutcomes, value); }

std::size_t hashValue(const EvaluatorProvenance& v) {
  hostedevaluator::Hasher h;
  h.add(v.definitionID).add(v.definitionVersion).add(v.runID).add(v.backendJobReference).add(v.producedAt);
  h.add(v.executionDurationSeconds);
  return h.value();
}

std::size_t hashValue(const EvaluatorResult& v) {
  hostedevaluator::Hasher h;
  h.add(v.id).add(v.definitionID).add(v.definitionName).add(v.definitionVersion).add(v.runID).add(v.traceID);
  // The provenance goes in as one finished hash. It carries its own definition id, version and run
  // id, so those are counted twice; nothing here requires the two copies to agree.
  h.add(v.score).add(v.label).addEnum(v.outcome).add(v.reason).add(v.confidence).add(hashValue(v.provenance));
  return h.value();
}

}  // namespace skorvel
