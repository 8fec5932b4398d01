// Evaluation sets, runs, snapshots and the queue as the application state keeps them, over a real
// evaluation store in a temporary folder.
#include "tests/Skorvel/AppState/AppStateTestSupport.h"

#include <sstream>

#include "Platform/Foundation/Date.h"
#include "Platform/Host/Panels.h"
#include "Platform/Services/ProcessRunner.h"
#include "Skorvel/Evals/EvalJson.h"
#include "Skorvel/Evals/EvalStore.h"
#include "Skorvel/Ingestion/Demo/ZolvaViewerDemoData.h"
#include "tests/support/ZipEntries.h"

namespace skorvel::test {
namespace {

namespace pf = platform::foundation;

// Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}


EvalItem evalItem(std::string id, std::string request, std::optional<std::string> baseline) {
  EvalItem item;
  item.id = std::move(id);
  // Reads item.id, not id, which has already been moved from.
  item.label = "Item " + item.id;
  item.requestBody = std::move(request);
  item.responseBodyBaseline = std::move(baseline);
  item.createdAt = 700'000'000;
  return item;
}

// Sets are listed by updatedAt, newest first, so that is the date tests choose. The creation date
// is the same for all.
EvalSet evalSet(std::string id, double updatedAt, std::vector<EvalItem> items) {
  EvalSet set;
  set.id = std::move(id);
  set.name = "Set " + set.id;
  set.createdAt = 700'000'000;
  set.updatedAt = updatedAt;
  set.items = std::move(items);
  set.defaultPinnedRuntime = TraceRuntimeFilter::openClawGateway;
  return set;
}

// queuedAt decides both the place in the list and the order of running: the latest comes first.
EvalQueuedJob job(std::string id, std::string setID, EvalQueueJobStatus status, double queuedAt) {
  EvalQueuedJob j;
  j.id = std::move(id);
  j.evalSetID = std::move(setID);
  j.evalSetName = "name";
  j.status = status;
  j.queuedAt = queuedAt;
  return j;
}

// completedAt decides which run counts as a set's newest. The start is placed five seconds earlier
// so the two dates fit together.
EvalRun storedRun(std::string id, std::string setID, EvalRunStatus status, double completedAt) {
  EvalRun run;
  run.id = std::move(id);
  run.evalSetID = std::move(setID);
  run.startedAt = completedAt - 5;
  run.completedAt = completedAt;
  run.status = status;
  run.aggregate.overallTier = "B";
  return run;
}

// Each test first writes its artifacts with seed() and then calls start(), because the state reads
// the store while it is being built. Seeding afterwards would not reach the lists in memory.
class AppStateEvaluationTest : public AppStateFixture {
 protected:
  fs::path storeFolder() { return folder / "support" / "evals"; }

  // A failed save is recorded as a failure, but the assertion only leaves this helper; the calling
  // test goes on.
  void seed(const EvalArtifacts& artifacts) { ASSERT_TRUE(EvalStore(storeFolder()).save(artifacts)); }

  // Does not run the queue of tasks, so a test can look at the loaded state before any pending job
  // has moved on.
  AppState& start(std::optional<ZolvaViewerDemoData> demo = std::nullopt) {
    auto env = environment();
    env.evalStore = std::make_shared<EvalStore>(storeFolder());
    env.demoData = std::move(demo);
    state = std::make_unique<AppState>(std::move(env));
    return *state;
  }

  AppStateEvaluations& evals() { return state->evaluations(); }

  // Runs are finished by asynchronous work, so this keeps the queue going until the flag drops and
  // fails if that never happens in time.
  void waitForRun() { ASSERT_TRUE(manual.runUntil([&] { return !evals().isEvalRunInProgress(); })); }
  void waitForQueue() { ASSERT_TRUE(manual.runUntil([&] { return !evals().isEvalQueueLoopRunning(); })); }

  // Reads through a new store object, so the result is what was written to the folder and not what
  // the state holds in memory.
  EvalArtifacts stored() {
    auto loaded = EvalStore(storeFolder()).load();
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // recorded and empty artifacts are returned.
    EXPECT_TRUE(loaded);
    return loaded ? loaded->artifacts : EvalArtifacts{};
  }

