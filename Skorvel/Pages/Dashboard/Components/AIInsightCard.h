#pragma once
// A card of insights: each row with a domain-coloured bar, title, body with bold runs, a meta line
// and up to two action buttons; rows fade and rise in one after another.
#include <functional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Dashboard/Model/AIInsight.h"

namespace skorvel {

platform::ui::Color insightDomainColor(AIInsight::Domain domain);

// The body text with its "**" runs in semibold.
platform::ui::View BoldMarkupText(const std::string& text);

struct AIInsightCard {
  std::vector<AIInsight> insights;
  std::function<void(const AIInsight&, DashboardInsightAction)> onAction;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
