#pragma once
// Everything the Evals workspace can do, as one record of main-thread closures; the views call
// them and never touch the application state themselves.
#include <functional>
#include <optional>
#include <string>

#include "Skorvel/Evals/EvalModels.h"

namespace skorvel {

class AppState;
class EvalCenterViewModel;

struct EvalLinearWorkspaceActions {
  using IDAction = std::function<void(std::optional<std::string>)>;
  IDAction selectSet;
  IDAction selectRun;
  IDAction selectItem;
  std::function<void()> startRun;
  std::function<void()> pauseQueue;
  std::function<void()> resumeQueue;
  std::function<void(EvalGateConfig)> saveGates;
  std::function<void()> exportRun;
  std::function<void()> revealArtifacts;
  // True when the trace was loaded and opened in the trace workspace.
  std::function<bool(std::optional<std::string>)> openTrace;

  // Wired to the application state and the page's view model; both must outlive the closures.
  static EvalLinearWorkspaceActions production(AppState& appState, EvalCenterViewModel& viewModel);
  // Closures that do nothing (openTrace answers false).
  static EvalLinearWorkspaceActions preview();
};

}  // namespace skorvel
