/*
 * Translates the evaluation enumerations to and from their raw strings and normalizes small values
 * such as tiers, gate limits, optional text and dates. The tables at the top are the single source
 * for both directions: a rawValue overload searches its table by enumerator, and the matching
 * evalEnumFromRawValue specialization searches the same table by text. Two types stand apart: the
 * diff block kind is only turned into text, by a switch, and TraceRuntimeFilter is parsed by its
 * own helper. Nothing here keeps mutable state, so the functions can be called in any order.
 */
#include "Skorvel/Evals/EvalModels.h"

#include <array>
#include <utility>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"

namespace skorvel {
namespace {

// N is written by hand and has to equal the number of rows. Too small doesn't compile, but too
// large does: the spare rows are value-initialized to the first enumerator with an empty name, and
// parse() would then accept "" as that enumerator.
template <class E, std::size_t N>
using Names = std::array<std::pair<E, std::string_view>, N>;

// The strings are also the JSON form, so changing one makes records already stored under the old
// spelling fail to match. An enumerator added in the header needs a row here and a larger N; the
// compiler doesn't report a missing row.
constexpr Names<EvalRunMode, 2> runModes{{{EvalRunMode::replay, "replay"}, {EvalRunMode::live, "live"}}};
constexpr Names<EvalPinStrictness, 2> strictness{
    {{EvalPinStrictness::required, "required"}, {EvalPinStrictness::preferred, "preferred"}}};
constexpr Names<EvalRunStatus, 5> runStatuses{{{EvalRunStatus::running, "running"},
                                                {EvalRunStatus::passed, "passed"},
                                                {EvalRunStatus::failed, "failed"},
                                                {EvalRunStatus::partial, "partial"},
                                                {EvalRunStatus::error, "error"}}};
constexpr Names<EvalItemStatus, 3> itemStatuses{
    {{EvalItemStatus::passed, "passed"}, {EvalItemStatus::failed, "failed"}, {EvalItemStatus::error, "error"}}};
constexpr Names<EvalViolationType, 6> violationTypes{{{EvalViolationType::tierDrop, "tierDrop"},
                                                       {EvalViolationType::newHighIssue, "newHighIssue"},
                                                       {EvalViolationType::citationBreach, "citationBreach"},
                                                       {EvalViolationType::tokenIncrease, "tokenIncrease"},
                                                       {EvalViolationType::pinUnavailable, "pinUnavailable"},
                                                       {EvalViolationType::determinismMismatch, "determinismMismatch"}}};
constexpr Names<EvalViolationSeverity, 3> severities{{{EvalViolationSeverity::high, "high"},
                                                       {EvalViolationSeverity::medium, "medium"},
                                                       {EvalViolationSeverity::low, "low"}}};
constexpr Names<EvalPinResolutionSource, 5> pinSources{{{EvalPinResolutionSource::itemPin, "itemPin"},
                                                         {EvalPinResolutionSource::setDefault, "setDefault"},
                                                         {EvalPinResolutionSource::requestPayload, "requestPayload"},
                                                         {EvalPinResolutionSource::fallback, "fallback"},
                                                         {EvalPinResolutionSource::none, "none"}}};
constexpr Names<EvalQueueJobStatus, 6> jobStatuses{{{EvalQueueJobStatus::pending, "pending"},
                                                     {EvalQueueJobStatus::running, "running"},
                                                     {EvalQueueJobStatus::completed, "completed"},
                                                     {EvalQueueJobStatus::failed, "failed"},
                                                     {EvalQueueJobStatus::canceled, "canceled"},
                                                     {EvalQueueJobStatus::interrupted, "interrupted"}}};
constexpr Names<EvalTrendWindow, 4> trendWindows{{{EvalTrendWindow::sevenDays, "sevenDays"},
                                                   {EvalTrendWindow::thirtyDays, "thirtyDays"},
                                                   {EvalTrendWindow::ninetyDays, "ninetyDays"},
                                                   {EvalTrendWindow::all, "all"}}};

// Linear search over a handful of rows. The view points at a string literal, so callers may keep
// it for as long as they like. A value without a row yields an empty view rather than an error.
template <class E, std::size_t N>
std::string_view nameOf(const Names<E, N>& names, E value) {
  for (const auto& [e, name] : names) {
    if (e == value) return name;
  }
  return {};
}

// The reverse search compares the whole text byte for byte: "live" gives EvalRunMode::live, while
// "Live" or "live " gives nothing. Callers decide what an unknown string means, whether a default
// or a failure.
template <class E, std::size_t N>
std::optional<E> parse(const Names<E, N>& names, std::string_view raw) {
  for (const auto& [e, name] : names) {
    if (name == raw) return e;
  }
  return std::nullopt;
}

}  // namespace

std::string_view rawValue(EvalRunMode value) { return nameOf(runModes, value); }
std::string_view rawValue(EvalPinStrictness value) { return nameOf(strictness, value); }
std::string_view rawValue(EvalRunStatus value) { return nameOf(runStatuses, value); }
std::string_view rawValue(EvalItemStatus value) { return nameOf(itemStatuses, value); }
std::string_view rawValue(EvalViolationType value) { return nameOf(violationTypes, value); }
std::string_view rawValue(EvalViolationSeverity value) { return nameOf(severities, value); }
std::string_view rawValue(EvalPinResolutionSource value) { return nameOf(pinSources, value); }
std::string_view rawValue(EvalQueueJobStatus value) { return nameOf(jobStatuses, value); }
std::string_view rawValue(EvalTrendWindow value) { return nameOf(trendWindows, value); }

// Written as a switch without a default so that compilers which check enumeration switches can
// warn about a kind that has no case. The return after it covers values outside the enumerators.
// There is no parsing counterpart because diff blocks are never read from JSON.
std::string_view rawValue(EvalItemDiffBlock::Kind kind) {
  switch (kind) {
    case EvalItemDiffBlock::Kind::unchanged: return "unchanged";
    case EvalItemDiffBlock::Kind::added: return "added";
    case EvalItemDiffBlock::Kind::removed: return "removed";
    case EvalItemDiffBlock::Kind::changed: return "changed";
  }
  return {};
}

template <>
std::optional<EvalRunMode> evalEnumFromRawValue<EvalRunMode>(std::string_view raw) {
  return parse(runModes, raw);
}
template <>
std::optional<EvalPinStrictness> evalEnumFromRawValue<EvalPinStrictness>(std::string_view raw) {
  return parse(strictness, raw);
}
template <>
std::optional<EvalRunStatus> evalEnumFromRawValue<EvalRunStatus>(std::string_view raw) {
  return parse(runStatuses, raw);
}
template <>
std::optional<EvalItemStatus> evalEnumFromRawValue<EvalItemStatus>(std::string_view raw) {
  return parse(itemStatuses, raw);
}
template <>
std::optional<EvalViolationType> evalEnumFromRawValue<EvalViolationType>(std::string_view raw) {
  return parse(violationTypes, raw);
}
template <>
std::optional<EvalViolationSeverity> evalEnumFromRawValue<EvalViolationSeverity>(std::string_view raw) {
  return parse(severities, raw);
}
template <>
std::optional<EvalPinResolutionSource> evalEnumFromRawValue<EvalPinResolutionSource>(std::string_view raw) {
  return parse(pinSources, raw);
}
template <>
std::optional<EvalQueueJobStatus> evalEnumFromRawValue<EvalQueueJobStatus>(std::string_view raw) {
  return parse(jobStatuses, raw);
}
template <>
std::optional<EvalTrendWindow> evalEnumFromRawValue<EvalTrendWindow>(std::string_view raw) {
  return parse(trendWindows, raw);
}
// The names of this type belong to TraceRuntimeFilters, so no table is repeated here. The
// specialization lets generic code parse it through the same call as the evaluation enumerations.
template <>
std::optional<TraceRuntimeFilter> evalEnumFromRawValue<TraceRuntimeFilter>(std::string_view raw) {
  return TraceRuntimeFilters::fromRawValue(raw);
}

// Turns a letter into a number so that tiers can be subtracted: "a" gives 4 and "C" gives 2, a
// distance of two bands. Text is not trimmed, and unlisted forms such as "A-" give 0, one below
// "D".
EvalTierBand EvalTierBand::fromTier(std::string_view tier) {
  const std::string upper = platform::foundation::uppercased(tier);
  static constexpr std::array<std::pair<std::string_view, int>, 6> bands{
      {{"S+", 6}, {"S", 5}, {"A", 4}, {"B", 3}, {"C", 2}, {"D", 1}}};
  // Whole strings are compared, not prefixes, so "S+" can't be taken for "S" and the order of the
  // rows doesn't matter.
  for (const auto& [letter, value] : bands) {
    if (upper == letter) return {value};
  }
  return {0};
}

// Works on a copy and leaves the original as it was; the two flags pass through unchanged. For
// example, 9 bands and -5 percent come back as 6 and 0.
EvalGateConfig EvalGateConfig::clamped() const {
  EvalGateConfig out = *this;
  // Tier bands run from 0 to 6, so 6 is the largest drop there can be and a higher limit would
  // mean nothing more.
  if (out.maxTierDropBands < 0) out.maxTierDropBands = 0;
  if (out.maxTierDropBands > 6) out.maxTierDropBands = 6;
  // The negated comparison also catches NaN, for which every ordered comparison is false; written
  // as "< 0" it would let NaN through, and the JSON encoder fails on non-finite numbers. Positive
  // infinity passes this line and becomes 500 on the next.
  if (!(out.maxTokenIncreasePercent > 0)) out.maxTokenIncreasePercent = 0;
  if (out.maxTokenIncreasePercent > 500) out.maxTokenIncreasePercent = 500;
  return out;
}

// Returns an owned string, so the result stays valid after the buffer behind `text` is gone.
std::string evalTrimmed(std::string_view text) { return std::string(platform::foundation::trimWhitespace(text)); }

// Trimming comes before the emptiness test, so "  " counts as absent and " x " becomes "x".
std::optional<std::string> evalNormalizedNonEmpty(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string trimmed = evalTrimmed(*text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

// The host's time zone is looked up on each call, so the same date can read differently on another
// machine or after a zone change. Dates within one minute give the same text, so it can't serve as
// a unique key.
std::string evalLocalMinuteText(EvalDate date) {
  return platform::foundation::formatDate(date, "yyyy-MM-dd HH:mm", platform::foundation::hostTimeZoneID());
}

}  // namespace skorvel
