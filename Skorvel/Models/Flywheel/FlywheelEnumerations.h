/*
 * Defines the enumerations and one compile-time table per enumeration that pairs its cases with
 * their texts. Both conversions scan that same table, rawValue from case to text and fromRawValue
 * from text to case, so the two directions cannot disagree as long as cases and texts are unique
 * within a table. The tables are filled through a macro that is undefined again once the last one
 * is written.
 */
#pragma once
// The enumerations of the flywheel records with their raw texts. A text becomes a case only when
// it is exactly one of the raw values (case-sensitive, nothing trimmed); what an unknown text
// becomes is the reader's decision.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace skorvel {

// A case added to one of these enumerations also needs a pair in its table and a higher count
// there; without the pair, rawValue returns an empty text and fromRawValue never produces the
// case.
enum class EvalCaseProvenanceKind { traceSummary, alert, intelligenceCluster, traceReview };
enum class ReplayRunStatus { queued, running, succeeded, completedWithRegressions, completedWithFailures, failed };
enum class CaseOutcome { improved, regressed, equivalent, error, skipped };
// Declared from most to least severe, so the built-in < puts blocking first and low last;
// reordering the cases would change such comparisons.
enum class RegressionSeverity { blocking, high, medium, low };
enum class ComparisonVerdict { pass, fail, ambiguous, incomplete };
enum class RemediationStatus { open, inProgress, validating, closed };
enum class ReleaseRecommendation { ship, holdForReview, doNotShip };

// Left undefined on purpose of the lookup: using rawValue or fromRawValue with an enumeration that
// has no table fails to compile.
template <class E>
struct RawValues;

// N must equal the number of pairs. A smaller N does not compile, but a larger one pads the table
// with value-initialized pairs, whose empty text fromRawValue would accept as the case with value
// zero. The pairs arrive as variadic arguments because the preprocessor splits them at the commas
// inside their braces.
#define SKORVEL_RAW_VALUES(E, N, ...)                                                     \
  template <>                                                                              \
  struct RawValues<E> {                                                                    \
    static constexpr std::array<std::pair<E, std::string_view>, N> table{{__VA_ARGS__}}; \
  };

SKORVEL_RAW_VALUES(EvalCaseProvenanceKind, 4, {EvalCaseProvenanceKind::traceSummary, "trace_summary"},
                   {EvalCaseProvenanceKind::alert, "alert"},
                   {EvalCaseProvenanceKind::intelligenceCluster, "intelligence_cluster"},
                   {EvalCaseProvenanceKind::traceReview, "trace_review"})
SKORVEL_RAW_VALUES(ReplayRunStatus, 6, {ReplayRunStatus::queued, "queued"}, {ReplayRunStatus::running, "running"},
                   {ReplayRunStatus::succeeded, "succeeded"},
                   {ReplayRunStatus::completedWithRegressions, "completed_with_regressions"},
                   {ReplayRunStatus::completedWithFailures, "completed_with_failures"},
                   {ReplayRunStatus::failed, "failed"})
SKORVEL_RAW_VALUES(CaseOutcome, 5, {CaseOutcome::improved, "improved"}, {CaseOutcome::regressed, "regressed"},
                   {CaseOutcome::equivalent, "equivalent"}, {CaseOutcome::error, "error"},
                   {CaseOutcome::skipped, "skipped"})
SKORVEL_RAW_VALUES(RegressionSeverity, 4, {RegressionSeverity::blocking, "blocking"},
                   {RegressionSeverity::high, "high"}, {RegressionSeverity::medium, "medium"},
                   {RegressionSeverity::low, "low"})
SKORVEL_RAW_VALUES(ComparisonVerdict, 4, {ComparisonVerdict::pass, "pass"}, {ComparisonVerdict::fail, "fail"},
                   {ComparisonVerdict::ambiguous, "ambiguous"}, {ComparisonVerdict::incomplete, "incomplete"})
SKORVEL_RAW_VALUES(RemediationStatus, 4, {RemediationStatus::open, "open"},
                   {RemediationStatus::inProgress, "in_progress"}, {RemediationStatus::validating, "validating"},
                   {RemediationStatus::closed, "closed"})
SKORVEL_RAW_VALUES(ReleaseRecommendation, 3, {ReleaseRecommendation::ship, "ship"},
                   {ReleaseRecommendation::holdForReview, "hold_for_review"},
                   {ReleaseRecommendation::doNotShip, "do_not_ship"})

#undef SKORVEL_RAW_VALUES

template <class E>
constexpr std::string_view rawValue(E value) {
  // A linear scan that returns the first match; the view refers to a string literal, so it stays
  // valid for the whole program.
  for (const auto& [c, raw] : RawValues<E>::table)
    if (c == value) return raw;
  // A value without a pair in the table gives an empty view rather than an error.
  return {};
}

template <class E>
constexpr std::optional<E> fromRawValue(std::string_view text) {
  // For RemediationStatus, "in_progress" matches the second pair and gives inProgress, while
  // "inProgress" matches none and gives nullopt.
  for (const auto& [c, raw] : RawValues<E>::table)
    if (raw == text) return c;
  return std::nullopt;
}

}  // namespace skorvel
