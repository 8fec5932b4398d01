#pragma once

// A compact card that presents one quality report: tier and score, a small dashboard of figures
// with a progress bar that fills up to the score, the summary, issues, suggestions and strengths.
// Stateless apart from the animated score of the bar.

#include <string>
#include <string_view>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Insights/PromptResponseQualityReport.h"

namespace skorvel {

struct PromptResponseQualityPopover {
  std::string title;
  PromptResponseQualityReport report;
  platform::ui::Color accent;

  struct State {
    double animatedScore = 0;
  };

  platform::ui::View body(State& state, platform::ui::Context& ctx) const;

  // The colour of a tier ("S+" ... "F") and of a severity, and the severity's badge text.
  static platform::ui::Color tierColor(std::string_view tier);
  static platform::ui::Color severityColor(PromptResponseIssueSeverity severity);
  static std::string severityBadgeText(PromptResponseIssueSeverity severity);
  // The badge text: tier, " • ", score ("S+ • 97").
  static std::string tierBadgeText(const PromptResponseQualityReport& report);
};

}  // namespace skorvel
