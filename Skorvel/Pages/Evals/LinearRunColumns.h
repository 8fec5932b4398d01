#pragma once
// The run table's two columns that follow their texts: the evaluator line reads whole first, then
// the ID column takes the room left, from its 64 points up to the widest id, so that an id is cut
// (in the middle) only where the table cannot hold it. The header and every row share one value.
#include <span>

#include "Platform/UI/View.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"

namespace skorvel {

struct LinearRunColumns {
  double id = 64;         // the widest id shown, at least 64
  double evaluator = 0;   // the widest evaluator line shown
  friend bool operator==(const LinearRunColumns&, const LinearRunColumns&) = default;

  // Over the runs the table shows (indices into `runs`).
  static LinearRunColumns fitting(std::span<const EvalLinearWorkspaceState::RunRow> runs, std::span<const size_t> shown);

  platform::ui::View idCell(platform::ui::View content) const;
  platform::ui::View evaluatorCell(platform::ui::View content) const;
};

}  // namespace skorvel
