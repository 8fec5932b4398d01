#pragma once
// The categories of a span event stream, with their upper-case text values. Only a vocabulary:
// no title, symbol or colour goes with it.
#include <array>
#include <optional>
#include <string_view>

namespace skorvel {

enum class SpanStreamCategory { inference, tool, agent, embedding, safety };

inline constexpr std::array allSpanStreamCategories{SpanStreamCategory::inference, SpanStreamCategory::tool,
                                                    SpanStreamCategory::agent, SpanStreamCategory::embedding,
                                                    SpanStreamCategory::safety};

// "INFERENCE", "TOOL", "AGENT", "EMBED", "SAFETY".
std::string_view rawValue(SpanStreamCategory category);
// The case whose text value is exactly `raw` (upper case, nothing trimmed).
std::optional<SpanStreamCategory> spanStreamCategoryFromRawValue(std::string_view raw);

}  // namespace skorvel
