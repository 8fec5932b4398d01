/*
 * Keeps eval sets, replay snapshots, runs and queued jobs in observable lists and writes all four
 * together through the artifact store. Direct runs and queued jobs both go to the same runner from
 * coroutines spawned on the main thread, which recheck a lifetime token after each wait before
 * they touch this object again. A finished run goes to the front of the run list, becomes the
 * active run and is then saved. Loading sorts the lists newest first, repairs the selections and
 * finally starts the queue if jobs are pending.
 */
#include "Skorvel/AppState/AppStateEvaluations.h"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Uuid.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Evals/EvalGateEngine.h"
#include "Skorvel/Evals/EvalTraceAdapter.h"
#include "Skorvel/Evals/Export/EvalExporter.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace pf = platform::foundation;
namespace tk = zolva::tracekit;

// The strict comparison gives descending order, and the stable sort leaves elements with equal
// keys in their previous order: keys 3, 5a, 5b become 5a, 5b, 3.
template <class T, class Key>
void sortNewestFirst(std::vector<T>& list, Key key) {
  std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return key(a) > key(b); });
}

// The id of a list's first element; none for an empty list.
template <class T>
std::optional<std::string> firstID(const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  return list.front().id;
}

// The result points into the list, so it holds only until the list is next changed; callers that
// need the element longer copy it. With duplicate ids the first one wins.
template <class T>
const T* findByID(const std::vector<T>& list, const std::string& id) {
  for (const auto& element : list) {
    if (element.id == id) return &element;
  }
  return nullptr;
}

// Any element with the same id is erased first, so the new one replaces it instead of standing
// beside it: putting a new b into [a, b, c] gives [b, a, c]. The element is taken by value, so the
// erase cannot destroy it even if it came from the same list.
template <class T>
void putFront(std::vector<T>& list, T element) {
  std::erase_if(list, [&](const T& other) { return other.id == element.id; });
  list.insert(list.begin(), std::move(element));
}

// Interrupted, failed and completed jobs do not count, so they cannot start the queue loop.
bool hasPendingJob(const std::vector<EvalQueuedJob>& jobs) {
  return std::any_of(jobs.begin(), jobs.end(),
                     [](const EvalQueuedJob& job) { return job.status == EvalQueueJobStatus::pending; });
}

}  // namespace

// A null store or runner is replaced by a default, so both members can be used without null
// checks. givenStore_ remembers the store from construction, which lets applyDemoArtifacts tell
// whether it has been swapped. It must be declared before store_, because members are initialised
// in declaration order.
AppStateEvaluations::AppStateEvaluations(AppState& state, std::shared_ptr<EvalArtifactStore> store,
                                         std::shared_ptr<EvalRunner> runner)
    : state_(state),
      givenStore_(store ? std::move(store) : std::make_shared<InMemoryEvalStore>()),
      store_(givenStore_),
      runner_(runner ? std::move(runner) : std::make_shared<EvalRunner>()) {}

AppStateEvaluations::~AppStateEvaluations() {
  // The token goes before the tasks are cancelled, so a coroutine that resumes because of the
  // cancel finds it expired and returns without using this object.
  lifetime_.reset();
  for (auto& task : tasks_) task.cancel();
}

// ---- Derived values ------------------------------------------------------------------------------

std::optional<EvalSet> AppStateEvaluations::selectedEvalSet() const {
  const auto& id = selectedEvalSetID_.get();
  if (!id) return std::nullopt;
  if (const auto* set = findByID(evalSets_.get(), *id)) return *set;
  return std::nullopt;
}

// Filters by the selected set and sorts the result here, so callers can take the first element as
// the newest run. No selection gives an empty list.
std::vector<EvalRun> AppStateEvaluations::selectedEvalRuns() const {
  std::vector<EvalRun> out;
  const auto& id = selectedEvalSetID_.get();
  if (!id) return out;
  for (const auto& run : evalRuns_.get()) {
    if (run.evalSetID == *id) out.push_back(run);
  }
  sortNewestFirst(out, [](const EvalRun& run) { return run.sortDate(); });
  return out;
}

