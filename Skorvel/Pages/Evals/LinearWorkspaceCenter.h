#pragma once
// The centre pane of the Evals workspace: the set picker and a summary line, then the run board
// (counters, column header, the visible runs in four status groups) with the quality gates and
// the score trend under it, or the snapshot's empty state.
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceActions.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"

namespace skorvel {

enum class EvalLinearSortOrder { started, score, issues };
std::string_view title(EvalLinearSortOrder order);

struct LinearWorkspaceCenter {
  std::shared_ptr<const EvalLinearWorkspaceState> snapshot;
  EvalLinearWorkspaceActions actions;
  std::string query;
  bool isCompact = false;

  // What the pane was last given, for handlers of parts that did not render again since.
  struct Latest {
    std::shared_ptr<const EvalLinearWorkspaceState> snapshot;
    std::string query;
  };
  struct State {
    EvalLinearSortOrder sortOrder = EvalLinearSortOrder::started;
    std::shared_ptr<Latest> latest = std::make_shared<Latest>();
  };

  // The runs the query keeps, ordered by `order` (stable; highest first).
  static std::vector<EvalLinearWorkspaceState::RunRow> visibleRuns(const EvalLinearWorkspaceState& state,
                                                                   std::string_view query, EvalLinearSortOrder order);
  // The same runs as indices into `state.runs`.
  static std::vector<size_t> visibleRunIndices(const EvalLinearWorkspaceState& state, std::string_view query,
                                               EvalLinearSortOrder order);
  // Title and message of a production empty state.
  static std::pair<std::string, std::string> emptyStateTexts(const EvalLinearWorkspaceState::EmptyState& empty);
  // The trend's change in per cent and whether it reads as good.
  static std::pair<double, bool> trendChange(const std::vector<double>& series);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