  // The reference points into the state's job list, so look the job up again after anything that
  // changes the queue.
  const EvalQueuedJob& jobNamed(const std::string& id) {
    for (const auto& j : evals().evalQueueJobs()) {
      if (j.id == id) return j;
    }
    // There is no job to refer to, so the test ends here with the missing id in the message.
    throw std::runtime_error("no job " + id);
  }
};

TEST_F(AppStateEvaluationTest, EmptyStoreLoadsNothingAndSelectsNothing) {
  start();
  EXPECT_TRUE(evals().evalSets().empty());
  EXPECT_TRUE(evals().evalRuns().empty());
  EXPECT_FALSE(evals().selectedEvalSetID());
  EXPECT_FALSE(evals().activeEvalRunID());
  EXPECT_FALSE(state->errorMessage.get());
  EXPECT_FALSE(evals().isEvalQueueLoopRunning());
  EXPECT_FALSE(fs::exists(storeFolder()));  // nothing is written by loading
}

TEST_F(AppStateEvaluationTest, LoadSortsSelectsAndRecoversInterruptedJobs) {
  EvalArtifacts a;
  // Two sets share the date 200, which tests that sorting is stable, and the oldest comes first in
  // the file, so the list has to be reordered.
  a.sets = {evalSet("old", 100, {}), evalSet("new", 200, {}), evalSet("new-twin", 200, {})};
  a.runs = {storedRun("r-old", "new", EvalRunStatus::passed, 50), storedRun("r-new", "new", EvalRunStatus::failed, 60)};
  a.queueJobs = {job("was-running", "new", EvalQueueJobStatus::running, 10), job("done", "new", EvalQueueJobStatus::completed, 20)};
  seed(a);
  const double before = pf::currentDate();
  start();
  ASSERT_EQ(evals().evalSets().size(), 3u);
  EXPECT_EQ(evals().evalSets()[0].id, "new");
  EXPECT_EQ(evals().evalSets()[1].id, "new-twin");  // equal dates keep the stored order
  EXPECT_EQ(evals().selectedEvalSetID(), "new");
  // Both runs belong to the selected set; the one completed at 60 wins over the one at 50.
  EXPECT_EQ(evals().activeEvalRunID(), "r-new");
  // Queued at 20 against 10, so the finished job moves ahead of the recovered one.
  EXPECT_EQ(evals().evalQueueJobs()[0].id, "done");
  const auto& recovered = jobNamed("was-running");
  // No job can still be running when a state has just been loaded, so the leftover status becomes
  // a final one and the job is not run again.
  EXPECT_EQ(recovered.status, EvalQueueJobStatus::interrupted);
  EXPECT_EQ(recovered.errorMessage, "Recovered after restart while job was running.");
  ASSERT_TRUE(recovered.completedAt);
  // The recovered job is given the time of loading as its completion, with one second of slack in
  // the comparison.
  EXPECT_GE(*recovered.completedAt, before - 1);
  EXPECT_FALSE(evals().isEvalQueueLoopRunning());  // only final jobs: nothing to run
  // Not written back by loading.
  EXPECT_EQ(stored().queueJobs[0].status, EvalQueueJobStatus::running);
}

TEST_F(AppStateEvaluationTest, QueueRunsNewestPendingFirstAndSkipsJobsWithoutASet) {
  EvalArtifacts a;
  a.sets = {evalSet("s", 100, {evalItem("i", "Explain the trace.", std::string("Because."))})};
  // Stored out of order on purpose. By date the loop passes over the canceled job at 1020, fails
  // the orphan at 1010, then runs 1005 and last 1000.
  a.queueJobs = {job("at-1000", "s", EvalQueueJobStatus::pending, 1000), job("at-1005", "s", EvalQueueJobStatus::pending, 1005),
                 job("orphan", "gone", EvalQueueJobStatus::pending, 1010), job("stopped", "s", EvalQueueJobStatus::canceled, 1020)};
  seed(a);
  start();
  waitForQueue();
  const auto& orphan = jobNamed("orphan");
  // A missing set fails only this job; the loop carries on with the ones behind it.
  EXPECT_EQ(orphan.status, EvalQueueJobStatus::failed);
  EXPECT_EQ(orphan.errorMessage, "Eval set not found.");
  EXPECT_EQ(jobNamed("stopped").status, EvalQueueJobStatus::canceled);
  const auto& first = jobNamed("at-1005");
  const auto& second = jobNamed("at-1000");
  EXPECT_EQ(first.status, EvalQueueJobStatus::completed);
  EXPECT_EQ(second.status, EvalQueueJobStatus::completed);
  // Two runs from four jobs: the orphan and the canceled job leave none.
  ASSERT_EQ(evals().evalRuns().size(), 2u);
  // The run inserted last (the older job's) is at the front.
  EXPECT_EQ(second.runID, evals().evalRuns()[0].id);
  // The job queued at 1005 ran first, and the later run was put in front of its own.
  EXPECT_EQ(first.runID, evals().evalRuns()[1].id);
  EXPECT_FALSE(evals().activeEvalQueueJobID());
  EXPECT_FALSE(evals().isEvalRunInProgress());
  // Every step reached the store.
  const auto saved = stored();
  EXPECT_EQ(saved.runs.size(), 2u);
  // If the end of a job were not saved, the file would still say running and the next load would
  // mark the job as interrupted.
  for (const auto& j : saved.queueJobs) EXPECT_NE(j.status, EvalQueueJobStatus::running);
}

TEST_F(AppStateEvaluationTest, PausingFinishesTheRunningJobAndResumeRunsTheNext) {
  EvalArtifacts a;
  a.sets = {evalSet("s", 100, {evalItem("i", "Explain.", std::string("Ok."))})};
  a.queueJobs = {job("older", "s", EvalQueueJobStatus::pending, 1000), job("newer", "s", EvalQueueJobStatus::pending, 2000)};
  seed(a);
  start();
  // Stops as soon as a job has been taken, while it is still running, so that the pause below
  // comes in the middle of it.
  ASSERT_TRUE(manual.runUntil([&] { return evals().activeEvalQueueJobID().has_value(); }));
  EXPECT_EQ(evals().activeEvalQueueJobID(), "newer");
  EXPECT_EQ(jobNamed("newer").status, EvalQueueJobStatus::running);
  // Index 0 is the newer job although it was seeded second, because the state writes its list back
  // in sorted order.
  EXPECT_EQ(stored().queueJobs[0].status, EvalQueueJobStatus::running);  // written when taken
  // The pause takes effect between jobs: the one in progress completes, and the loop then ends
  // without taking another.
  evals().isEvalQueuePaused = true;
  waitForQueue();
  EXPECT_EQ(jobNamed("newer").status, EvalQueueJobStatus::completed);
  EXPECT_EQ(jobNamed("older").status, EvalQueueJobStatus::pending);
  EXPECT_FALSE(evals().activeEvalQueueJobID());
  evals().processEvalQueueIfNeeded();  // still paused: nothing starts
  EXPECT_FALSE(evals().isEvalQueueLoopRunning());
  evals().isEvalQueuePaused = false;
  // With the pause lifted, this call starts a new loop, since the former one has ended.
  evals().processEvalQueueIfNeeded();
  waitForQueue();
  EXPECT_EQ(jobNamed("older").status, EvalQueueJobStatus::completed);
  EXPECT_EQ(evals().evalRuns().size(), 2u);
}

TEST_F(AppStateEvaluationTest, UnreadableFileIsReportedAndKeptAside) {
  EvalArtifacts a;
  a.sets = {evalSet("s", 100, {})};
  seed(a);
  // The temporary stream closes at the end of the statement, so the broken text is on disk before
  // the state loads.
  std::ofstream(storeFolder() / "eval-runs.json") << "{ broken";
  start();
  ASSERT_TRUE(state->errorMessage.get());
  EXPECT_TRUE(state->errorMessage.get()->starts_with("Could not load eval artifacts: \"eval-runs.json\" could not be read"))
      << *state->errorMessage.get();
  EXPECT_NE(state->errorMessage.get()->find("A copy was kept as \"eval-runs.json.unreadable-"), std::string::npos);
  // One unreadable file does not cost the others: the sets still load while the runs are reported.
  EXPECT_EQ(evals().evalSets().size(), 1u);
  // The next write replaces the broken file; the copy stays.
  state->selectTrace(trace("800000000011", 1, 10, 20));
  ASSERT_TRUE(evals().createEvalSetFromSelectedTrace());
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(storeFolder())) {
    if (entry.path().filename().string().starts_with("eval-runs.json.unreadable-")) {
      ++copies;
      EXPECT_EQ(readAll(entry.path()), "{ broken");
    }
  }
  // Exactly one copy: loading made it, and the later write neither adds a second nor removes it.
  EXPECT_EQ(copies, 1);
}

TEST_F(AppStateEvaluationTest, StoreThatCannotBeReadAtAllLeavesEverythingEmpty) {
  fs::create_directories(storeFolder());
  // Here the problem is in the set file. Unlike a broken run list, this fails the whole load, and
  // the state starts with no sets at all.
  std::ofstream(storeFolder() / "eval-sets.json") << "[]";
  start();
  ASSERT_TRUE(state->errorMessage.get());
  EXPECT_TRUE(state->errorMessage.get()->starts_with("Could not load eval artifacts: "));
  // The message must still name the copy, so the user can find the old content after later writes.
  EXPECT_NE(state->errorMessage.get()->find("A copy of \"eval-sets.json\" was kept as \"eval-sets.json.unreadable-"),
            std::string::npos)
      << *state->errorMessage.get();
  EXPECT_TRUE(evals().evalSets().empty());
}

TEST_F(AppStateEvaluationTest, CreatingASetFromTheSelectedTrace) {
  start();
  // Refused because no trace is selected. An empty trace list, tried next, is a separate case with
  // its own message.
  EXPECT_FALSE(evals().createEvalSetFromSelectedTrace());
  EXPECT_EQ(state->errorMessage.get(), "Select a trace to create an eval set.");
  EXPECT_FALSE(evals().createEvalSet({}));
  EXPECT_EQ(state->errorMessage.get(), "Could not create eval set because no trace payloads were found.");
  EXPECT_TRUE(evals().evalSets().empty());

  // Set before the set is created, because the current filter becomes its default runtime.
  state->setRuntimeFilter(TraceRuntimeFilter::mlx);
  state->selectTrace(trace("800000000011", 1, 10, 20, false, "chat.session"));
  ASSERT_TRUE(evals().createEvalSetFromSelectedTrace());
  ASSERT_EQ(evals().evalSets().size(), 1u);
  // A reference into the list, so it must not be used after the second set is created further
  // down.
  const auto& set = evals().evalSets()[0];
  EXPECT_EQ(set.name, "Eval \u2022 chat.session");
  EXPECT_EQ(set.details, "Created from 1 Insights trace.");
  EXPECT_EQ(set.items.size(), 1u);
  // The source is the trace's file name, the first argument of trace(), and not its numeric id 1.
  EXPECT_EQ(set.items[0].sourceTraceID, "800000000011");
  EXPECT_EQ(set.defaultRuntime, TraceRuntimeFilter::mlx);
  EXPECT_EQ(set.defaultPinnedRuntime, TraceRuntimeFilter::openClawGateway);
  // The length of a UUID in text form with its hyphens; the value itself differs on each run.
  EXPECT_EQ(set.id.size(), 36u);
  ASSERT_EQ(evals().evalSnapshots().size(), 1u);
  EXPECT_EQ(evals().evalSnapshots()[0].name, "Initial replay snapshot");
  EXPECT_EQ(evals().selectedEvalSetID(), set.id);
  EXPECT_EQ(evals().selectedEvalSnapshotID(), evals().evalSnapshots()[0].id);
  // The new set is selected but has no runs yet, so no run is active.
  EXPECT_FALSE(evals().activeEvalRunID());
  EXPECT_EQ(state->activePage.get(), AppPage::evals);
  EXPECT_EQ(stored().sets.size(), 1u);
  EXPECT_EQ(stored().snapshots.size(), 1u);

  state->setRuntimeFilter(TraceRuntimeFilter::all);
  ASSERT_TRUE(evals().createEvalSet({trace("800000000012", 2, 1, 2), trace("800000000013", 3, 1, 2)}));
  // The filter "all" names no particular runtime, so the set gets no default. It is at index 0
  // because new sets go to the front.
  EXPECT_FALSE(evals().evalSets()[0].defaultRuntime);
  EXPECT_EQ(evals().evalSets()[0].details, "Created from 2 Insights traces.");
  EXPECT_EQ(evals().evalSets()[0].items.size(), 2u);
}

TEST_F(AppStateEvaluationTest, GatePolicyEditsAreClampedAndMoveTheSetToTheFront) {
  EvalArtifacts a;
  // Older than set "a", so it starts in second place and the edit has to move it up.
  auto blank = evalSet("b", 100, {evalItem("i", "r", std::nullopt)});
  blank.defaultPinnedModel = "   ";
  a.sets = {evalSet("a", 200, {}), blank};
  seed(a);
  start();
  evals().updateEvalSetGateConfig("b", {9, false, true, -5});
  ASSERT_EQ(evals().evalSets()[0].id, "b");
  // The first value is cut from 9 to 6 and the last raised from -5 to 0; the two flags pass
  // through unchanged.
  EXPECT_EQ(evals().evalSets()[0].gateConfig, (EvalGateConfig{6, false, true, 0}));
  EXPECT_FALSE(evals().evalSets()[0].defaultPinnedModel);  // blanks become none on the next change
  evals().updateEvalSetGateConfig("b", {2, true, true, 750});
  // The upper bound of the percentage: 750 is stored as 500, in memory and in the file.
  EXPECT_EQ(evals().evalSets()[0].gateConfig.maxTokenIncreasePercent, 500);
  EXPECT_EQ(stored().sets[0].gateConfig.maxTokenIncreasePercent, 500);
  // A copy of the whole list, not a reference, or the comparison below would compare the list with
  // itself.
  const auto before = evals().evalSets();
  // An unknown id is ignored without a message, unlike starting a run for an unknown set.
  evals().updateEvalSetGateConfig("nope", {});
  EXPECT_EQ(evals().evalSets(), before);
  EXPECT_FALSE(state->errorMessage.get());
}

TEST_F(AppStateEvaluationTest, SelectionRules) {
  EvalArtifacts a;
  a.sets = {evalSet("s", 100, {})};
  a.runs = {storedRun("r1", "s", EvalRunStatus::passed, 10), storedRun("r2", "s", EvalRunStatus::passed, 20)};
  seed(a);
  start();
  evals().selectEvalSet(std::string("unknown"));
  // The unknown id is kept as the selection instead of falling back to some other set, so code
  // that needs the set has to handle an empty selectedEvalSet().
  EXPECT_EQ(evals().selectedEvalSetID(), "unknown");
  EXPECT_FALSE(evals().selectedEvalSet());
  EXPECT_FALSE(evals().activeEvalRunID());
  evals().selectEvalSet(std::string("s"));
  // Selecting a set also activates its newest run, here r2 at 20. Choosing r1 afterwards overrides
  // that.
  EXPECT_EQ(evals().activeEvalRunID(), "r2");
  evals().selectEvalRun(std::string("r1"));
  EXPECT_EQ(evals().activeEvalRunID(), "r1");
}

TEST_F(AppStateEvaluationTest, ReplayRunCapturesASnapshotUsesTheBaselineAndIsStored) {
  EvalArtifacts a;
  a.sets = {evalSet("s", 100, {evalItem("i", "Explain the trace with sources.", std::string("According to the log, fine."))})};
  // The second run is newer but is switched to live mode below, so the newest run overall is the
  // wrong baseline for a replay.
  a.runs = {storedRun("green", "s", EvalRunStatus::passed, 50), storedRun("other-mode", "s", EvalRunStatus::passed, 60)};
  a.runs[1].mode = EvalRunMode::live;
  seed(a);
  start();
  evals().runSelectedEvalSet(EvalRunMode::replay);
  // True before any task has run. The flag is raised during the call, which is what lets the
  // second start be refused.
  EXPECT_TRUE(evals().isEvalRunInProgress());
  ASSERT_EQ(evals().evalSnapshots().size(), 1u);
  EXPECT_EQ(evals().evalSnapshots()[0].name, "Run replay snapshot");
  EXPECT_EQ(evals().selectedEvalSnapshotID(), evals().evalSnapshots()[0].id);
  // The refused start only sets the message; the first run continues and is the only one added.
  evals().runSelectedEvalSet(EvalRunMode::replay);
  EXPECT_EQ(state->errorMessage.get(), "An eval run is already in progress.");
  waitForRun();
  ASSERT_EQ(evals().evalRuns().size(), 3u);
  // Points into the run list. The live run below is inserted at the front, so do not use this
  // reference after that.
  const auto& run = evals().evalRuns()[0];
  EXPECT_EQ(evals().activeEvalRunID(), run.id);
  EXPECT_EQ(run.snapshotID, evals().evalSnapshots()[0].id);
  EXPECT_TRUE(run.deterministicReplay);
  // Baselines are matched by mode: the replay takes the passed run from 50 and passes over the
  // live one from 60.
  EXPECT_EQ(run.baselineRunID, "green");
  EXPECT_EQ(run.status, EvalRunStatus::passed) << rawValue(run.status);
  EXPECT_EQ(stored().runs.size(), 3u);
  EXPECT_EQ(stored().runs[0].id, run.id);

  // Live: no snapshot, not deterministic, the snapshot selection stays.
  state->setOpenClawGatewayEndpoint("");
  // A copy taken beforehand, to show that a live run leaves the chosen snapshot alone.
  const auto snapshotID = evals().selectedEvalSnapshotID();
  evals().runSelectedEvalSet(EvalRunMode::live);
  EXPECT_FALSE(state->errorMessage.get());  // cleared when the run starts
  waitForRun();
  const auto& live = evals().evalRuns()[0];
  EXPECT_EQ(live.mode, EvalRunMode::live);
  EXPECT_FALSE(live.snapshotID);
  EXPECT_FALSE(live.deterministicReplay);
  // The live counterpart: of the stored runs only this one has live mode, although the replay that
  // just finished is newer.
  EXPECT_EQ(live.baselineRunID, "other-mode");
  // An item that cannot be executed still leaves a run in the list, with the error kept on the
  // item.
  EXPECT_EQ(live.items[0].executionError, "Invalid live eval endpoint: ");
  EXPECT_EQ(evals().selectedEvalSnapshotID(), snapshotID);
}

TEST_F(AppStateEvaluationTest, StartRefusals) {
  EvalArtifacts a;
  a.sets = {evalSet("empty", 100, {})};
  seed(a);
  start();
  evals().runSelectedEvalSet(EvalRunMode::replay);
  EXPECT_EQ(state->errorMessage.get(), "Add at least one eval item before starting this eval run.");
  // With no selection the message differs from the one for an id that is selected or passed but
  // not found.
  evals().selectEvalSet(std::nullopt);
  evals().runSelectedEvalSet(EvalRunMode::replay);
  EXPECT_EQ(state->errorMessage.get(), "Select an eval set first.");
  evals().runEvalSet("missing", EvalRunMode::replay, std::nullopt, std::nullopt, false, std::nullopt);
  EXPECT_EQ(state->errorMessage.get(), "Eval set not found.");
  // A refused start must not leave the flag raised, or every later run would be turned down as
  // already in progress.
  EXPECT_FALSE(evals().isEvalRunInProgress());
}

// Stands in for the system panels. A save request is answered at once with the prepared path, so
// calls can be checked right after the export call returns.
struct CapturingPanels final : platform::host::PanelPresenter {
  std::optional<fs::path> answer;
  int calls = 0;
  void chooseFolder(const platform::host::OpenFolderOptions&, platform::host::Window*, platform::host::PathCompletion) override {}
  void chooseSaveLocation(const platform::host::SaveOptions&, platform::host::Window*, platform::host::PathCompletion done) override {
    ++calls;
    done(answer);
  }
};

TEST_F(AppStateEvaluationTest, ExportFindsRunSetAndBaseline) {
  EvalArtifacts a;
  a.sets = {evalSet("s", 100, {})};
  a.runs = {storedRun("r", "s", EvalRunStatus::passed, 10), storedRun("orphan", "gone", EvalRunStatus::passed, 5)};
  // Refers to a run that is not among the stored ones, as after a deletion.
  a.runs[0].baselineRunID = "deleted-run";
  seed(a);
  start();
  auto panels = std::make_shared<CapturingPanels>();
  // Installed for the platform layer as a whole and not for this state, so the test takes it out
  // again at the end.
  platform::host::setPanelPresenter(panels);
  evals().exportEvalRunReport("nope", nullptr);
  EXPECT_EQ(state->errorMessage.get(), "Eval run not found.");
  evals().exportEvalRunReport("orphan", nullptr);
  EXPECT_EQ(state->errorMessage.get(), "Eval set for this run was not found.");
  // Both refusals come before any panel is shown, so the user is not asked for a place to save
  // something that cannot be made.
  EXPECT_EQ(panels->calls, 0);
  // Has to be set before the export, because the panel replies during the call.
  panels->answer = folder / "report.zip";
  evals().exportEvalRunReport("r", nullptr);
  EXPECT_EQ(panels->calls, 1);
  ASSERT_TRUE(manual.runUntil([&] { return fs::exists(folder / "report.zip"); }));
  // The bundle's working folder goes once the archive is written.
  ASSERT_TRUE(manual.runUntil([&] {
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
      if (entry.path().filename().string().starts_with("SkorvelEvalReport-")) return false;
    }
    return true;
  }));
  // Lets what is left of the export finish before the archive is inspected and the presenter
  // removed.
  manual.runUntilIdle();
  // Its baseline id names no stored run: exported without a baseline.
  const auto entries = zipEntries(folder / "report.zip");
  EXPECT_EQ(entries.size(), 5u);  // the folder and four files
  for (const auto& entry : entries) EXPECT_FALSE(entry.ends_with("baseline.json")) << entry;
  platform::host::setPanelPresenter(nullptr);
}

