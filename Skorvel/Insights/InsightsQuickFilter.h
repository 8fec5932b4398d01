#pragma once

// The quick filters of an insights list; the application state holds the current one.

#include <array>
#include <optional>
#include <string_view>

namespace skorvel {

enum class InsightsQuickFilter { none, linkedOnly, toolErrors, slowInference, redactedOnly, highOutputTokens };

inline constexpr std::array<InsightsQuickFilter, 6> kAllInsightsQuickFilters{
    InsightsQuickFilter::none,          InsightsQuickFilter::linkedOnly,   InsightsQuickFilter::toolErrors,
    InsightsQuickFilter::slowInference, InsightsQuickFilter::redactedOnly, InsightsQuickFilter::highOutputTokens};

// The case name, e.g. "linkedOnly".
std::string_view rawValue(InsightsQuickFilter filter);
std::optional<InsightsQuickFilter> insightsQuickFilterFromRawValue(std::string_view text);

}  // namespace skorvel
