#pragma once
// What a hosted evaluator concluded about one trace: the verdict with its score, label, reason
// and confidence, and where it came from. Plain values: built from every field, compared and
// hashed over every field (an optional adds a presence mark, an enumeration its text value), so
// they serve as set members and map keys.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Skorvel/Evals/HostedEvaluatorRecords.h"

namespace skorvel {

enum class EvaluatorResultOutcome { pass, warn, fail, info };

EvaluatorRawValues<EvaluatorResultOutcome> rawValues(EvaluatorResultOutcome);
std::string_view rawValue(EvaluatorResultOutcome value);
inline constexpr std::array allEvaluatorResultOutcomes{EvaluatorResultOutcome::pass, EvaluatorResultOutcome::warn,
                                                       EvaluatorResultOutcome::fail, EvaluatorResultOutcome::info};

struct EvaluatorProvenance {
  std::string definitionID;
  std::string definitionVersion;
  std::string runID;
  std::optional<std::string> backendJobReference;
  EvaluatorDate producedAt = 0;
  std::optional<double> executionDurationSeconds;
  friend bool operator==(const EvaluatorProvenance&, const EvaluatorProvenance&) = default;
};

struct EvaluatorResult {
  std::string id;
  std::string definitionID;
  std::string definitionName;
  std::string definitionVersion;
  std::string runID;
  std::string traceID;
  std::optional<double> score;
  std::optional<std::string> label;
  EvaluatorResultOutcome outcome = EvaluatorResultOutcome::info;
  std::optional<std::string> reason;
  std::optional<double> confidence;
  EvaluatorProvenance provenance;
  friend bool operator==(const EvaluatorResult&, const EvaluatorResult&) = default;
};

std::size_t hashValue(const EvaluatorProvenance& value);
std::size_t hashValue(const EvaluatorResult& value);

}  // namespace skorvel

template <>
struct std::hash<skorvel::EvaluatorProvenance> {
  std::size_t operator()(const skorvel::EvaluatorProvenance& v) const { return skorvel::hashValue(v); }
};
template <>
struct std::hash<skorvel::EvaluatorResult> {
  std::size_t operator()(const skorvel::EvaluatorResult& v) const { return skorvel::hashValue(v); }
};