std::vector<EvalReplaySnapshot> AppStateEvaluations::selectedEvalSnapshots() const {
  std::vector<EvalReplaySnapshot> out;
  const auto& id = selectedEvalSetID_.get();
  if (!id) return out;
  for (const auto& snapshot : evalSnapshots_.get()) {
    if (snapshot.evalSetID == *id) out.push_back(snapshot);
  }
  sortNewestFirst(out, [](const EvalReplaySnapshot& s) { return s.createdAt; });
  return out;
}

// ---- Loading and writing -------------------------------------------------------------------------

void AppStateEvaluations::loadEvalArtifacts() {
  auto loaded = store_->load();
  // A failed load empties the lists and every selection, so no selection refers to a missing
  // element. It returns before the queue is looked at.
  if (!loaded) {
    evalSets_.set({});
    evalRuns_.set({});
    evalSnapshots_.set({});
    evalQueueJobs_.set({});
    selectedEvalSetID_.set(std::nullopt);
    selectedEvalSnapshotID_.set(std::nullopt);
    activeEvalRunID_.set(std::nullopt);
    activeEvalQueueJobID_.set(std::nullopt);
    state_.errorMessage = "Could not load eval artifacts: " + loaded.error().description;
    evalStoreLoadError_.set(*state_.errorMessage.peek());
    return;
  }
  evalStoreLoadError_.set(std::nullopt);
  auto& artifacts = loaded->artifacts;
  sortNewestFirst(artifacts.sets, [](const EvalSet& s) { return s.updatedAt; });
  sortNewestFirst(artifacts.runs, [](const EvalRun& r) { return r.sortDate(); });
  sortNewestFirst(artifacts.snapshots, [](const EvalReplaySnapshot& s) { return s.createdAt; });
  const EvalDate now = pf::currentDate();
  // A job stored as running has lost its task, so it is closed as interrupted. The queue takes
  // only pending jobs and therefore does not repeat it.
  for (auto& job : artifacts.queueJobs) {
    if (job.status != EvalQueueJobStatus::running) continue;
    job.status = EvalQueueJobStatus::interrupted;
    job.completedAt = now;
    job.errorMessage = "Recovered after restart while job was running.";
  }
  sortNewestFirst(artifacts.queueJobs, [](const EvalQueuedJob& j) { return j.queuedAt; });
  evalSets_.set(std::move(artifacts.sets));
  evalRuns_.set(std::move(artifacts.runs));
  evalSnapshots_.set(std::move(artifacts.snapshots));
  evalQueueJobs_.set(std::move(artifacts.queueJobs));

  // The set selection must be settled first, because the snapshot and run lists below are filtered
  // by it. A previous selection is kept if its set still exists; otherwise the newest set is
  // taken, or none if there are no sets.
  const auto& sets = evalSets_.peek();
  if (!selectedEvalSetID_.peek() || !findByID(sets, *selectedEvalSetID_.peek())) {
    selectedEvalSetID_.set(firstID(sets));
  }
  const auto snapshots = selectedEvalSnapshots();
  // The snapshot selection is reset to the newest one, while the active run is kept if it belongs
  // to the selected set.
  selectedEvalSnapshotID_.set(firstID(snapshots));
  const auto runs = selectedEvalRuns();
  if (!activeEvalRunID_.peek() || !findByID(runs, *activeEvalRunID_.peek())) {
    activeEvalRunID_.set(firstID(runs));
  }
  // An active job that has vanished is cleared, not replaced by another, since the first job in
  // the list need not be the one being worked on.
  if (activeEvalQueueJobID_.peek() && !findByID(evalQueueJobs_.peek(), *activeEvalQueueJobID_.peek())) {
    activeEvalQueueJobID_.set(std::nullopt);
  }

  // A file that could not be read is reported (and was kept aside by the store) instead of being
  // dropped without a word; the lists of the other files load as usual.
  if (!loaded->problems.empty()) {
    std::string text = "Could not load eval artifacts: ";
    // Two problems, the first with a kept copy x.json, read: prefix, first description, A copy was
    // kept as "x.json"., a space, second description.
    for (std::size_t i = 0; i < loaded->problems.size(); ++i) {
      const auto& problem = loaded->problems[i];
      if (i > 0) text += " ";
      text += problem.description;
      if (problem.keptAs) text += fmt::format(" A copy was kept as \"{}\".", problem.keptAs->filename().string());
    }
    state_.errorMessage = text;
  }
  // Comes last so that the queue loop works on the loaded lists and picks up jobs that were still
  // pending.
  processEvalQueueIfNeeded();
}