TEST_F(AppStateEvaluationTest, DemoModeNeverTouchesTheRealStore) {
  EvalArtifacts a;
  a.sets = {evalSet("mine", 100, {})};
  // A pending job that a normal load would run at once. It must still be pending in the file at
  // the end.
  a.queueJobs = {job("mine-job", "mine", EvalQueueJobStatus::pending, 5)};
  seed(a);
  const auto before = readAll(storeFolder() / "eval-sets.json");
  const auto demo = ZolvaViewerDemoData::make(pf::currentDate());
  start(demo);
  EXPECT_TRUE(state->isDemoMode());
  // Only the demo sets are there; "mine" from the store is not among them.
  EXPECT_EQ(evals().evalSets().size(), 4u);
  EXPECT_EQ(evals().selectedEvalSetID(), "demo-release-gate");
  EXPECT_EQ(evals().selectedEvalSnapshotID(), "demo-snapshot-demo-release-gate");
  EXPECT_EQ(evals().activeEvalRunID(), "demo-run-demo-release-gate-latest");
  // The demo data shows a job as active although no loop is working on it, so an active job id
  // alone does not prove that the queue is running.
  EXPECT_EQ(evals().activeEvalQueueJobID(), "demo-queue-demo-release-gate");
  EXPECT_FALSE(evals().isEvalQueueLoopRunning());  // applying starts no queue
  EXPECT_FALSE(evals().isUsingGivenStore());

  // Works without selecting anything first, as the demo data brings a selected trace. It would
  // normally write to the store, and so would the queue run that follows.
  ASSERT_TRUE(evals().createEvalSetFromSelectedTrace());
  evals().processEvalQueueIfNeeded();
  waitForQueue();
  // Compared byte by byte, so even rewriting the same sets in another form would be noticed.
  EXPECT_EQ(readAll(storeFolder() / "eval-sets.json"), before);
  EXPECT_EQ(stored().queueJobs[0].status, EvalQueueJobStatus::pending);
}

TEST_F(AppStateEvaluationTest, DemoDataAppliedLaterSwitchesToMemory) {
  start();
  // The state began with the real store and must leave it here, before the set created next is
  // saved.
  state->applyDemoData(ZolvaViewerDemoData::make(pf::currentDate()));
  ASSERT_TRUE(evals().createEvalSetFromSelectedTrace());
  EXPECT_FALSE(fs::exists(storeFolder()));
  // The four demo sets and the one just created, which exists in memory only.
  EXPECT_EQ(evals().evalSets().size(), 5u);
}

}  // namespace
}  // namespace skorvel::test
