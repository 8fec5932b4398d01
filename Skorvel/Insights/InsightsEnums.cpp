/*
 * Converts the insights enums to their text names and back. The way back searches a list of cases
 * for the one whose rawValue equals the text, so each spelling stands in one place. A new case
 * therefore needs both a name in rawValue and an entry in the list handed to fromRaw. Unknown text
 * yields no value, while an unknown enum value gets a fixed name.
 */
#include "Skorvel/Insights/InsightsMethodKind.h"
#include "Skorvel/Insights/InsightsQuickFilter.h"
#include "Skorvel/Insights/InsightsToolCallRecord.h"

namespace skorvel {

namespace {

// The match is exact and case-sensitive: "tool" finds a kind, "Tool" does not. The overload of
// rawValue is picked by the enum type E.
template <class E, std::size_t N>
std::optional<E> fromRaw(std::string_view text, const std::array<E, N>& cases) {
  for (E e : cases)
    if (rawValue(e) == text) return e;
  return std::nullopt;
}

}  // namespace

std::string_view rawValue(InsightsMethodKind kind) {
  switch (kind) {
    case InsightsMethodKind::tool: return "tool";
    case InsightsMethodKind::chat: return "chat";
    case InsightsMethodKind::agent: return "agent";
    case InsightsMethodKind::embed: return "embed";
    case InsightsMethodKind::safe: return "safe";
    case InsightsMethodKind::span: return "span";
  }
  return "span";
}

std::optional<InsightsMethodKind> insightsMethodKindFromRawValue(std::string_view text) {
  // The precedence array doubles as the full list of kinds; its order does not affect the result
  // because the names differ.
  return fromRaw(text, kInsightsMethodKindPrecedence);
}

std::string_view rawValue(InsightsQuickFilter filter) {
  switch (filter) {
    // "none" is a filter of its own, so reading it back gives a value, unlike unknown text.
    case InsightsQuickFilter::none: return "none";
    case InsightsQuickFilter::linkedOnly: return "linkedOnly";
    case InsightsQuickFilter::toolErrors: return "toolErrors";
    case InsightsQuickFilter::slowInference: return "slowInference";
    case InsightsQuickFilter::redactedOnly: return "redactedOnly";
    case InsightsQuickFilter::highOutputTokens: return "highOutputTokens";
  }
  return "none";
}

std::optional<InsightsQuickFilter> insightsQuickFilterFromRawValue(std::string_view text) {
  return fromRaw(text, kAllInsightsQuickFilters);
}

std::string_view rawValue(InsightsToolCallKind kind) {
  // The underscore is there because `explicit` is a C++ keyword; the text form drops it.
  return kind == InsightsToolCallKind::explicit_ ? "explicit" : "inferred";
}

std::string_view rawValue(InsightsToolCallSource source) {
  switch (source) {
    case InsightsToolCallSource::span: return "span";
    case InsightsToolCallSource::status: return "status";
    case InsightsToolCallSource::error: return "error";
    case InsightsToolCallSource::event: return "event";
  }
  return "span";
}

std::string_view rawValue(InsightsToolCallConfidence confidence) {
  switch (confidence) {
    case InsightsToolCallConfidence::high: return "high";
    case InsightsToolCallConfidence::medium: return "medium";
    case InsightsToolCallConfidence::low: return "low";
  }
  // A value outside the cases gets the lowest confidence rather than a higher one.
  return "low";
}

std::optional<InsightsToolCallKind> insightsToolCallKindFromRawValue(std::string_view text) {
  return fromRaw(text, std::array{InsightsToolCallKind::explicit_, InsightsToolCallKind::inferred});
}

std::optional<InsightsToolCallSource> insightsToolCallSourceFromRawValue(std::string_view text) {
  // The array's element type and size are deduced, but a source left out of this list could not be
  // read back.
  return fromRaw(text, std::array{InsightsToolCallSource::span, InsightsToolCallSource::status,
                                  InsightsToolCallSource::error, InsightsToolCallSource::event});
}

std::optional<InsightsToolCallConfidence> insightsToolCallConfidenceFromRawValue(std::string_view text) {
  return fromRaw(text, std::array{InsightsToolCallConfidence::high, InsightsToolCallConfidence::medium,
                                  InsightsToolCallConfidence::low});
}

}  // namespace skorvel
