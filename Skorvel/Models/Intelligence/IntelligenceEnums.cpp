/*
 * Maps the intelligence enums to their wire text and back, and to the titles, colours, symbols and
 * weights used for display and ranking. One constexpr table per enum serves both directions of the
 * raw-value conversion, so the two cannot drift apart. Display values come from switches instead,
 * where the last return covers the enumerators that break out. A new enumerator therefore needs a
 * table row as well as a case in each switch over its enum.
 */
#include "Skorvel/Models/Intelligence/IntelligenceEnums.h"

#include <utility>

#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace {

// N must equal the number of rows. Too many rows do not compile, but too few leave trailing pairs
// holding the first enumerator and empty text, and reverse would then turn an empty raw value into
// that enumerator.
template <class E, std::size_t N>
using Table = std::array<std::pair<E, std::string_view>, N>;

// The unknown row makes the literal text "unknown" a recognised value, which is different from
// text that matches no row.
constexpr Table<IntelligenceClusterCategory, 7> categoryRaw{{{IntelligenceClusterCategory::quality, "quality"},
                                                             {IntelligenceClusterCategory::feedback, "feedback"},
                                                             {IntelligenceClusterCategory::review, "review"},
                                                             {IntelligenceClusterCategory::tooling, "tooling"},
                                                             {IntelligenceClusterCategory::behavior, "behavior"},
                                                             {IntelligenceClusterCategory::operations, "operations"},
                                                             {IntelligenceClusterCategory::unknown, "unknown"}}};
// Raw values use snake case, so they cannot be derived from the enumerator names: toolPathFailure
// is "tool_path_failure".
constexpr Table<IntelligenceClusterKind, 8> kindRaw{{{IntelligenceClusterKind::qualityRegression, "quality_regression"},
                                                     {IntelligenceClusterKind::negativeFeedback, "negative_feedback"},
                                                     {IntelligenceClusterKind::reviewEscalation, "review_escalation"},
                                                     {IntelligenceClusterKind::reviewFailure, "review_failure"},
                                                     {IntelligenceClusterKind::toolPathFailure, "tool_path_failure"},
                                                     {IntelligenceClusterKind::edgeCasePattern, "edge_case_pattern"},
                                                     {IntelligenceClusterKind::alertCorrelated, "alert_correlated"},
                                                     {IntelligenceClusterKind::unknown, "unknown"}}};
constexpr Table<IntelligenceClusterStatus, 3> statusRaw{{{IntelligenceClusterStatus::active, "active"},
                                                         {IntelligenceClusterStatus::monitoring, "monitoring"},
                                                         {IntelligenceClusterStatus::unknown, "unknown"}}};
constexpr Table<IntelligencePriorityBand, 5> bandRaw{{{IntelligencePriorityBand::critical, "critical"},
                                                      {IntelligencePriorityBand::high, "high"},
                                                      {IntelligencePriorityBand::medium, "medium"},
                                                      {IntelligencePriorityBand::low, "low"},
                                                      {IntelligencePriorityBand::unknown, "unknown"}}};
// The version row is the one whose text differs in wording from its enumerator: "app_version".
// This text is also what segmentedSummary sends as the segment query value. There is no unknown
// row because the enum has no such member.
constexpr Table<IntelligenceSegmentDimension, 8> dimensionRaw{{{IntelligenceSegmentDimension::project, "project"},
                                                               {IntelligenceSegmentDimension::app, "app"},
                                                               {IntelligenceSegmentDimension::environment, "environment"},
                                                               {IntelligenceSegmentDimension::version, "app_version"},
                                                               {IntelligenceSegmentDimension::platform, "platform"},
                                                               {IntelligenceSegmentDimension::provider, "provider"},
                                                               {IntelligenceSegmentDimension::model, "model"},
                                                               {IntelligenceSegmentDimension::toolPath, "tool_path"}}};

