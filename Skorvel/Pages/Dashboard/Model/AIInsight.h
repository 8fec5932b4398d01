#pragma once
// A rule-made finding about the traces in view: headline, body with "**" bold runs, the area it
// concerns, a time word, a context line and up to two actions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"

namespace skorvel {

struct AIInsight {
  enum class Severity { warning, info, suggestion };
  enum class Domain { perf, pipeline, hardware, health };

  std::string id;
  std::string title;
  std::string body;
  Severity severity = Severity::info;
  Domain domain = Domain::perf;
  std::string timestamp;
  std::string detail;
  std::optional<std::string> primaryAction;
  std::optional<std::string> secondaryAction;
  std::optional<DashboardInsightAction> primaryActionKind;
  std::optional<DashboardInsightAction> secondaryActionKind;
};

// One run of an insight body: its text and whether it is bold.
struct BoldMarkupRun {
  std::string text;
  bool bold = false;
  friend bool operator==(const BoldMarkupRun&, const BoldMarkupRun&) = default;
};

// Splits at "**" pairs, left to right; an unmatched marker and all after it stay plain. Empty bold
// runs are kept (they draw nothing).
std::vector<BoldMarkupRun> splitBoldMarkup(std::string_view text);

}  // namespace skorvel
