#pragma once
// The catalogue page's pane for one eval set: its header (name, latest replay status, id,
// description, case count, last update, "Load Provenance" and the provenance counts) and the
// table of its cases with where each came from. Loads the selected set's provenance when shown and
// whenever it is given another set.
#include "Platform/UI/Component.h"
#include "Skorvel/Models/Flywheel/FlywheelEvalSetRecords.h"

namespace skorvel {

struct EvalSetDetailView {
  FlywheelEvalSetEntry entry;
  static constexpr double caseRowHeight = 30;  // a row and the hairline under it
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