// A linear scan is enough for at most eight rows. The returned view points at a string literal, so
// it stays valid for the whole program. A value without a row gives an empty view rather than an
// error.
template <class E, std::size_t N>
std::string_view lookUp(const Table<E, N>& table, E value) {
  for (const auto& [e, text] : table)
    if (e == value) return text;
  return {};
}

// Returns nullopt for unmatched text and leaves the fallback to the caller. With bandRaw, "high"
// gives high, "unknown" gives unknown, and "High" or "urgent" gives nullopt.
template <class E, std::size_t N>
std::optional<E> reverse(const Table<E, N>& table, std::string_view raw) {
  for (const auto& [e, text] : table)
    if (text == raw) return e;
  return std::nullopt;
}

}  // namespace

// Overload resolution on the enum type picks the table, so callers can write rawValue(v) for any
// of the five enums.
std::string_view rawValue(IntelligenceClusterCategory v) { return lookUp(categoryRaw, v); }
std::string_view rawValue(IntelligenceClusterKind v) { return lookUp(kindRaw, v); }
std::string_view rawValue(IntelligenceClusterStatus v) { return lookUp(statusRaw, v); }
std::string_view rawValue(IntelligencePriorityBand v) { return lookUp(bandRaw, v); }
std::string_view rawValue(IntelligenceSegmentDimension v) { return lookUp(dimensionRaw, v); }

// The reverse functions need separate names because they all take a string_view, and C++ cannot
// overload on the return type alone.
std::optional<IntelligenceClusterCategory> intelligenceCategory(std::string_view raw) { return reverse(categoryRaw, raw); }
std::optional<IntelligenceClusterKind> intelligenceKind(std::string_view raw) { return reverse(kindRaw, raw); }
std::optional<IntelligenceClusterStatus> intelligenceStatus(std::string_view raw) { return reverse(statusRaw, raw); }
std::optional<IntelligencePriorityBand> intelligenceBand(std::string_view raw) { return reverse(bandRaw, raw); }
std::optional<IntelligenceSegmentDimension> intelligenceDimension(std::string_view raw) {
  return reverse(dimensionRaw, raw);
}

// These switches have no default, which lets a compiler warn when an enumerator is added without a
// case.
std::string_view title(IntelligenceClusterCategory v) {
  switch (v) {
    case IntelligenceClusterCategory::quality: return "Quality";
    case IntelligenceClusterCategory::feedback: return "Feedback";
    case IntelligenceClusterCategory::review: return "Review";
    case IntelligenceClusterCategory::tooling: return "Tooling";
    case IntelligenceClusterCategory::behavior: return "Behavior";
    case IntelligenceClusterCategory::operations: return "Operations";
    case IntelligenceClusterCategory::unknown: break;
  }
  // Reached for unknown, and also for a value cast from an integer outside the enum.
  return "Other";
}

std::string_view title(IntelligenceClusterKind v) {
  switch (v) {
    case IntelligenceClusterKind::qualityRegression: return "Quality regression";
    case IntelligenceClusterKind::negativeFeedback: return "Negative feedback";
    case IntelligenceClusterKind::reviewEscalation: return "Review escalation";
    case IntelligenceClusterKind::reviewFailure: return "Review failure";
    case IntelligenceClusterKind::toolPathFailure: return "Tool path failure";
    // The title is shorter than the raw value "edge_case_pattern", so a title cannot be used to
    // recover the raw text.
    case IntelligenceClusterKind::edgeCasePattern: return "Edge case";
    case IntelligenceClusterKind::alertCorrelated: return "Alert correlated";
    case IntelligenceClusterKind::unknown: break;
  }
  // The unknown wording differs by enum: "Unspecified" for a kind, "Other" for a category,
  // "Unknown" for a status or band.
  return "Unspecified";
}