// The lists are saved as one bundle, so a change to any of them writes all four. A failed save
// only reports its message and leaves the lists in memory as they are; a successful one also
// clears an earlier load error.
void AppStateEvaluations::persistEvalArtifacts() {
  EvalArtifacts artifacts;
  artifacts.schemaVersion = EvalArtifacts::currentSchemaVersion;
  artifacts.sets = evalSets_.peek();
  artifacts.runs = evalRuns_.peek();
  artifacts.snapshots = evalSnapshots_.peek();
  artifacts.queueJobs = evalQueueJobs_.peek();
  if (auto saved = store_->save(artifacts); !saved) {
    state_.errorMessage = "Could not save eval artifacts: " + saved.error().description;
  } else {
    evalStoreLoadError_.set(std::nullopt);
  }
}

// The swap happens once: on a second call store_ already differs from givenStore_, so the same
// in-memory store stays in use. Later saves go to that store too. The set is selected before the
// snapshot and run lists are read, because both depend on it.
void AppStateEvaluations::applyDemoArtifacts(const EvalArtifacts& artifacts) {
  // Demo artifacts must never replace what the application stored outside demo mode.
  if (store_ == givenStore_) store_ = std::make_shared<InMemoryEvalStore>();
  evalSets_.set(artifacts.sets);
  evalRuns_.set(artifacts.runs);
  evalSnapshots_.set(artifacts.snapshots);
  evalQueueJobs_.set(artifacts.queueJobs);
  const auto& sets = evalSets_.peek();
  selectedEvalSetID_.set(firstID(sets));
  const auto snapshots = selectedEvalSnapshots();
  selectedEvalSnapshotID_.set(firstID(snapshots));
  const auto runs = selectedEvalRuns();
  activeEvalRunID_.set(firstID(runs));
  const auto& jobs = evalQueueJobs_.peek();
  activeEvalQueueJobID_.set(firstID(jobs));
  isEvalRunInProgress_.set(false);
  isEvalQueuePaused = false;
}

// ---- Sets ----------------------------------------------------------------------------------------

std::string AppStateEvaluations::defaultEvalSetName(const std::vector<tk::Trace>& traces) const {
  // One trace lends the set its display name. With several, or none, the current local time to the
  // minute is used, so front() is never called on an empty list.
  if (traces.size() == 1) return "Eval \u2022 " + traces.front().displayName();
  return "Eval \u2022 " + evalLocalMinuteText(pf::currentDate());
}

// The items are built before anything is changed, so a false result leaves the lists and
// selections untouched.
bool AppStateEvaluations::createEvalSet(const std::vector<tk::Trace>& traces) {
  auto items = EvalTraceAdapter::makeEvalItems(traces);
  if (items.empty()) {
    state_.errorMessage = "Could not create eval set because no trace payloads were found.";
    return false;
  }
  const EvalDate now = pf::currentDate();
  EvalSet set;
  set.id = pf::makeUuid();
  set.name = defaultEvalSetName(traces);
  set.details = fmt::format("Created from {} Insights trace{}.", traces.size(), traces.size() == 1 ? "" : "s");
  set.createdAt = now;
  set.updatedAt = now;
  set.items = std::move(items);
  // The value all means no filter, so defaultRuntime then stays unset.
  if (state_.runtimeFilter() != TraceRuntimeFilter::all) set.defaultRuntime = state_.runtimeFilter();
  set.defaultRunMode = EvalRunMode::replay;
  set.gateConfig = EvalGateConfig{2, true, true, 20.0};
  set.defaultPinnedRuntime = TraceRuntimeFilter::openClawGateway;

  evalSets_.mutate([&](auto& sets) { sets.insert(sets.begin(), set); });
  selectedEvalSetID_.set(set.id);
  // A new set has no runs yet, and the previously active run belongs to another set.
  activeEvalRunID_.set(std::nullopt);
  auto snapshot = EvalRunner::makeReplaySnapshot(set, std::string("Initial replay snapshot"));
  // The id is copied out first because the snapshot is moved into the list on the next line.
  const std::string snapshotID = snapshot.id;
  evalSnapshots_.mutate([&](auto& snapshots) { snapshots.insert(snapshots.begin(), std::move(snapshot)); });
  selectedEvalSnapshotID_.set(snapshotID);
  persistEvalArtifacts();
  return true;
}

