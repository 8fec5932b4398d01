#pragma once
// Badges and placeholders of the evaluation screens: a run-status pill, a tier badge, an empty
// section and a strip of labelled metrics. Each is drawn from its inputs alone.
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Evals/EvalModels.h"

namespace skorvel {

namespace EvalQualityScoreHelper {
// The colour of a tier letter ("F" ... "S+", any case, nothing trimmed); faint for anything else.
platform::ui::Color tierColor(std::string_view tier);
}  // namespace EvalQualityScoreHelper

struct EvalStatusPill {
  EvalRunStatus status = EvalRunStatus::passed;
  static std::string label(EvalRunStatus status);
  static platform::ui::Color color(EvalRunStatus status);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct EvalTierBadge {
  enum class Size { small, large };
  std::string tier;
  Size size = Size::small;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct EvalEmptySection {
  std::string icon;
  std::string title;
  std::string explanation;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct EvalMetricStrip {
  std::vector<std::pair<std::string, std::string>> metrics;  // label, value
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
