// The Evals page's selection, snapshot and actions over a real application state.
#include <gtest/gtest.h>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Evals/EvalStore.h"
#include "Skorvel/Pages/Evals/Model/EvalCenterViewModel.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceActions.h"
#include "Skorvel/Pages/Evals/Model/EvalLinearWorkspaceState.h"
#include "tests/Skorvel/AppState/AppStateTestSupport.h"

namespace skorvel::test {
namespace {

namespace pf = platform::foundation;
using Kind = EvalLinearWorkspaceState::EmptyState::Kind;

EvalRun run(std::string id, std::string set, double completedAt, EvalRunStatus status = EvalRunStatus::passed) {
  EvalRun r;
  r.id = std::move(id);
  r.evalSetID = std::move(set);
  r.startedAt = completedAt - 1;
  r.completedAt = completedAt;
  r.status = status;
  r.aggregate.overallTier = "A";
  return r;
}

EvalRunItemResult itemResult(std::string id, std::string itemID, std::optional<double> durationMs = std::nullopt) {
  EvalRunItemResult r;
  r.id = std::move(id);
  r.itemID = std::move(itemID);
  r.label = "Item " + r.id;
  r.metrics.durationMs = durationMs;
  r.responseQuality.summary = "summary of " + r.id;
  return r;
}

EvalSet evalSet(std::string id, int items, EvalRunMode mode = EvalRunMode::replay) {
  EvalSet s;
  s.id = std::move(id);
  s.name = "Set " + s.id;
  s.defaultRunMode = mode;
  for (int i = 0; i < items; ++i) {
    EvalItem item;
    item.id = s.id + "-item-" + std::to_string(i);
    item.sourceTraceID = "trace-" + std::to_string(i);
    item.requestBody = "hello";
    s.items.push_back(item);
  }
  return s;
}

class EvalsPageModelTest : public AppStateFixture {
 protected:
  AppState& start(EvalArtifacts artifacts) {
    AppState& app = make();
    settle();
    app.evaluations().applyDemoArtifacts(artifacts);
    viewModel = std::make_unique<EvalCenterViewModel>(app);
    viewModel->reconcileSelection();
    return app;
  }
  EvalLinearWorkspaceState snapshot() { return EvalLinearWorkspaceState::production(*state, *viewModel); }
  void TearDown() override {
    viewModel.reset();
    AppStateFixture::TearDown();
  }
  std::unique_ptr<EvalCenterViewModel> viewModel;
};

TEST(EvalSelectionState, ReconcileKeepsWhatStillExists) {
  const double t = 1000;
  std::vector<EvalRun> runs{run("a", "s", t), run("b", "s", t + 5), run("c", "s", t + 5)};
  runs[0].items.push_back(itemResult("i1", "x"));

  EvalSelectionState empty{"a", "i1", "issue", "b"};
  empty.reconcile({});
  EXPECT_EQ(empty, EvalSelectionState{});  // the baseline goes too

  EvalSelectionState kept{"a", "i1", "issue", "b"};
  kept.reconcile(runs);
  EXPECT_EQ(kept, (EvalSelectionState{"a", "i1", "issue", "b"}));

  EvalSelectionState staleItem{"a", "gone", "issue", std::nullopt};
  staleItem.reconcile(runs);
  EXPECT_EQ(staleItem, (EvalSelectionState{"a", std::nullopt, std::nullopt, std::nullopt}));

  // A run that is gone gives way to the newest; a tie goes to the first listed.
  EvalSelectionState staleRun{"gone", "i1", "issue", "gone-baseline"};
  staleRun.reconcile(runs);
  EXPECT_EQ(staleRun, (EvalSelectionState{"b", std::nullopt, std::nullopt, std::nullopt}));

  // A run without an end is ordered by its start.
  std::vector<EvalRun> open{run("done", "s", t), run("open", "s", t)};
  open[1].completedAt.reset();
  open[1].startedAt = t + 10;
  EvalSelectionState none;
  none.reconcile(open);
  EXPECT_EQ(none.selectedRunID, "open");
}

TEST(EvalTexts, RelativeTimes) {
  const std::pair<double, const char*> cases[] = {{-5, "0s ago"},    {std::nan(""), "0s ago"}, {59.9, "59s ago"},
                                                  {60, "1m ago"},    {3599, "59m ago"},        {3600, "1h ago"},
                                                  {86399, "23h ago"}, {86400, "1d ago"}};
  for (auto [elapsed, text] : cases) EXPECT_EQ(evaltexts::relative(elapsed), text) << elapsed;
}

TEST(EvalLinearWorkspaceState, FilteredRunsMatchesEveryText) {
  EvalLinearWorkspaceState s;
  EvalLinearWorkspaceState::RunRow a;
  a.id = "run-1";
  a.model = "gpt-4.1-mini";
  a.score = 0.875;
  a.issues = 2;
  a.status = EvalLinearStatus::failed;
  a.itemIDs = {"item-xyz"};
  a.searchableText = {"high"};
  EvalLinearWorkspaceState::RunRow b;
  b.id = "job-1";
  b.status = EvalLinearStatus::queued;
  EvalLinearWorkspaceState::RunRow c;
  c.id = "run-2";
  c.status = EvalLinearStatus::running;
  s.runs = {a, b, c};
  auto ids = [](const std::vector<EvalLinearWorkspaceState::RunRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.id);
    return out;
  };
  using F = EvalLinearRunStatusFilter;
  using V = std::vector<std::string>;
  EXPECT_EQ(ids(s.filteredRuns(F::all, false, " \n\t ")), (V{"run-1", "job-1", "run-2"}));
  EXPECT_EQ(ids(s.filteredRuns(F::all, false, "GPT")), V{"run-1"});
  EXPECT_EQ(ids(s.filteredRuns(F::all, false, " 87 ")), V{"run-1"});
  EXPECT_EQ(ids(s.filteredRuns(F::all, false, "item-xyz")), V{"run-1"});
  EXPECT_EQ(ids(s.filteredRuns(F::all, false, "high")), V{"run-1"});
  EXPECT_EQ(ids(s.filteredRuns(F::all, true, "")), V{"run-1"});
  EXPECT_EQ(ids(s.filteredRuns(F::queued, false, "")), V{"job-1"});
  EXPECT_EQ(ids(s.filteredRuns(F::running, false, "")), V{"run-2"});
}

TEST(EvalLinearWorkspaceState, EmptyStatesCompareByCaseAndText) {
  using E = EvalLinearWorkspaceState::EmptyState;
  EXPECT_EQ(E::loadFailure("a"), E::loadFailure("a"));
  EXPECT_NE(E::loadFailure("a"), E::loadFailure("b"));
  EXPECT_NE(E::loadFailure("a"), E::of(Kind::noEvalSets));
}

TEST(EvalLinearWorkspaceState, PreviewHoldsTheSampleWorkspace) {
  const auto p = EvalLinearWorkspaceState::preview();
  EXPECT_EQ(p.evalSets.size(), 5u);
  EXPECT_EQ(p.runs.size(), 6u);
  EXPECT_EQ(p.gates.size(), 4u);
  EXPECT_EQ(p.evidence.size(), 3u);
  EXPECT_EQ(p.activity.size(), 4u);
  EXPECT_EQ(p.trendSeries.size(), 12u);
}

TEST_F(EvalsPageModelTest, NoSetsShowsTheFirstEmptyState) {
  start({});
  const auto s = snapshot();
  EXPECT_TRUE(s.evalSets.empty());
  EXPECT_TRUE(s.runs.empty());
  EXPECT_TRUE(s.gates.empty());
  EXPECT_FALSE(s.qualityScore);
  EXPECT_EQ(s.breadcrumbSetName, "Evals");
  EXPECT_EQ(s.emptyState, EvalLinearWorkspaceState::EmptyState::of(Kind::noEvalSets));
  // Other errors, even ones about evaluations, stay in the banner and leave the board alone.
  state->errorMessage = std::string("Select an eval run to export.");
  EXPECT_EQ(snapshot().emptyState, EvalLinearWorkspaceState::EmptyState::of(Kind::noEvalSets));
}

TEST_F(EvalsPageModelTest, EmptyStatesInOrder) {
  EvalArtifacts artifacts;
  artifacts.sets = {evalSet("replay", 0), evalSet("live", 0, EvalRunMode::live)};
  start(artifacts);
  state->evaluations().selectEvalSet("replay");
  EXPECT_EQ(snapshot().emptyState, EvalLinearWorkspaceState::EmptyState::of(Kind::noSnapshots));
  state->evaluations().selectEvalSet("live");
  EXPECT_EQ(snapshot().emptyState, EvalLinearWorkspaceState::EmptyState::of(Kind::noRuns));
  state->evaluations().selectEvalSet("missing");
  EXPECT_EQ(snapshot().emptyState, EvalLinearWorkspaceState::EmptyState::of(Kind::noSelectedEvalSet));
}

TEST_F(EvalsPageModelTest, RunRowsGatesAndTrend) {
  const double now = pf::currentDate();
  EvalArtifacts artifacts;
  auto set = evalSet("s", 2);
  set.gateConfig.maxTierDropBands = 1;
  set.gateConfig.maxTokenIncreasePercent = 15;
  artifacts.sets = {set};
  for (int i = 0; i < 13; ++i) {
    auto r = run("r" + std::to_string(i), "s", now - 1000 + i);
    r.aggregate.meanScore = 50 + i;  // stored on the 0-100 scale
    artifacts.runs.insert(artifacts.runs.begin(), r);
  }
  auto& newest = artifacts.runs.front();
  newest.items = {itemResult("a", "s-item-0", 850), itemResult("b", "s-item-1", 1420)};
  newest.aggregate.tokenDeltaPercent = 15;
  EvalQueuedJob pending;
  pending.id = "job";
  pending.evalSetID = "s";
  pending.evalSetName = "Set s";
  pending.queuedAt = now - 30;
  EvalQueuedJob elsewhere = pending;
  elsewhere.id = "other-job";
  elsewhere.evalSetID = "t";
  artifacts.queueJobs = {pending, elsewhere};
  start(artifacts);

  auto s = snapshot();
  ASSERT_EQ(s.runs.size(), 14u);
  EXPECT_EQ(s.runs.front().id, "r12");
  EXPECT_EQ(s.runs.front().latency, "1.42s");
  EXPECT_EQ(s.runs.front().evaluator, "Replay");
  EXPECT_EQ(s.runs.front().model, "auto");
  EXPECT_DOUBLE_EQ(s.runs.front().score, 0.62);
  EXPECT_EQ(s.runs.back().id, "job");  // jobs of the selected set follow the runs
  EXPECT_EQ(s.runs.back().latency, "pending");
  EXPECT_EQ(s.runs.back().status, EvalLinearStatus::queued);
  EXPECT_EQ(s.queueCount, 2);          // every set's waiting jobs
  EXPECT_EQ(s.trendSeries.size(), 12u);
  EXPECT_DOUBLE_EQ(s.trendSeries.front(), 0.51);
  EXPECT_DOUBLE_EQ(s.trendSeries.back(), 0.62);
  EXPECT_EQ(s.selectedRunID, "r12");
  ASSERT_EQ(s.gates.size(), 4u);
  EXPECT_EQ(s.gates[0].detail, "Allowed drop 1 band from baseline");
  EXPECT_EQ(s.gates[3].detail, "Allowed increase 15%");
  EXPECT_EQ(s.gates[3].status, EvalLinearStatus::passed);  // equal to the limit passes
  EXPECT_EQ(s.gates[3].value, "15.0%");
  ASSERT_EQ(s.evidence.size(), 2u);
  EXPECT_EQ(s.evidence[0].sourceTraceID, "trace-0");
  EXPECT_EQ(s.evidence[0].body, "summary of a");

  // A delta above the limit fails; none, or one that is not a number, cannot be judged.
  const std::pair<std::optional<double>, std::pair<EvalLinearStatus, const char*>> deltas[] = {
      {15.1, {EvalLinearStatus::failed, "15.1%"}},
      {std::nullopt, {EvalLinearStatus::queued, "n/a"}},
      {std::nan(""), {EvalLinearStatus::queued, "n/a"}}};
  for (const auto& [delta, expected] : deltas) {
    auto runs = state->evaluations().evalRuns();
    runs.front().aggregate.tokenDeltaPercent = delta;
    artifacts.runs = runs;
    state->evaluations().applyDemoArtifacts(artifacts);
    const auto gate = snapshot().gates[3];
    EXPECT_EQ(gate.status, expected.first);
    EXPECT_EQ(gate.value, expected.second);
  }
}

TEST_F(EvalsPageModelTest, QueriesSearchTheItemTextsOfProductionRows) {
  const double now = pf::currentDate();
  EvalArtifacts artifacts;
  artifacts.sets = {evalSet("s", 1)};
  auto withItem = run("with-item", "s", now - 10);
  auto result = itemResult("res-7", "s-item-0");
  result.label = "Ärger am Checkout";
  result.executionError = "Gateway Timeout";
  EvalGateViolation violation;
  violation.message = "Citation Evidence missing";
  violation.actual = "None";
  violation.expected = "One Source";
  violation.severity = EvalViolationSeverity::medium;
  result.gateViolations = {violation};
  withItem.items = {result};
  artifacts.runs = {withItem, run("plain", "s", now - 20)};
  start(artifacts);

  const auto s = snapshot();
  auto ids = [&](std::string_view query) {
    std::vector<std::string> out;
    for (const auto& r : s.filteredRuns(EvalLinearRunStatusFilter::all, false, query)) out.push_back(r.id);
    return out;
  };
  using V = std::vector<std::string>;
  // Ids, labels (any case, beyond ASCII too), summaries, errors, and each violation's texts.
  for (const char* query : {"RES-7", "s-item-0", "ärger", "summary of res-7", "gateway timeout", "citation evidence",
                            "one source", "medium"})
    EXPECT_EQ(ids(query), V{"with-item"}) << query;
  // A match never spans two texts.
  EXPECT_EQ(ids("missing none"), V{});
  EXPECT_EQ(ids("checkoutsummary"), V{});
  EXPECT_EQ(ids(""), (V{"with-item", "plain"}));
}

TEST_F(EvalsPageModelTest, SearchTextsAreKeptBetweenBuildsForTheSameRuns) {
  const double now = pf::currentDate();
  EvalArtifacts artifacts;
  artifacts.sets = {evalSet("s", 1), evalSet("t", 1)};
  auto first = run("first", "s", now - 10);
  first.items = {itemResult("res-1", "s-item-0")};
  auto second = run("second", "s", now - 20);
  second.items = {itemResult("res-2", "s-item-0")};
  auto other = run("other", "t", now - 30);
  other.items = {itemResult("res-3", "t-item-0")};
  artifacts.runs = {first, second, other};
  AppState& app = start(artifacts);

  EvalRunSearchIndexCache cache;
  auto build = [&] { return EvalLinearWorkspaceState::production(app, *viewModel, nullptr, &cache); };
  const auto a = build();
  ASSERT_EQ(a.runs.size(), 2u);
  EXPECT_EQ(cache.builds(), 2u);
  // A build for the same runs shares their texts and finds what a build without the cache finds.
  const auto b = build();
  EXPECT_EQ(cache.builds(), 2u);
  EXPECT_EQ(a.runs[0].searchIndex, b.runs[0].searchIndex);
  EXPECT_EQ(a.runs, b.runs);
  const auto plain = snapshot();
  for (const char* query : {"res-1", "summary of res-2", "s-item-0", "res-3", ""})
    EXPECT_EQ(b.filteredRunIndices(EvalLinearRunStatusFilter::all, false, query),
              plain.filteredRunIndices(EvalLinearRunStatusFilter::all, false, query))
        << query;

  // A run replaced under the same id (it finished with more items) gets new texts.
  auto finished = first;
  finished.items.push_back(itemResult("res-9", "s-item-0"));
  auto runs = app.evaluations().evalRuns();
  runs[0] = finished;
  artifacts.runs = runs;
  app.evaluations().applyDemoArtifacts(artifacts);
  viewModel->reconcileSelection();
  const auto c = build();
  EXPECT_EQ(cache.builds(), 3u);
  EXPECT_EQ(c.filteredRunIndices(EvalLinearRunStatusFilter::all, false, "res-9"), std::vector<size_t>{0});

  // Another set's build keeps only its own runs.
  app.evaluations().selectEvalSet(std::string("t"));
  viewModel->reconcileSelection();
  const auto d = build();
  ASSERT_EQ(d.runs.size(), 1u);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(d.filteredRunIndices(EvalLinearRunStatusFilter::all, false, "res-3"), std::vector<size_t>{0});
}

TEST_F(EvalsPageModelTest, LatencyWithoutItemDurations) {
  const double now = pf::currentDate();
  EvalArtifacts artifacts;
  artifacts.sets = {evalSet("s", 1)};
  auto quick = run("quick", "s", now - 10);
  quick.startedAt = now - 10.4;
  auto open = run("open", "s", now - 20);
  open.completedAt.reset();
  artifacts.runs = {quick, open};
  start(artifacts);
  const auto s = snapshot();
  ASSERT_EQ(s.runs.size(), 2u);
  EXPECT_EQ(s.runs[0].latency, "400ms");
  EXPECT_EQ(s.runs[1].latency, "running");
  EXPECT_EQ(s.runs[0].started, "10s ago");
}

TEST_F(EvalsPageModelTest, StaleSelectionFallsBackToTheNewestRun) {
  const double now = pf::currentDate();
  EvalArtifacts artifacts;
  artifacts.sets = {evalSet("s", 1), evalSet("t", 1)};
  artifacts.runs = {run("s-new", "s", now - 5), run("s-old", "s", now - 50), run("t-run", "t", now - 1)};
  start(artifacts);
  state->evaluations().selectEvalSet("s");
  viewModel->setSelection({"t-run", "stale-item", std::nullopt, std::nullopt});
  const auto s = snapshot();
  EXPECT_EQ(s.selectedRunID, "s-new");
  EXPECT_EQ(s.selectedItemID, "stale-item");
}

TEST_F(EvalsPageModelTest, ActionsReachTheApplication) {
  const double now = pf::currentDate();
  EvalArtifacts artifacts;
  artifacts.sets = {evalSet("s", 1), evalSet("empty", 0)};
  artifacts.runs = {run("r", "s", now - 5)};
  AppState& app = start(artifacts);
  auto actions = EvalLinearWorkspaceActions::production(app, *viewModel);

  EXPECT_FALSE(actions.openTrace(std::nullopt));
  EXPECT_EQ(app.errorMessage.peek(), "No source trace is linked to this eval evidence.");
  EXPECT_FALSE(actions.openTrace("missing"));
  EXPECT_EQ(app.errorMessage.peek(), "Source trace missing is not loaded in this workspace.");
  app.setTraces({trace("800000000001", 1, 1, 2)});
  EXPECT_TRUE(actions.openTrace("800000000001"));
  EXPECT_EQ(app.activePage.peek(), AppPage::traceTree);
  EXPECT_EQ(app.traceWorkspaceSurface.peek(), TraceWorkspaceSurface::agentTrace);
  ASSERT_TRUE(app.selectedTrace());
  EXPECT_EQ(app.selectedTrace()->id(), "800000000001");

  // Selecting a set clears the page's whole selection, even the same set again.
  viewModel->setSelection({"r", "i", "issue", "r"});
  actions.selectSet("s");
  EXPECT_EQ(viewModel->selection(), EvalSelectionState{});

  actions.selectSet("empty");
  app.errorMessage = std::nullopt;
  actions.startRun();  // a set without items: nothing starts, nothing is said
  EXPECT_FALSE(app.evaluations().isEvalRunInProgress());
  EXPECT_FALSE(app.errorMessage.peek());
  actions.exportRun();
  EXPECT_EQ(app.errorMessage.peek(), "Select an eval run to export.");

  actions.pauseQueue();
  EXPECT_TRUE(app.evaluations().isEvalQueuePaused.peek());
  actions.resumeQueue();
  EXPECT_FALSE(app.evaluations().isEvalQueuePaused.peek());
  actions.revealArtifacts();
  EXPECT_EQ(app.errorMessage.peek(), "Eval artifact reveal is not available for persisted local reports yet.");
}

TEST_F(EvalsPageModelTest, ActiveQueueCountCountsWaitingAndRunningJobsOfEverySet) {
  EvalArtifacts artifacts;
  artifacts.sets = {evalSet("s", 1)};
  const EvalQueueJobStatus statuses[] = {EvalQueueJobStatus::pending,   EvalQueueJobStatus::running,
                                         EvalQueueJobStatus::completed, EvalQueueJobStatus::failed,
                                         EvalQueueJobStatus::canceled,  EvalQueueJobStatus::interrupted};
  for (auto status : statuses) {
    EvalQueuedJob job;
    job.id = "j" + std::to_string(artifacts.queueJobs.size());
    job.evalSetID = artifacts.queueJobs.empty() ? "s" : "other";
    job.status = status;
    artifacts.queueJobs.push_back(job);
  }
  start(artifacts);
  EXPECT_EQ(viewModel->activeQueueCount(), 2);
}

class EvalsPageStoreTest : public AppStateFixture {};

TEST_F(EvalsPageStoreTest, OnlyAStoreThatCannotBeReadAtAllHidesTheBoard) {
  const fs::path store = folder / "evals";
  EvalArtifacts artifacts;
  artifacts.sets = {evalSet("s", 1)};
  ASSERT_TRUE(EvalStore(store).save(artifacts));
  std::ofstream(store / std::string(EvalStore::runsFileName)) << "{ not json";

  for (bool allCorrupt : {false, true}) {
    if (allCorrupt)
      for (auto name : {EvalStore::setsFileName, EvalStore::snapshotsFileName, EvalStore::queueFileName})
        std::ofstream(store / std::string(name)) << "garbage";
    auto env = environment();
    env.evalStore = std::make_shared<EvalStore>(store);
    state = std::make_unique<AppState>(std::move(env));
    settle();
    EvalCenterViewModel vm(*state);
    const auto s = EvalLinearWorkspaceState::production(*state, vm);
    if (allCorrupt) {
      ASSERT_TRUE(s.emptyState);
      EXPECT_EQ(s.emptyState->kind, Kind::loadFailure);
    } else {
      EXPECT_EQ(s.evalSets.size(), 1u);
      EXPECT_FALSE(s.emptyState && s.emptyState->kind == Kind::loadFailure);
    }
    state.reset();
  }
}

}  // namespace
}  // namespace skorvel::test