bool AppStateEvaluations::createEvalSetFromSelectedTrace() {
  const auto& trace = state_.selectedTrace();
  if (!trace) {
    state_.errorMessage = "Select a trace to create an eval set.";
    return false;
  }
  // The inspected session is closed and the page switched only on success; on failure the user
  // stays in place with the error message.
  if (!createEvalSet({*trace})) return false;
  state_.setInspectedSession(std::nullopt);
  state_.activePage = AppPage::evals;
  return true;
}

bool AppStateEvaluations::createEvalSetFromSession(const SessionSummary& session) {
  if (!createEvalSet({session.trace})) return false;
  state_.setInspectedSession(std::nullopt);
  state_.activePage = AppPage::evals;
  return true;
}

void AppStateEvaluations::sortSets() {
  evalSets_.mutate([](auto& sets) { sortNewestFirst(sets, [](const EvalSet& s) { return s.updatedAt; }); });
}

// The mutation works on a copy that is written back in one step, so observers do not see a
// half-edited set. Pinned model names are normalised after the mutation, whatever it wrote. The
// new updatedAt then moves the set towards the front when the list is sorted, and the result is
// saved. An unknown id changes and saves nothing.
template <class Mutation>
void AppStateEvaluations::mutateEvalSet(const std::string& id, Mutation&& mutation) {
  const auto& sets = evalSets_.peek();
  const auto found = std::find_if(sets.begin(), sets.end(), [&](const EvalSet& s) { return s.id == id; });
  if (found == sets.end()) return;
  const auto index = static_cast<std::size_t>(found - sets.begin());
  EvalSet copy = *found;
  mutation(copy);
  copy.defaultPinnedModel = evalNormalizedNonEmpty(copy.defaultPinnedModel);
  for (auto& item : copy.items) item.pinnedModel = evalNormalizedNonEmpty(item.pinnedModel);
  copy.updatedAt = pf::currentDate();
  // The index is good only up to here, since sortSets() may move the set.
  evalSets_.mutate([&](auto& list) { list[index] = std::move(copy); });
  sortSets();
  persistEvalArtifacts();
}

void AppStateEvaluations::updateEvalSetGateConfig(const std::string& id, const EvalGateConfig& config) {
  // Clamping happens on the way in, so the set holds a config already brought into range.
  mutateEvalSet(id, [&](EvalSet& set) { set.gateConfig = config.clamped(); });
}

// The new id must be stored before the runs and snapshots are read, since both are filtered by it.
// An id with no matching runs or snapshots leaves those selections empty.
void AppStateEvaluations::selectEvalSet(std::optional<std::string> id) {
  selectedEvalSetID_.set(id);
  if (!id) {
    activeEvalRunID_.set(std::nullopt);
    selectedEvalSnapshotID_.set(std::nullopt);
    return;
  }
  const auto runs = selectedEvalRuns();
  activeEvalRunID_.set(firstID(runs));
  const auto snapshots = selectedEvalSnapshots();
  selectedEvalSnapshotID_.set(firstID(snapshots));
}

void AppStateEvaluations::selectEvalRun(std::optional<std::string> id) { activeEvalRunID_.set(std::move(id)); }

// ---- Runs ----------------------------------------------------------------------------------------

