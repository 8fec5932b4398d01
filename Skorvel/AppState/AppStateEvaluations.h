#pragma once
// The evaluation half of the application state: every evaluation set, run, replay snapshot and
// stored queue job with the selection the Evals page shows; creating sets from traces, editing
// their gate policy, running them, working off the queue and exporting run reports. Main thread
// only; every change of the four lists is written to the evaluation store at once.
//
// Demo artifacts never reach the store the application was given: applying demo data switches to
// an in-memory store for the rest of the process.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Evals/EvalModels.h"
#include "Skorvel/Evals/EvalRunner.h"
#include "Skorvel/Evals/EvalStore.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "ZolvaTraceKit/Trace.h"

namespace platform::host {
class Window;
}

namespace skorvel {

class AppState;

class AppStateEvaluations {
 public:
  AppStateEvaluations(AppState& state, std::shared_ptr<EvalArtifactStore> store, std::shared_ptr<EvalRunner> runner);
  ~AppStateEvaluations();
  AppStateEvaluations(const AppStateEvaluations&) = delete;
  AppStateEvaluations& operator=(const AppStateEvaluations&) = delete;

  // Lists, newest first.
  const std::vector<EvalSet>& evalSets() const { return evalSets_.get(); }
  const std::vector<EvalRun>& evalRuns() const { return evalRuns_.get(); }
  const std::vector<EvalReplaySnapshot>& evalSnapshots() const { return evalSnapshots_.get(); }
  const std::vector<EvalQueuedJob>& evalQueueJobs() const { return evalQueueJobs_.get(); }

  // Selection.
  const std::optional<std::string>& selectedEvalSetID() const { return selectedEvalSetID_.get(); }
  const std::optional<std::string>& selectedEvalSnapshotID() const { return selectedEvalSnapshotID_.get(); }
  const std::optional<std::string>& activeEvalRunID() const { return activeEvalRunID_.get(); }
  std::optional<EvalSet> selectedEvalSet() const;
  std::vector<EvalRun> selectedEvalRuns() const;
  std::vector<EvalReplaySnapshot> selectedEvalSnapshots() const;
  void selectEvalSet(std::optional<std::string> id);
  void selectEvalRun(std::optional<std::string> id);

  // Run progress and the queue.
  bool isEvalRunInProgress() const { return isEvalRunInProgress_.get(); }
  const std::optional<std::string>& activeEvalQueueJobID() const { return activeEvalQueueJobID_.get(); }
  bool isEvalQueueLoopRunning() const { return isEvalQueueLoopRunning_.get(); }
  // The Evals page's pause sets it; its resume clears it and calls processEvalQueueIfNeeded().
  platform::ui::Tracked<bool> isEvalQueuePaused{false};

  // Sets.
  bool createEvalSetFromSelectedTrace();
  bool createEvalSetFromSession(const SessionSummary& session);
  bool createEvalSet(const std::vector<zolva::tracekit::Trace>& traces);
  void updateEvalSetGateConfig(const std::string& id, const EvalGateConfig& config);

  // Runs.
  void runSelectedEvalSet(EvalRunMode mode);
  void runEvalSet(const std::string& id, EvalRunMode mode, std::optional<TraceRuntimeFilter> runtime,
                  std::optional<std::string> snapshotID, bool deterministicReplay,
                  std::optional<std::string> baselineSelectionRunID);
  void processEvalQueueIfNeeded();
  void exportEvalRunReport(const std::string& runID, platform::host::Window* window);

  // Called once by AppState while it starts, outside demo mode.
  void loadEvalArtifacts();
  // Why the store could not be read at all (no file decoded); cleared by the next successful load
  // or save. A load where only some files failed leaves it clear and reports through errorMessage.
  const std::optional<std::string>& evalStoreLoadError() const { return evalStoreLoadError_.get(); }
  // The evaluation part of applying demo data.
  void applyDemoArtifacts(const EvalArtifacts& artifacts);

  // Whether the artifacts go to the store given at construction (false once demo data was applied).
  bool isUsingGivenStore() const { return store_ == givenStore_; }

 private:
  void persistEvalArtifacts();
  std::string defaultEvalSetName(const std::vector<zolva::tracekit::Trace>& traces) const;
  template <class Mutation>
  void mutateEvalSet(const std::string& id, Mutation&& mutation);
  std::string captureReplaySnapshotForRun(const EvalSet& evalSet);
  std::optional<EvalReplaySnapshot> snapshotFor(const std::optional<std::string>& snapshotID,
                                                const std::string& evalSetID) const;
  EvalGatewayConfig gatewayConfig(const EvalSet& evalSet) const;
  void storeRun(const EvalRun& run);
  void sortSets();

  static platform::concurrency::Task<void> runTask(AppStateEvaluations* self, std::weak_ptr<int> alive,
                                                   std::shared_ptr<EvalRunner> runner, EvalRunRequest request);
  static platform::concurrency::Task<void> processEvalQueueLoop(AppStateEvaluations* self, std::weak_ptr<int> alive,
                                                                std::shared_ptr<EvalRunner> runner);

  AppState& state_;
  std::shared_ptr<EvalArtifactStore> givenStore_;
  std::shared_ptr<EvalArtifactStore> store_;
  std::shared_ptr<EvalRunner> runner_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);

  platform::ui::Tracked<std::vector<EvalSet>> evalSets_;
  platform::ui::Tracked<std::vector<EvalRun>> evalRuns_;
  platform::ui::Tracked<std::vector<EvalReplaySnapshot>> evalSnapshots_;
  platform::ui::Tracked<std::vector<EvalQueuedJob>> evalQueueJobs_;
  platform::ui::Tracked<std::optional<std::string>> selectedEvalSetID_;
  platform::ui::Tracked<std::optional<std::string>> selectedEvalSnapshotID_;
  platform::ui::Tracked<std::optional<std::string>> activeEvalRunID_;
  platform::ui::Tracked<bool> isEvalRunInProgress_{false};
  platform::ui::Tracked<std::optional<std::string>> activeEvalQueueJobID_;
  platform::ui::Tracked<bool> isEvalQueueLoopRunning_{false};
  platform::ui::Tracked<std::optional<std::string>> evalStoreLoadError_;
  std::vector<platform::concurrency::TaskHandle<void>> tasks_;
};

}  // namespace skorvel
