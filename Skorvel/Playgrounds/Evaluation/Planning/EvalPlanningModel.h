#pragma once
// The planning mocks' derived figures: whole percentages, the run score bar, the status colours
// and the roadmap's placements of the preview sets.
#include <string>
#include <string_view>

#include "Platform/UI/Color.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel::evalplanning {

// passed green, failed red, queued amber, running blue.
platform::ui::Color statusColor(EvaluationRunStatus status);
// The fraction times 100 with its fractional part dropped: 0.829 gives 82; not finite gives 0.
long long wholePercent(double fraction);
// The run score bar's fill of a 40-point track: 40 × score, none below 0, all of it from 1.
double scoreBarWidth(double score);

struct RoadmapPlacement {
  double start = 0;
  double end = 0;
  friend bool operator==(const RoadmapPlacement&, const RoadmapPlacement&) = default;
};
// The set's span on the timeline; 0.20 to 0.70 for a set the table does not know.
RoadmapPlacement placement(std::string_view setID);
// The bar's width on a lane of `laneWidth`: the span, never below 24.
double roadmapBarWidth(const RoadmapPlacement& placement, double laneWidth);
// The progress fill inside a bar of `barWidth`: progress × width − 4, never below 0.
double roadmapProgressWidth(double progress, double barWidth);

}  // namespace skorvel::evalplanning