std::string AppStateEvaluations::captureReplaySnapshotForRun(const EvalSet& evalSet) {
  auto snapshot = EvalRunner::makeReplaySnapshot(evalSet, std::string("Run replay snapshot"));
  const std::string id = snapshot.id;
  evalSnapshots_.mutate([&](auto& list) { putFront(list, std::move(snapshot)); });
  selectedEvalSnapshotID_.set(id);
  // Saved at once, so the snapshot is handed to the store before the caller starts the run that
  // uses it.
  persistEvalArtifacts();
  return id;
}

void AppStateEvaluations::runSelectedEvalSet(EvalRunMode mode) {
  const auto set = selectedEvalSet();
  if (!set) {
    state_.errorMessage = "Select an eval set first.";
    return;
  }
  if (set->items.empty()) {
    state_.errorMessage = "Add at least one eval item before starting this eval run.";
    return;
  }
  std::optional<std::string> snapshotID;
  bool deterministic = false;
  // A replay uses the selected snapshot, else the newest one of this set, else one captured now.
  // Other modes pass no snapshot and are not deterministic.
  if (mode == EvalRunMode::replay) {
    if (selectedEvalSnapshotID_.peek()) {
      snapshotID = selectedEvalSnapshotID_.peek();
    } else if (const auto snapshots = selectedEvalSnapshots(); !snapshots.empty()) {
      snapshotID = snapshots.front().id;
    } else {
      snapshotID = captureReplaySnapshotForRun(*set);
    }
    selectedEvalSnapshotID_.set(snapshotID);
    deterministic = true;
  }
  // Without a baseline id, runEvalSet looks for the latest passing baseline itself.
  runEvalSet(set->id, mode, set->defaultRuntime, snapshotID, deterministic, std::nullopt);
}

std::optional<EvalReplaySnapshot> AppStateEvaluations::snapshotFor(const std::optional<std::string>& snapshotID,
                                                                   const std::string& evalSetID) const {
  if (!snapshotID) return std::nullopt;
  for (const auto& snapshot : evalSnapshots_.peek()) {
    // Both ids must match: a snapshot of set A requested for set B gives none, so a run cannot
    // replay another set's items.
    if (snapshot.id == *snapshotID && snapshot.evalSetID == evalSetID) return snapshot;
  }
  return std::nullopt;
}

EvalGatewayConfig AppStateEvaluations::gatewayConfig(const EvalSet& evalSet) const {
  EvalGatewayConfig config;
  config.endpoint = state_.openClawGatewayEndpoint();
  // The token is handed over only in bearer mode; in other modes the config keeps its default.
  if (state_.openClawGatewayAuthMode() == OpenClawGatewayAuthMode::bearer) config.bearerToken = state_.openClawGatewayBearerToken();
  config.defaultModel = evalSet.defaultPinnedModel;
  return config;
}

// A run whose id is already in the list replaces the earlier entry. Nothing is saved here; callers
// persist afterwards, together with their own changes.
void AppStateEvaluations::storeRun(const EvalRun& run) {
  evalRuns_.mutate([&](auto& runs) { putFront(runs, run); });
  activeEvalRunID_.set(run.id);
}

