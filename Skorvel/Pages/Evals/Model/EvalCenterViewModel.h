#pragma once
// The Evals page's own state beside AppState: the user's selection of run, item, issue and
// baseline. Main thread only; created once per page and kept while the page's view state lives.
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Observable.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/Evals/Model/EvalSelectionState.h"

namespace skorvel {

class EvalCenterViewModel final : public platform::ui::Observable {
 public:
  enum class InspectorTab { diagnostics, gates, trends, queue };

  explicit EvalCenterViewModel(AppState& appState) : appState_(appState) {}

  const EvalSelectionState& selection() const { return selection_.get(); }
  // Notifies only when the selection changes.
  void setSelection(EvalSelectionState selection) { selection_.set(std::move(selection)); }

  // Makes the run the active run of the application too; drops the item and the issue.
  void selectRun(std::optional<std::string> id);
  // Drops the issue.
  void selectItem(std::optional<std::string> id);
  // Keeps the selection valid against the selected set's runs; always notifies.
  void reconcileSelection();

  // Waiting and running queue jobs of every set.
  int activeQueueCount() const;
  // The selected set's runs, newest first (equal times keep their order).
  std::vector<EvalRun> runsForSelectedSet() const;

  // Presentation settings nothing on the page changes yet.
  InspectorTab inspectorTab = InspectorTab::diagnostics;
  bool isInspectorVisible = true;
  EvalTrendWindow trendWindow = EvalTrendWindow::thirtyDays;
  std::optional<EvalRunMode> trendModeFilter;
  std::optional<TraceRuntimeFilter> trendRuntimeFilter;

 private:
  AppState& appState_;
  platform::ui::Tracked<EvalSelectionState> selection_;
};

std::string_view rawValue(EvalCenterViewModel::InspectorTab tab);

}  // namespace skorvel
