#pragma once
// The pure rules the classic and refined evaluation designs share: score texts, the set search,
// the gates' fixed progress, status colours and the sparkline paths.
#include <QPainterPath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {

// A score as a whole hundredth, truncated toward zero ("71" for 0.71, "56" for 0.57). A score
// that is not a finite number shows "—"; a huge one is held to the 64-bit range first.
std::string scoreText(double score);
// The same followed by "%" ("—" alone when not finite).
std::string scorePercentText(double score);
// A score as a bar's fill: limited to 0...1, and 0 when not a finite number.
double scoreFraction(double score);

platform::ui::Color statusColor(EvaluationRunStatus status);

// The sets the rail lists for `query`: trimmed of spaces and tabs (not line breaks) and
// lower-cased; empty lists every set, else the sets whose name or detail contains it.
std::vector<EvaluationSetPreview> filteredSets(std::string_view query);

// The fixed fill of a gate's progress bar, chosen by its id (case-sensitive); 0.72 for others.
double gateProgress(const EvaluationGatePreview& gate);

// The classic trend line: the values scaled to the whole rectangle (smallest on the bottom edge,
// largest on the top), straight segments; empty for fewer than two values.
QPainterPath sparklinePath(std::span<const double> values, const platform::ui::Rect& r);
// The same line closed along the bottom edge.
QPainterPath sparklineAreaPath(std::span<const double> values, const platform::ui::Rect& r);

}  // namespace skorvel