void AppStateEvaluations::runEvalSet(const std::string& id, EvalRunMode mode, std::optional<TraceRuntimeFilter> runtime,
                                     std::optional<std::string> snapshotID, bool deterministicReplay,
                                     std::optional<std::string> baselineSelectionRunID) {
  // Guards direct runs only; the queue loop has its own flag. It is raised below before the task
  // is spawned, so a second call is refused even if the task has not begun yet.
  if (isEvalRunInProgress_.peek()) {
    state_.errorMessage = "An eval run is already in progress.";
    return;
  }
  const auto* set = findByID(evalSets_.peek(), id);
  if (!set) {
    state_.errorMessage = "Eval set not found.";
    return;
  }
  isEvalRunInProgress_.set(true);
  state_.errorMessage = std::nullopt;

  EvalRunRequest request;
  request.evalSet = *set;
  request.mode = mode;
  request.runtime = runtime;
  // An explicit baseline wins if its id is found. A missing or unknown id falls back to the latest
  // passing baseline for the same set, mode and runtime.
  const EvalRun* chosen = baselineSelectionRunID ? findByID(evalRuns_.peek(), *baselineSelectionRunID) : nullptr;
  request.baselineRun = chosen ? std::optional<EvalRun>(*chosen)
                               : EvalGateEngine::latestPassingBaseline(evalRuns_.peek(), id, mode, runtime);
  request.snapshot = snapshotFor(snapshotID, id);
  request.deterministicReplay = deterministicReplay && mode == EvalRunMode::replay;  // a live run is never deterministic
  request.gateway = gatewayConfig(*set);
  // Finished handles are dropped before each new one is added, so the list does not grow with
  // every run. The handles that remain are the ones the destructor cancels.
  std::erase_if(tasks_, [](const pc::TaskHandle<void>& task) { return task.isFinished(); });
  tasks_.push_back(pc::spawnOnMain(runTask(this, lifetime_, runner_, std::move(request))));
}

// The token and the runner are taken by value and so live in the coroutine's frame, which keeps
// the runner alive across the wait even if the object goes. self is a raw pointer and may be used
// only after the token has been checked.
pc::Task<void> AppStateEvaluations::runTask(AppStateEvaluations* self, std::weak_ptr<int> alive,
                                            std::shared_ptr<EvalRunner> runner, EvalRunRequest request) {
  if (alive.expired()) co_return;
  auto handle = runner->start(std::move(request));
  auto outcome = co_await handle;
  if (alive.expired()) co_return;
  // A run that ended with an error status still arrives as an outcome and is stored like any
  // other. Only a failure of the task itself gives no run to store or save.
  if (outcome) {
    self->storeRun(*outcome);
  } else {
    self->state_.errorMessage = "The eval run ended unexpectedly.";
  }
  self->isEvalRunInProgress_.set(false);
  if (outcome) self->persistEvalArtifacts();
}

// ---- Queue ---------------------------------------------------------------------------------------

void AppStateEvaluations::processEvalQueueIfNeeded() {
  if (isEvalQueuePaused.peek()) return;
  if (isEvalQueueLoopRunning_.peek()) return;
  if (!hasPendingJob(evalQueueJobs_.peek())) return;
  // Raised before the spawn, so another call made before the loop gets going does not start a
  // second loop.
  isEvalQueueLoopRunning_.set(true);
  std::erase_if(tasks_, [](const pc::TaskHandle<void>& task) { return task.isFinished(); });
  tasks_.push_back(pc::spawnOnMain(processEvalQueueLoop(this, lifetime_, runner_)));
}

