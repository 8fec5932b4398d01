#pragma once
// The release-gate cycle page: a header with its progress ring, four statistic cards, the gates
// laid out over the cycle's days like a Gantt chart, and a bottom strip of badges and a key hint.
// Fixed sample data; only the cards' spotlight follows the pointer.
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel {

namespace cycle {
// start + k × step for k = 0, 1, …, each from the start, while within `limit` (at most for a rising
// step, at least for a falling one); at most 1,000 values, none for a step of 0.
std::vector<double> series(double start, double step, double limit);

struct DaySpan {
  int lower = 1, upper = 1;
  friend bool operator==(const DaySpan&, const DaySpan&) = default;
};
// The named gates' spans; any other takes (index + 1) … cycleDays, or none when that would start
// after the last day.
std::optional<DaySpan> gateSpan(std::string_view id, int index, int cycleDays);

struct BarPlacement {
  double x = 0, width = 0;
};
// In a timeline `width` wide: 3 points into the first day to 3 before the end of the last, never
// narrower than 8.
BarPlacement barPlacement(DaySpan span, int cycleDays, double width);
// The middle of the current day's column.
double markerX(int elapsedDays, int cycleDays, double width);
}  // namespace cycle

struct EvalLinearCycleVariant {
  int cycleDays = 8;
  int elapsedDays = 5;
  double progress = 0.625;
  std::vector<EvaluationGatePreview> gates = EvaluationPreviewData::gates();
  platform::ui::View body(platform::ui::Context& ctx) const;
};

namespace cycle {
// The gates over the cycle's days: a header of day labels, then one row per gate.
platform::ui::View ganttPanel(const EvalLinearCycleVariant& page);
}  // namespace cycle

}  // namespace skorvel
