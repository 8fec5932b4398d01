#pragma once
// One case of a replay run beside its baseline: the label and outcome, the two scores and the
// delta, the case's regressions and the remediations linked to them. Renders exactly the case
// result it is given.
#include "Platform/UI/Component.h"
#include "Skorvel/Models/Flywheel/FlywheelReplayRecords.h"

namespace skorvel {

struct CaseComparisonView {
  ReplayRunCaseResult caseResult;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