// Works through the jobs one at a time, reading the list and the pause flag afresh on each pass.
// Jobs added during a run are therefore picked up, and a pause takes effect between jobs without
// stopping the current one.
pc::Task<void> AppStateEvaluations::processEvalQueueLoop(AppStateEvaluations* self, std::weak_ptr<int> alive,
                                                         std::shared_ptr<EvalRunner> runner) {
  if (alive.expired()) co_return;
  for (;;) {
    if (self->isEvalQueuePaused.peek() || self->evalQueueJobs_.peek().empty()) break;
    const auto& jobs = self->evalQueueJobs_.peek();
    // The first pending job in list order is taken: with [completed c, pending b, pending a] that
    // is b.
    const auto next = std::find_if(jobs.begin(), jobs.end(),
                                   [](const EvalQueuedJob& job) { return job.status == EvalQueueJobStatus::pending; });
    if (next == jobs.end()) break;
    // The index is used only up to the wait below; until then the loop does not add, remove or
    // reorder jobs.
    const auto index = static_cast<std::size_t>(next - jobs.begin());
    // A copy, because its id, mode and set id are needed after the list has changed.
    EvalQueuedJob job = *next;
    job.status = EvalQueueJobStatus::running;
    job.startedAt = pf::currentDate();
    job.errorMessage = std::nullopt;
    self->evalQueueJobs_.mutate([&](auto& list) { list[index] = job; });
    self->activeEvalQueueJobID_.set(job.id);
    // Saved as running before the work starts, so a restart in the middle finds the job in that
    // state and loading marks it interrupted.
    self->persistEvalArtifacts();

    const auto* set = findByID(self->evalSets_.peek(), job.evalSetID);
    // A job whose set no longer exists fails alone; the loop goes on with the next pending one.
    if (!set) {
      self->evalQueueJobs_.mutate([&](auto& list) {
        auto& stored = list[index];
        stored.status = EvalQueueJobStatus::failed;
        stored.completedAt = pf::currentDate();
        stored.errorMessage = "Eval set not found.";
      });
      self->activeEvalQueueJobID_.set(std::nullopt);
      self->persistEvalArtifacts();
      continue;
    }
    EvalRunRequest request;
    request.evalSet = *set;
    request.mode = job.mode;
    request.runtime = job.runtime;
    request.baselineRun = EvalGateEngine::latestPassingBaseline(self->evalRuns_.peek(), job.evalSetID, job.mode, job.runtime);
    request.snapshot = self->snapshotFor(job.snapshotID, set->id);
    request.deterministicReplay = job.deterministicReplay && job.mode == EvalRunMode::replay;
    request.gateway = self->gatewayConfig(*set);

    auto handle = runner->start(std::move(request));
    auto outcome = co_await handle;
    // Returns without lowering the loop flag, which belongs to the object that is gone.
    if (alive.expired()) co_return;
    // The job is found again by id: the list may have changed while the run was under way.
    auto finishJob = [&](auto&& update) {
      self->evalQueueJobs_.mutate([&](auto& list) {
        // A job removed in the meantime matches nothing and is skipped; its run has still been
        // stored.
        for (auto& stored : list) {
          if (stored.id != job.id) continue;
          stored.completedAt = pf::currentDate();
          update(stored);
          break;
        }
      });
    };
    if (!outcome) {
      // Only an unexpected failure of the task itself gets here; the job must not stay running.
      finishJob([](EvalQueuedJob& stored) {
        stored.status = EvalQueueJobStatus::failed;
        stored.errorMessage = "Run finished with errors.";
      });
    } else {
      const EvalRun& run = *outcome;
      self->storeRun(run);
      finishJob([&](EvalQueuedJob& stored) {
        stored.runID = run.id;
        // The run is stored and linked to the job in either case; its status only decides whether
        // the job counts as failed or completed.
        if (run.status == EvalRunStatus::error) {
          stored.status = EvalQueueJobStatus::failed;
          stored.errorMessage = "Run finished with errors.";
        } else {
          stored.status = EvalQueueJobStatus::completed;
          stored.errorMessage = std::nullopt;
        }
      });
    }
    self->activeEvalQueueJobID_.set(std::nullopt);
    // Saves the run and the job's final state together before the next job is taken.
    self->persistEvalArtifacts();
  }
  // Every way out of the loop that leaves the object alive passes here. Once the flag is down,
  // processEvalQueueIfNeeded can start a new loop for later jobs or after a pause.
  self->isEvalQueueLoopRunning_.set(false);
}

// ---- Export --------------------------------------------------------------------------------------

void AppStateEvaluations::exportEvalRunReport(const std::string& runID, platform::host::Window* window) {
  const auto* run = findByID(evalRuns_.peek(), runID);
  if (!run) {
    state_.errorMessage = "Eval run not found.";
    return;
  }
  const auto* set = findByID(evalSets_.peek(), run->evalSetID);
  if (!set) {
    state_.errorMessage = "Eval set for this run was not found.";
    return;
  }
  // The baseline is optional: if the run names none, or the named one is no longer in the list,
  // the report is exported without it and no error is shown. A missing run or set, by contrast,
  // stops the export.
  std::optional<EvalRun> baseline;
  if (run->baselineRunID) {
    if (const auto* found = findByID(evalRuns_.peek(), *run->baselineRunID)) baseline = *found;
  }
  EvalExporter::exportReportBundle(*set, *run, baseline, window);
}

}  // namespace skorvel
