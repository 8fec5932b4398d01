#pragma once
// One run of the grouped run table: a table row under the run board's columns, or a two-line
// row in the compact layout. The whole row is one button that selects the run.
#include <functional>
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Evals/LinearRunColumns.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"

namespace skorvel {

// The run table's column widths, shared by the column header and the rows (`id`: the least the
// ID column keeps, see LinearRunColumns).
namespace EvalRunTable {
inline constexpr double spacing = 12;
inline constexpr double status = 14, id = 64, gap = 12, score = 104, latency = 58, runtime = 64, started = 54,
                        issues = 38, chevron = 12;
// A row's height with its padding, in each layout.
inline constexpr double rowHeight = 40, compactRowHeight = 52;
}  // namespace EvalRunTable

struct LinearRunRow {
  std::shared_ptr<const EvalLinearWorkspaceState::RunRow> row;  // shares the page's snapshot
  bool isSelected = false;
  bool isCompact = false;
  std::function<void()> onSelect;
  LinearRunColumns columns;  // the table's, in the regular layout

  struct State {
    bool hovered = false;
  };
  // Score bar colour by status.
  static platform::ui::Color statusColor(EvalLinearStatus status);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
