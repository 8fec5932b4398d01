#include "Skorvel/Playgrounds/Evaluation/Planning/EvalPlanningModel.h"

#include <algorithm>
#include <cmath>

#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"

namespace skorvel::evalplanning {

platform::ui::Color statusColor(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return EvaluationStyle::green;
    case EvaluationRunStatus::failed: return EvaluationStyle::red;
    case EvaluationRunStatus::queued: return EvaluationStyle::amber;
    case EvaluationRunStatus::running: return EvaluationStyle::blue;
  }
  return EvaluationStyle::blue;
}

long long wholePercent(double fraction) {
  const double percent = fraction * 100;
  if (!std::isfinite(percent)) return 0;
  return static_cast<long long>(std::clamp(std::trunc(percent), -1e15, 1e15));
}

double scoreBarWidth(double score) {
  if (!(score > 0)) return 0;
  return score < 1 ? 40 * score : 40;
}

RoadmapPlacement placement(std::string_view setID) {
  if (setID == "release") return {0.10, 0.66};
  if (setID == "safety") return {0.40, 0.60};
  if (setID == "tool") return {0.46, 0.60};
  if (setID == "grounding") return {0.60, 0.85};
  if (setID == "latency") return {0.05, 0.50};
  return {0.20, 0.70};
}

double roadmapBarWidth(const RoadmapPlacement& p, double laneWidth) {
  const double w = (p.end - p.start) * laneWidth;
  return w <= 24 ? 24 : w;
}

double roadmapProgressWidth(double progress, double barWidth) { return std::max(progress * barWidth - 4, 0.0); }

}  // namespace skorvel::evalplanning
