#pragma once

// The kinds of work a trace contains, and its method summary (primary kind, at most two more).

#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace skorvel {

// Declaration order is the precedence order.
enum class InsightsMethodKind { tool, chat, agent, embed, safe, span };

inline constexpr std::array<InsightsMethodKind, 6> kInsightsMethodKindPrecedence{
    InsightsMethodKind::tool,  InsightsMethodKind::chat, InsightsMethodKind::agent,
    InsightsMethodKind::embed, InsightsMethodKind::safe, InsightsMethodKind::span};

// The case name: "tool", "chat", "agent", "embed", "safe", "span".
std::string_view rawValue(InsightsMethodKind kind);
std::optional<InsightsMethodKind> insightsMethodKindFromRawValue(std::string_view text);

struct InsightsMethodSummary {
  InsightsMethodKind primary = InsightsMethodKind::span;
  std::vector<InsightsMethodKind> secondary;  // at most two, precedence order, never the primary
  std::set<InsightsMethodKind> allKinds;      // never empty

  friend bool operator==(const InsightsMethodSummary&, const InsightsMethodSummary&) = default;
};

}  // namespace skorvel
