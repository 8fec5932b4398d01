/*
 * Maps stream categories to their text values and back.
 */
#include "Skorvel/Models/SpanInspector/SpanStreamCategory.h"

namespace skorvel {

std::string_view rawValue(SpanStreamCategory category) {
  switch (category) {
    case SpanStreamCategory::inference: return "INFERENCE";
    case SpanStreamCategory::tool: return "TOOL";
    case SpanStreamCategory::agent: return "AGENT";
    case SpanStreamCategory::embedding: return "EMBED";
    case SpanStreamCategory::safety: return "SAFETY";
  }
  return "INFERENCE";
}

// Searches through rawValue, so both directions share one set of texts: "EMBED" gives embedding,
// while "embed" or an empty string gives nullopt.
std::optional<SpanStreamCategory> spanStreamCategoryFromRawValue(std::string_view raw) {
  for (SpanStreamCategory category : allSpanStreamCategories)
    if (rawValue(category) == raw) return category;
  return std::nullopt;
}

}  // namespace skorvel