std::string_view title(IntelligenceClusterStatus v) {
  switch (v) {
    case IntelligenceClusterStatus::active: return "Active";
    case IntelligenceClusterStatus::monitoring: return "Monitoring";
    case IntelligenceClusterStatus::unknown: break;
  }
  return "Unknown";
}

std::string_view title(IntelligencePriorityBand v) {
  switch (v) {
    case IntelligencePriorityBand::critical: return "Critical";
    case IntelligencePriorityBand::high: return "High";
    case IntelligencePriorityBand::medium: return "Medium";
    case IntelligencePriorityBand::low: return "Low";
    case IntelligencePriorityBand::unknown: break;
  }
  return "Unknown";
}

std::string_view title(IntelligenceSegmentDimension v) {
  switch (v) {
    case IntelligenceSegmentDimension::project: return "Project";
    case IntelligenceSegmentDimension::app: return "App";
    case IntelligenceSegmentDimension::environment: return "Environment";
    case IntelligenceSegmentDimension::version: return "Version";
    case IntelligenceSegmentDimension::platform: return "Platform";
    case IntelligenceSegmentDimension::provider: return "Provider";
    case IntelligenceSegmentDimension::model: return "Model";
    // toolPath is a real dimension, not a fallback; it simply takes its title from the final
    // return. A dimension added without a case would be titled "Tool path" too.
    case IntelligenceSegmentDimension::toolPath: break;
  }
  return "Tool path";
}

// The palette is shared with the priority bands: active has the same colour as critical, and
// monitoring the same as medium. A colour alone therefore does not say which of the two scales it
// belongs to.
platform::ui::Color tint(IntelligenceClusterStatus v) {
  switch (v) {
    case IntelligenceClusterStatus::active: return LinearPalette::danger;
    case IntelligenceClusterStatus::monitoring: return LinearPalette::info;
    case IntelligenceClusterStatus::unknown: break;
  }
  return LinearPalette::textFaint;
}

platform::ui::Color tint(IntelligencePriorityBand v) {
  switch (v) {
    case IntelligencePriorityBand::critical: return LinearPalette::danger;
    case IntelligencePriorityBand::high: return LinearPalette::warning;
    case IntelligencePriorityBand::medium: return LinearPalette::info;
    // low and unknown share the faint text colour on purpose of the shared break, so only the
    // title or raw value tells them apart.
    case IntelligencePriorityBand::low:
    case IntelligencePriorityBand::unknown: break;
  }
  return LinearPalette::textFaint;
}

// Only categories have symbols here. The strings are lookup names, not display text, so they must
// keep their exact spelling.
std::string_view symbolName(IntelligenceClusterCategory v) {
  switch (v) {
    case IntelligenceClusterCategory::quality: return "checkmark.seal";
    case IntelligenceClusterCategory::feedback: return "hand.thumbsdown";
    case IntelligenceClusterCategory::review: return "checklist.checked";
    case IntelligenceClusterCategory::tooling: return "wrench.and.screwdriver";
    case IntelligenceClusterCategory::behavior: return "waveform.path.ecg";
    case IntelligenceClusterCategory::operations: return "gauge.with.dots.needle.bottom.50percent";
    // An unknown category still gets a symbol, so callers never receive an empty name.
    case IntelligenceClusterCategory::unknown: break;
  }
  return "questionmark.circle";
}

// Weights run opposite to the declaration order: critical is declared first, with underlying value
// 0, but weighs 4. Ranking by weight therefore sorts in descending order, so high (3) comes before
// low (1).
int rankingWeight(IntelligencePriorityBand v) {
  switch (v) {
    case IntelligencePriorityBand::critical: return 4;
    case IntelligencePriorityBand::high: return 3;
    case IntelligencePriorityBand::medium: return 2;
    case IntelligencePriorityBand::low: return 1;
    case IntelligencePriorityBand::unknown: break;
  }
  // Zero places unknown below low, so an unrecognised urgency never outranks a stated one.
  return 0;
}

}  // namespace skorvel
