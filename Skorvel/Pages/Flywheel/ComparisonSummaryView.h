#pragma once
// The card of one candidate-against-baseline comparison: the verdict banner, the two labels, the
// improved, regressed, equivalent and errored counts, and a warning row for blocking regressions.
#include "Platform/UI/Component.h"
#include "Skorvel/Models/Flywheel/FlywheelRemediationRecords.h"

namespace skorvel {

struct ComparisonSummaryView {
  ComparisonSummary comparison;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
