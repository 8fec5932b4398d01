#pragma once
// The right pane of the Evals workspace: the inspected run's header with export, its properties,
// its evidence with a jump to each source trace, its activity and a composer that stays disabled
// until annotations are stored.
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceActions.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"

namespace skorvel {

enum class EvalComposerTab { comment, note };

struct LinearWorkspaceInspector {
  std::shared_ptr<const EvalLinearWorkspaceState> snapshot;
  EvalLinearWorkspaceActions actions;
  platform::ui::Binding<std::string> commentDraft;
  platform::ui::Binding<EvalComposerTab> composerTab;
  bool isCompact = false;  // stacked under the board: full width, and the composer scrolls along

  // The selected run, else the first; none only when there are no run rows.
  static const EvalLinearWorkspaceState::RunRow* inspectedRun(const EvalLinearWorkspaceState& state);
  // Whether the pane shows the same from both snapshots (the inspected run, evidence, activity,
  // snapshot count, availability and set name), whatever else differs.
  static bool showsTheSame(const EvalLinearWorkspaceState& a, const EvalLinearWorkspaceState& b);
  // Two upper-case letters of the first hyphen-separated piece; "AI" when there is none.
  static std::string modelInitials(std::string_view name);
  // White at 0.08, 0.10, 0.12 or 0.14 by the sum of the name's code points.
  static double assigneeTintOpacity(std::string_view name);

  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
