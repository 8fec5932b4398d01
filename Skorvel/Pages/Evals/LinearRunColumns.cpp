#include "Skorvel/Pages/Evals/LinearRunColumns.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/TextWidth.h"
#include "Skorvel/Pages/Evals/LinearRunRow.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;

LinearRunColumns LinearRunColumns::fitting(std::span<const EvalLinearWorkspaceState::RunRow> runs, std::span<const size_t> shown) {
  LinearRunColumns out;
  const double dotAndGaps = 6 + ui::oneLineTextWidth("\u00B7", ui::Font::system(11)) + 6;
  for (size_t i : shown) {
    if (i >= runs.size()) continue;
    const auto& run = runs[i];
    out.id = std::max(out.id, ui::oneLineTextWidth(platform::foundation::uppercased(run.id), LinearType::monoSm));
    out.evaluator = std::max(out.evaluator, ui::oneLineTextWidth(run.evaluator, LinearType::bodyEm) + dotAndGaps + ui::oneLineTextWidth(run.suite, LinearType::body));
  }
  return out;
}

ui::View LinearRunColumns::idCell(ui::View content) const {
  return content.frame(ui::FrameBounds{.minWidth = EvalRunTable::id, .maxWidth = id, .alignment = ui::Alignment::leading()});
}

ui::View LinearRunColumns::evaluatorCell(ui::View content) const {
  // Laid out before the ID column, which keeps its 64 points of what is left.
  return content.frame(ui::FrameBounds{.minWidth = 0, .maxWidth = evaluator, .alignment = ui::Alignment::leading()}).layoutPriority(1);
}

}  // namespace skorvel
