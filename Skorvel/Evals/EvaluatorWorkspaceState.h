#pragma once
// One workspace's hosted evaluator data as the evaluator screens would show it: the catalogue,
// runs, per-trace jobs and results, the policy and drift findings, the state of the last load,
// and the screens' filters and selections. Every member notifies its readers when it changes.
// Main thread only. It owns what it holds: releasing it releases the service too.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Observable.h"
#include "Skorvel/Evals/HostedEvaluatorRecords.h"
#include "Skorvel/Evals/HostedEvaluatorResults.h"
#include "Skorvel/Evals/HostedEvaluatorService.h"

namespace skorvel {

class EvaluatorWorkspaceState final : public platform::ui::Observable {
 public:
  template <class T>
  using Tracked = platform::ui::Tracked<T>;

  // Starts with no data, no load running or failed, every filter off and nothing selected.
  EvaluatorWorkspaceState(std::shared_ptr<EvaluatorService> source, std::string workspace)
      : service(std::move(source)), workspaceID(std::move(workspace)) {}
  EvaluatorWorkspaceState(const EvaluatorWorkspaceState&) = delete;
  EvaluatorWorkspaceState& operator=(const EvaluatorWorkspaceState&) = delete;

  Tracked<std::shared_ptr<EvaluatorService>> service;
  Tracked<std::string> workspaceID;
  Tracked<std::vector<EvaluatorDefinition>> definitions;
  Tracked<std::vector<EvaluatorRun>> runs;
  Tracked<std::map<std::string, std::vector<EvaluatorJob>>> jobsByTrace;        // by trace id
  Tracked<std::map<std::string, std::vector<EvaluatorResult>>> resultsByTrace;  // by trace id
  Tracked<std::optional<EvaluatorWorkspacePolicy>> policy;
  Tracked<std::vector<EvaluatorDriftRecord>> driftRecords;
  Tracked<bool> isLoading{false};
  Tracked<std::optional<EvaluatorServiceError>> loadError;  // of the last load
  // Absent: every category, lifecycle or run status.
  Tracked<std::optional<EvaluatorCategory>> catalogCategoryFilter;
  Tracked<std::optional<EvaluatorLifecycle>> catalogLifecycleFilter;
  Tracked<std::optional<std::string>> selectedDefinitionID;
  Tracked<std::optional<EvaluatorRunStatus>> runStatusFilter;
  Tracked<std::optional<std::string>> selectedRunID;
};

}  // namespace skorvel
