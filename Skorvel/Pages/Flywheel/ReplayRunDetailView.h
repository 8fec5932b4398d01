#pragma once
// One replay run: the candidate against its baseline with the run's status and timing, the case
// counts, a banner when blocking regressions exist, and the table of case results. A click on a
// case row selects it in the FlywheelWorkspaceState of the environment (a click on the selected
// row clears the selection). Starts no load.
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Flywheel/FlywheelReplayRecords.h"

namespace skorvel {

struct ReplayRunDetailView {
  std::shared_ptr<const ReplayRun> run;  // shared with the rows, which are built later
  static constexpr double caseRowHeight = 27;  // a row and the hairline under it
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
