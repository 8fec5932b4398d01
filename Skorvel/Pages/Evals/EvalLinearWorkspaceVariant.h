#pragma once
// The whole Evals page under the window chrome: the header bar (counts, queue and run buttons),
// a controls band with the search field (Ctrl-F), and the run board beside the inspector (the
// board in its compact form below 1200 points of width), or stacked where the page cannot hold
// the inspector beside a usable board. Built with its global sidebar (the design playground),
// the regular layout adds the eval-set rail at the leading edge and starts at 1440 points.
#include <memory>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Evals/LinearWorkspaceInspector.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceActions.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"

namespace skorvel {

struct EvalLinearWorkspaceVariant {
  // Shared with the panes: the page builds it once per change of what it shows.
  std::shared_ptr<const EvalLinearWorkspaceState> snapshot;
  EvalLinearWorkspaceActions actions;
  bool includesGlobalSidebar = false;

  struct State {
    std::string commentDraft;
    std::string query;
    std::string selectedNav = "active";
    EvalComposerTab composerTab = EvalComposerTab::comment;
    int searchFocusTrigger = 0;
  };

  // Below this width the board shows its compact form (two-line rows, the gates above the trend).
  double compactThreshold() const { return includesGlobalSidebar ? 1440 : 1200; }
  // Below this width the panes stack: the inspector at its least (300) and the 8-point gap leave
  // the board less than its compact rows need.
  static constexpr double stackThreshold = 300 + 8 + 400;
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
