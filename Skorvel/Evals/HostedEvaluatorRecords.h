/*
 * Holds the hosted evaluator records as plain aggregates and links their enumerations to text.
 * Overloads of `rawValues` expose each enumeration's table, and one template searches that table
 * to turn text back into a case; `rawValue` goes the other way. The `std::hash` specialisations at
 * the end forward to `hashValue`, which lets four of the records be keys of unordered containers.
 * Nothing here checks ranges or that fields agree with one another.
 */
#pragma once
// Evaluators run by the hosted back end: an evaluator's definition and targeting, its runs, the
// per-trace jobs of a run, drift findings about an evaluator version and a workspace's evaluator
// policy. Plain values: built from every field, compared field by field; definitions, scopes,
// runs and jobs also hash over every field (an optional adds a presence mark, an enumeration its
// text value).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/Foundation/Date.h"

namespace skorvel {

using EvaluatorDate = platform::foundation::Date;

// A new case needs a row and a larger size in its table in the .cpp, and an entry in the matching
// `all...` array below where there is one. Those arrays deduce their length from the list, so a
// forgotten case still compiles.
enum class EvaluatorCategory { quality, safety, grounding, toolUse, latency, cost, custom };
enum class EvaluatorLifecycle { enabled, disabled, draft, quarantined };
enum class EvaluatorRunStatus { scheduled, queued, running, completedWithFailures, succeeded, failed, timedOut, canceled };
enum class EvaluatorJobStatus { queued, retrying, running, completed, failed, timedOut };
enum class EvaluatorDriftSeverity { info, warning, critical };

// Each case with its text value, in declaration order.
template <class E>
using EvaluatorRawValues = std::span<const std::pair<std::string_view, E>>;
EvaluatorRawValues<EvaluatorCategory> rawValues(EvaluatorCategory);
EvaluatorRawValues<EvaluatorLifecycle> rawValues(EvaluatorLifecycle);
EvaluatorRawValues<EvaluatorRunStatus> rawValues(EvaluatorRunStatus);
EvaluatorRawValues<EvaluatorJobStatus> rawValues(EvaluatorJobStatus);
EvaluatorRawValues<EvaluatorDriftSeverity> rawValues(EvaluatorDriftSeverity);

std::string_view rawValue(EvaluatorCategory value);
std::string_view rawValue(EvaluatorLifecycle value);
std::string_view rawValue(EvaluatorRunStatus value);
std::string_view rawValue(EvaluatorJobStatus value);
std::string_view rawValue(EvaluatorDriftSeverity value);

// The case whose text value is exactly `text` (case-sensitive, nothing trimmed).
template <class E>
std::optional<E> evaluatorEnumFromRawValue(std::string_view text) {
  // `E{}` only selects the `rawValues` overload. The call is resolved by argument-dependent lookup
  // when the template is instantiated, so an enumeration whose overload is declared later, such as
  // `EvaluatorResultOutcome`, works too. "toolUse" matches the fourth category row, while
  // "tooluse" matches none.
  for (const auto& [raw, value] : rawValues(E{}))
    if (raw == text) return value;
  // Unknown text gets no default, so the caller decides; in the JSON form it fails the whole
  // record.
  return std::nullopt;
}

// Every case in declaration order; the job status has no such list.
inline constexpr std::array allEvaluatorCategories{
    EvaluatorCategory::quality, EvaluatorCategory::safety,  EvaluatorCategory::grounding, EvaluatorCategory::toolUse,
    EvaluatorCategory::latency, EvaluatorCategory::cost,    EvaluatorCategory::custom};
inline constexpr std::array allEvaluatorLifecycles{EvaluatorLifecycle::enabled, EvaluatorLifecycle::disabled,
                                                   EvaluatorLifecycle::draft, EvaluatorLifecycle::quarantined};
inline constexpr std::array allEvaluatorRunStatuses{
    EvaluatorRunStatus::scheduled, EvaluatorRunStatus::queued,   EvaluatorRunStatus::running,
    EvaluatorRunStatus::completedWithFailures, EvaluatorRunStatus::succeeded, EvaluatorRunStatus::failed,
    EvaluatorRunStatus::timedOut,  EvaluatorRunStatus::canceled};
inline constexpr std::array allEvaluatorDriftSeverities{EvaluatorDriftSeverity::info, EvaluatorDriftSeverity::warning,
                                                        EvaluatorDriftSeverity::critical};

struct EvaluatorTargetingScope {
  std::string summary;
  std::optional<std::string> environment;
  // No range is enforced. A NaN compares unequal to itself, so a scope holding one is not even
  // equal to its own copy; the JSON form refuses a fraction that is not finite.
  std::optional<double> samplingFraction;
  std::optional<std::string> appName;
  friend bool operator==(const EvaluatorTargetingScope&, const EvaluatorTargetingScope&) = default;
};

struct EvaluatorDefinition {
  std::string id;
  std::string name;
  std::string summary;
  EvaluatorCategory category = EvaluatorCategory::quality;
  std::string version;
  // A default-built definition starts as a draft, although `enabled` is the first case.
  EvaluatorLifecycle lifecycle = EvaluatorLifecycle::draft;
  EvaluatorTargetingScope scope;
  // The three last-run fields are independent: one can be set while the others are empty.
  std::optional<std::string> lastRunID;
  std::optional<EvaluatorDate> lastRunCompletedAt;
  std::optional<EvaluatorRunStatus> lastRunStatus;
  std::int64_t totalRunCount = 0;
  friend bool operator==(const EvaluatorDefinition&, const EvaluatorDefinition&) = default;
};

struct EvaluatorRun {
  std::string id;
  std::string definitionID;
  // Name and version are the run's own copies, so editing the definition afterwards leaves them as
  // they were.
  std::string definitionName;
  std::string definitionVersion;
  // Not optional, unlike the two dates after it: a queue date left at its default cannot be told
  // from one set to 0.
  EvaluatorDate queuedAt = 0;
  std::optional<EvaluatorDate> startedAt;
  std::optional<EvaluatorDate> completedAt;
  EvaluatorRunStatus status = EvaluatorRunStatus::queued;
  std::int64_t targetedTraceCount = 0;
  std::int64_t producedResultCount = 0;
  std::int64_t failedTraceCount = 0;
  std::optional<std::string> failureReason;
  std::int64_t retryCount = 0;
  std::optional<std::string> backendJobReference;
  friend bool operator==(const EvaluatorRun&, const EvaluatorRun&) = default;
};

struct EvaluatorJob {
  std::string id;
  std::string runID;
  std::string definitionID;
  std::string definitionVersionID;
  std::string traceID;
  EvaluatorJobStatus status = EvaluatorJobStatus::queued;
  std::int64_t attemptCount = 0;
  std::int64_t maxAttempts = 0;
  std::optional<std::string> failureReason;
  EvaluatorDate nextAttemptAt = 0;
  std::optional<EvaluatorDate> startedAt;
  std::optional<EvaluatorDate> finishedAt;
  friend bool operator==(const EvaluatorJob&, const EvaluatorJob&) = default;
};

// Has equality but no hash here, so using it as a key of an unordered container takes a separately
// supplied hasher.
struct EvaluatorDriftRecord {
  std::string id;
  std::string evaluatorID;
  std::string evaluatorVersionID;
  std::string runID;
  std::string kind;  // free text
  EvaluatorDriftSeverity severity = EvaluatorDriftSeverity::info;
  std::string summary;
  // Compared as text: two documents that differ only in spacing make the records unequal.
  std::string detailsJSON;  // a JSON document kept as text, never parsed here
  EvaluatorDate createdAt = 0;
  friend bool operator==(const EvaluatorDriftRecord&, const EvaluatorDriftRecord&) = default;
};

// A default-built policy is switched off with its rate and limits at 0. `updatedByUserID` and
// `updatedAt` take part in equality, so the same settings saved at another time give an unequal
// policy.
struct EvaluatorWorkspacePolicy {
  std::string workspaceID;
  bool enabled = false;
  bool autoTriggerEnabled = false;
  double defaultSampleRate = 0;
  std::int64_t maxConcurrentJobs = 0;
  std::int64_t maxMonthlyEvaluations = 0;
  std::int64_t monthlyBudgetCents = 0;
  std::int64_t estimatedCostPerEvaluationCents = 0;
  std::int64_t spikeLimitPerHour = 0;
  std::int64_t cooldownSeconds = 0;
  std::string providerRoutingJSON;  // a JSON document kept as text, never parsed here
  std::optional<std::string> updatedByUserID;
  EvaluatorDate updatedAt = 0;
  friend bool operator==(const EvaluatorWorkspacePolicy&, const EvaluatorWorkspacePolicy&) = default;
};

// Equal records give equal hashes, but `std::hash` promises the same number only within one run of
// the program, so these values are not fit for storing or sending.
std::size_t hashValue(const EvaluatorTargetingScope& value);
std::size_t hashValue(const EvaluatorDefinition& value);
std::size_t hashValue(const EvaluatorRun& value);
std::size_t hashValue(const EvaluatorJob& value);

}  // namespace skorvel

template <>
struct std::hash<skorvel::EvaluatorTargetingScope> {
  std::size_t operator()(const skorvel::EvaluatorTargetingScope& v) const { return skorvel::hashValue(v); }
};
template <>
struct std::hash<skorvel::EvaluatorDefinition> {
  std::size_t operator()(const skorvel::EvaluatorDefinition& v) const { return skorvel::hashValue(v); }
};
template <>
struct std::hash<skorvel::EvaluatorRun> {
  std::size_t operator()(const skorvel::EvaluatorRun& v) const { return skorvel::hashValue(v); }
};
template <>
struct std::hash<skorvel::EvaluatorJob> {
  std::size_t operator()(const skorvel::EvaluatorJob& v) const { return skorvel::hashValue(v); }
};
