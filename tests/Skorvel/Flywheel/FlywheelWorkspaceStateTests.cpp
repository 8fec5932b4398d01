/*
 * Drives a FlywheelWorkspaceState through its loads with a scripted client and a hand-run
 * executor, then checks the selections, phases, data and error text it ends up with. A test either
 * sets an answer on the client beforehand, so that the load finishes inside start(), or leaves it
 * unset, so that the call stays pending until the test answers, fails or cancels it. The second
 * way decides in which order overlapping requests end. After such a step runUntilIdle() has to run
 * before the state is inspected, because the waiting load resumes only there.
 */
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"

#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "tests/Skorvel/Flywheel/ScriptedFlywheelClient.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
using testing::ScriptedFlywheelClient;
using Phase = FlywheelLoadPhase;

FlywheelEvalSetEntry entry(std::string id) {
  FlywheelEvalSetEntry e;
  e.id = id;
  e.name = "Set " + id;
  return e;
}

// A run without completedAt counts as unfinished, and the state then sorts it by startedAt.
ReplayRun makeRun(std::string id, double startedAt, std::optional<double> completedAt = std::nullopt) {
  ReplayRun r;
  r.id = std::move(id);
  r.startedAt = startedAt;
  r.completedAt = completedAt;
  return r;
}

// Each given id becomes a regression detail with nothing else filled in; these ids are what
// remediation links are matched against.
ReplayRunCaseResult caseResult(std::string id, std::vector<std::string> regressionIDs = {}) {
  ReplayRunCaseResult c;
  c.id = std::move(id);
  for (auto& regression : regressionIDs) c.regressionDetails.push_back(RegressionDetail{.id = regression});
  return c;
}

RemediationLink link(std::string id, std::vector<std::string> regressions) {
  RemediationLink l;
  l.id = std::move(id);
  l.linkedRegressionIDs = std::move(regressions);
  return l;
}

ReleaseQualitySummary releaseFor(std::string candidate, ReleaseRecommendation recommendation) {
  ReleaseQualitySummary s;
  s.candidateID = std::move(candidate);
  s.recommendation = recommendation;
  return s;
}

class FlywheelWorkspaceStateTest : public ::testing::Test {
 protected:
  // The state's work on the main executor goes to the same hand-run queue, so one runUntilIdle()
  // moves everything along.
  void SetUp() override { pc::setMainExecutor(&manual); }
  void TearDown() override {
    // The order matters: cancel first, then drain the queue so that the cancelled loads unwind
    // while the states and the client still exist. The main executor is taken away last, since the
    // unwinding may still need it.
    for (auto& handle : handles) handle.cancel();
    manual.runUntilIdle();
    handles.clear();
    pc::setMainExecutor(nullptr);
  }

  // Kept by the fixture, so that they outlive the loads TearDown cancels.
  FlywheelWorkspaceState* makeState(std::string workspace = "ws") {
    // The provider reads token and tokenFailure when it runs, so a test may change them after the
    // state is built. Captures of a coroutine lambda live in the closure and not in the coroutine
    // frame, so the closure has to stay alive while a token request is under way.
    return states.emplace_back(std::make_unique<FlywheelWorkspaceState>(client, std::move(workspace), [this]() -> pc::Task<FlywheelResult<std::string>> {
      ++tokenRequests;
      if (tokenFailure) co_return std::unexpected(*tokenFailure);
      co_return token;
    })).get();
  }

  // Returns once nothing more can run: the load has either finished or is waiting for a client
  // call without an answer. A copy of the handle is kept so that TearDown can cancel a load that a
  // test leaves pending.
  pc::TaskHandle<void> start(pc::Task<void> task) {
    auto handle = pc::spawn(manual, std::move(task));
    handles.push_back(handle);
    manual.runUntilIdle();
    return handle;
  }

  pc::ManualExecutor manual;
  std::shared_ptr<ScriptedFlywheelClient> client = std::make_shared<ScriptedFlywheelClient>();
  std::string token = "tok";
  // When set, the token provider fails with this instead of handing out the token.
  std::optional<FlywheelFailure> tokenFailure;
  int tokenRequests = 0;
  std::vector<std::unique_ptr<FlywheelWorkspaceState>> states;
  std::vector<pc::TaskHandle<void>> handles;
};

TEST_F(FlywheelWorkspaceStateTest, NoWorkspaceAndNoSelectionLoadsNothing) {
  auto state = makeState("");
  start(state->load());
  // With neither a workspace nor a selected set, not even a token is asked for.
  EXPECT_EQ(tokenRequests, 0);
  EXPECT_TRUE(client->calls.empty());
  EXPECT_TRUE(state->evalSetEntries.get().empty());
  EXPECT_FALSE(state->selectedProvenance.get());
  EXPECT_FALSE(state->releaseQuality.get());
  // A section with nothing to ask for stays idle; it must not pass for loaded.
  for (const auto* phase : {&state->catalogPhase, &state->provenancePhase, &state->replayRunsPhase,
                            &state->replayRunDetailPhase, &state->comparisonPhase, &state->remediationsPhase,
                            &state->releaseQualityPhase})
    EXPECT_EQ(phase->get(), Phase::idle());
}

TEST_F(FlywheelWorkspaceStateTest, NoWorkspaceWithASelectedSetStillAsksForItsProvenance) {
  auto state = makeState("");
  // The leftover entry shows that a load without a workspace empties the catalogue instead of
  // leaving it alone.
  state->evalSetEntries.set({entry("old")});
  state->selectedEvalSetID.set("s1");
  client->provenance = EvalSetProvenance{.totalCases = 3};
  start(state->load());
  ASSERT_EQ(client->calls.size(), 1u);
  EXPECT_EQ(client->calls[0]->operation, "getEvalSetProvenance");
  // The request names only the set, which is why it can go out without a workspace.
  EXPECT_EQ(client->calls[0]->arguments[0], "s1");
  EXPECT_EQ(client->calls[0]->token, "tok");
  EXPECT_EQ(state->selectedProvenance.get()->totalCases, 3);
  EXPECT_TRUE(state->evalSetEntries.get().empty());
  EXPECT_EQ(state->catalogPhase.get(), Phase::idle());
  EXPECT_EQ(state->replayRunsPhase.get(), Phase::idle());
}

TEST_F(FlywheelWorkspaceStateTest, LoadWalksTheSectionsWithTheSelectionsEachStepLeaves) {
  auto state = makeState();
  client->evalSets = {{entry("s1"), entry("s2")}};
  client->provenance = EvalSetProvenance{};
  // Listed oldest first, so that picking "new" below proves the state sorts before it selects: 400
  // comes before 200.
  client->runs = {{makeRun("old", 100, 200), makeRun("new", 300, 400)}};
  auto detail = makeRun("new", 300, 400);
  // Only the detail answer carries case results; the listed runs have none until the merge.
  detail.caseResults = {caseResult("c1"), caseResult("c2")};
  client->run = detail;
  client->comparison = ComparisonSummary{};
  client->links = std::vector<RemediationLink>{};
  client->release = releaseFor("cand", ReleaseRecommendation::ship);
  start(state->load());

  std::vector<std::string> order;
  for (const auto& call : client->calls) order.push_back(call->operation);
  // The order follows from the selections. The catalogue selects s1, s1 filters the run list, and
  // the newest run there is the one fetched in detail and used for the last three requests.
  EXPECT_EQ(order, (std::vector<std::string>{"listEvalSets", "getEvalSetProvenance", "listReplayRuns", "getReplayRun",
                                             "getComparisonSummary", "listRemediations", "getReleaseQualitySummary"}));
  EXPECT_EQ(state->selectedEvalSetID.get(), "s1");
  EXPECT_EQ(client->callsOf("listReplayRuns")[0]->arguments[1], "s1");
  EXPECT_EQ(state->selectedReplayRunID.get(), "new");
  EXPECT_EQ(client->callsOf("listRemediations")[0]->arguments[1], "new");
  EXPECT_EQ(state->selectedCaseResultID.get(), "c1");
  EXPECT_EQ(state->replayRuns.get()[0].caseResults.size(), 2u);  // merged in place
  EXPECT_EQ(state->releaseQualityOfSelectedRun()->candidateID, "cand");
  EXPECT_EQ(state->releaseQualityPhase.get(), Phase::loaded());
}

TEST_F(FlywheelWorkspaceStateTest, AWorkspaceWithoutRunsAsksForRemediationsWithoutARunFilter) {
  auto state = makeState();
  // An empty list is still an answer, so these loads finish and simply leave nothing selected.
  client->evalSets = std::vector<FlywheelEvalSetEntry>{};
  client->runs = std::vector<ReplayRun>{};
  client->links = std::vector<RemediationLink>{link("r", {})};
  start(state->load());
  // With no set selected, the filter is absent rather than an empty string.
  EXPECT_EQ(client->callsOf("listReplayRuns")[0]->arguments[1], std::nullopt);
  ASSERT_EQ(client->callsOf("listRemediations").size(), 1u);
  EXPECT_EQ(client->callsOf("listRemediations")[0]->arguments[1], std::nullopt);
  // The sections about a single run are skipped without one, while remediations are still listed
  // for the whole workspace.
  EXPECT_TRUE(client->callsOf("getComparisonSummary").empty());
  EXPECT_FALSE(state->selectedComparison.get());
  EXPECT_EQ(state->comparisonPhase.get(), Phase::idle());
  EXPECT_EQ(state->releaseQualityPhase.get(), Phase::idle());
  EXPECT_EQ(state->remediations.get().size(), 1u);
}

TEST_F(FlywheelWorkspaceStateTest, SelectionRuleAfterACatalogueLoad) {
  struct Case {
    std::optional<std::string> before;
    std::vector<std::string> ids;
    std::optional<std::string> after;
  };
  // Traced by row: "b" is still listed and stays; "gone" is not, so the first entry "a" takes
  // over; an empty list clears the selection; with no selection the first entry "x" is taken.
  for (const auto& c : std::vector<Case>{{"b", {"a", "b"}, "b"}, {"gone", {"a", "b"}, "a"}, {"a", {}, std::nullopt},
                                         {std::nullopt, {"x"}, "x"}}) {
    auto state = makeState();
    std::vector<FlywheelEvalSetEntry> entries;
    for (const auto& id : c.ids) entries.push_back(entry(id));
    client->evalSets = entries;
    // Has to be set before the load, which is what checks the old selection against the new list.
    state->selectedEvalSetID.set(c.before);
    start(state->loadCatalog());
    EXPECT_EQ(state->selectedEvalSetID.get(), c.after);
    EXPECT_EQ(state->catalogPhase.get(), Phase::loaded());
  }
}

TEST_F(FlywheelWorkspaceStateTest, RunsAreNewestFirstByCompletionElseStartAndStable) {
  auto state = makeState();
  // A completed 10:00, B running since 10:30, C completed 09:00; D and E share a key.
  client->runs = {{makeRun("A", 0, 36000), makeRun("B", 37800), makeRun("C", 0, 32400), makeRun("D", 0, 100), makeRun("E", 0, 100)}};
  // A selection that is not in the coming list, together with a loaded detail phase, sets up the
  // reset checked at the end.
  state->selectedReplayRunID.set("gone");
  state->replayRunDetailPhase.set(Phase::loaded());
  start(state->loadReplayRuns());
  std::vector<std::string> ids;
  for (const auto& r : state->replayRuns.get()) ids.push_back(r.id);
  // The sort keys are B 37800 (its start, as it has not completed), A 36000 and C 32400. D and E
  // tie at 100 and keep the order in which they arrived.
  EXPECT_EQ(ids, (std::vector<std::string>{"B", "A", "C", "D", "E"}));
  EXPECT_EQ(state->selectedReplayRunID.get(), "B");
  // The selection moved from "gone" to "B", so the detail loaded earlier no longer belongs to the
  // selected run and its phase falls back to idle.
  EXPECT_EQ(state->replayRunDetailPhase.get(), Phase::idle());
}

TEST_F(FlywheelWorkspaceStateTest, AFetchedRunMissingFromTheListOnlySetsTheCaseSelection) {
  auto state = makeState();
  state->replayRuns.set({makeRun("A", 1)});
  state->selectedReplayRunID.set("Z");
  // Z is selected but not listed, so the fetched run has no entry to be merged into.
  auto fetched = makeRun("Z", 2);
  fetched.caseResults = {caseResult("c9")};
  client->run = fetched;
  start(state->loadSelectedReplayRun());
  // The fetched run is not appended either; the list stays exactly as it was.
  EXPECT_EQ(state->replayRuns.get(), (std::vector<ReplayRun>{makeRun("A", 1)}));
  EXPECT_EQ(state->replayRunDetailPhase.get(), Phase::loaded());
  // The case selection is taken from the fetched run itself, so it works without a list entry.
  EXPECT_EQ(state->selectedCaseResultID.get(), "c9");
}

TEST_F(FlywheelWorkspaceStateTest, AFailureKeepsTheOldDataAndShowsItsText) {
  auto state = makeState();
  client->evalSets = {{entry("s1")}};
  start(state->loadCatalog());
  // Taking the answer away leaves the next calls pending, so that the loop can fail each one by
  // hand.
  client->evalSets.reset();
  struct Case {
    FlywheelFailure failure;
    std::string text;
  };
  // One row for each kind of failure: a status error with its own text, a transport error, and a
  // decoding error that names the member it stumbled on.
  for (const auto& c : std::vector<Case>{
           {FlywheelAPIError::of(FlywheelAPIError::Kind::serverError, "HTTP 503"), "HTTP 503"},
           {platform::services::HttpError::timedOut, "The request timed out."},
           {FlywheelDecodingError{FlywheelDecodingError::Problem::missing, "eval_sets[0].slug"},
            "The control plane's answer is missing \"eval_sets[0].slug\"."}}) {
    start(state->loadCatalog());
    client->calls.back()->fail(c.failure);
    manual.runUntilIdle();
    EXPECT_EQ(state->catalogPhase.get(), Phase::failed(c.text));
    // The same text goes to the section's phase and to the message shared by the whole workspace.
    EXPECT_EQ(state->lastErrorMessage.get(), c.text);
    // The entry and the selection of the first, successful load survive each failure.
    EXPECT_EQ(state->evalSetEntries.get().size(), 1u);
    EXPECT_EQ(state->selectedEvalSetID.get(), "s1");
  }
}

TEST_F(FlywheelWorkspaceStateTest, ATokenFailureFailsTheSectionWithoutARequest) {
  auto state = makeState();
  // The token is fetched before the request is made, so the client never sees a call.
  tokenFailure = FlywheelAPIError::of(FlywheelAPIError::Kind::unauthorized);
  start(state->loadCatalog());
  EXPECT_TRUE(client->calls.empty());
  EXPECT_EQ(state->catalogPhase.get(), Phase::failed("Your session is no longer valid. Please sign in again."));
}

TEST_F(FlywheelWorkspaceStateTest, LastErrorMessageIsClearedByALaterRunListSuccessOnly) {
  auto state = makeState();
  client->evalSets = std::vector<FlywheelEvalSetEntry>{};
  // Provenance is asked for only with a set selected; without this there would be no call to fail.
  state->selectedEvalSetID.set("s");
  start(state->loadProvenance());
  client->calls.back()->fail(FlywheelAPIError::of(FlywheelAPIError::Kind::notFound));
  manual.runUntilIdle();
  // A success in another section must leave the message standing. Remediations stand for such a
  // section here.
  client->links = std::vector<RemediationLink>{};
  start(state->loadRemediations());
  EXPECT_EQ(state->lastErrorMessage.get(), "The requested resource could not be found.");
  client->runs = std::vector<ReplayRun>{};
  start(state->loadReplayRuns());
  EXPECT_FALSE(state->lastErrorMessage.get());
  // Clearing the shared message does not touch the section that failed: its phase keeps its own
  // text.
  EXPECT_EQ(state->provenancePhase.get(), Phase::failed("The requested resource could not be found."));
}

TEST_F(FlywheelWorkspaceStateTest, ReconfigureClearsAllButTheActivePage) {
  auto state = makeState();
  state->activePage.set(FlywheelPage::releaseQuality);
  // The state is filled with values other than the defaults, so a field that reconfigure() passed
  // over would show up below.
  state->evalSetEntries.set({entry("a")});
  state->selectedEvalSetID.set("a");
  state->replayRuns.set({makeRun("r", 1)});
  state->selectedReplayRunID.set("r");
  state->selectedCaseResultID.set("c");
  state->remediations.set({link("l", {})});
  state->releaseQuality.set(releaseFor("x", ReleaseRecommendation::ship));
  state->promotionDraft.set(PromotionRequest{.label = "cluster"});
  state->isPromotionSheetPresented.set(true);
  state->lastErrorMessage.set("boom");
  state->catalogPhase.set(Phase::failed("boom"));
  state->replayRunDetailPhase.set(Phase::loaded());
  auto other = std::make_shared<ScriptedFlywheelClient>();
  state->reconfigure(other, "ws2");
  // The page is where the user is, not data of the old workspace, so it survives.
  EXPECT_EQ(state->activePage.get(), FlywheelPage::releaseQuality);
  EXPECT_EQ(state->api(), other);
  EXPECT_EQ(state->workspaceID.get(), "ws2");
  EXPECT_TRUE(state->evalSetEntries.get().empty());
  // Joined with ||, the check passes only if all three selections are empty.
  EXPECT_FALSE(state->selectedEvalSetID.get() || state->selectedReplayRunID.get() || state->selectedCaseResultID.get());
  EXPECT_TRUE(state->replayRuns.get().empty() && state->remediations.get().empty());
  EXPECT_FALSE(state->releaseQuality.get() || state->promotionDraft.get() || state->lastErrorMessage.get());
  EXPECT_FALSE(state->isPromotionSheetPresented.get());
  EXPECT_EQ(state->catalogPhase.get(), Phase::idle());
  EXPECT_EQ(state->replayRunDetailPhase.get(), Phase::idle());
}

TEST_F(FlywheelWorkspaceStateTest, ALateAnswerAfterReconfigureIsDropped) {
  auto state = makeState();
  start(state->loadCatalog());
  // Keeps hold of the old workspace's call so that it can be answered after the switch.
  auto pending = client->calls.back();
  auto next = std::make_shared<ScriptedFlywheelClient>();
  state->reconfigure(next, "ws2");
  ScriptedFlywheelClient::answer(*pending, std::vector<FlywheelEvalSetEntry>{entry("old-workspace")});
  manual.runUntilIdle();
  EXPECT_TRUE(state->evalSetEntries.get().empty());
  // The load still under way must not leave its phase at loading or turn it to loaded;
  // reconfigure() has set it to idle.
  EXPECT_EQ(state->catalogPhase.get(), Phase::idle());

  start(state->loadReplayRuns());
  pending = next->calls.back();
  // This time the client stays the same and only the workspace changes, so a late answer cannot be
  // told apart by its client alone.
  state->reconfigure(next, "ws3");
  // A late failure is dropped just like a late answer: it reaches neither the phase nor the shared
  // message.
  pending->fail(FlywheelAPIError::of(FlywheelAPIError::Kind::forbidden));
  manual.runUntilIdle();
  EXPECT_EQ(state->replayRunsPhase.get(), Phase::idle());
  EXPECT_FALSE(state->lastErrorMessage.get());
}

TEST_F(FlywheelWorkspaceStateTest, AnOlderRequestOrAnIdNoLongerSelectedIsDropped) {
  auto state = makeState();
  start(state->loadCatalog());
  // Starts a second load of the same section while the first is still waiting, so two requests
  // overlap.
  start(state->loadCatalog());
  auto older = client->calls[0];
  auto newer = client->calls[1];
  // The newer request is answered first; whatever the older one brings afterwards must neither
  // replace "new" nor turn the phase to failed.
  ScriptedFlywheelClient::answer(*newer, std::vector<FlywheelEvalSetEntry>{entry("new")});
  manual.runUntilIdle();
  older->fail(FlywheelAPIError::of(FlywheelAPIError::Kind::forbidden));
  ScriptedFlywheelClient::answer(*older, std::vector<FlywheelEvalSetEntry>{entry("old")});
  manual.runUntilIdle();
  EXPECT_EQ(state->evalSetEntries.get()[0].id, "new");
  EXPECT_EQ(state->catalogPhase.get(), Phase::loaded());
  EXPECT_FALSE(state->lastErrorMessage.get());

  state->selectedReplayRunID.set("r1");
  start(state->loadReleaseQuality());
  // The selection moves on while the request for r1 is under way. Its answer describes r1 and
  // would be wrong beside r2, so it is not stored.
  state->selectedReplayRunID.set("r2");
  ScriptedFlywheelClient::answer(*client->calls.back(), releaseFor("for-r1", ReleaseRecommendation::doNotShip));
  manual.runUntilIdle();
  EXPECT_FALSE(state->releaseQuality.get());
}

TEST_F(FlywheelWorkspaceStateTest, ACancelledLoadWritesNothingAndPutsThePhaseBack) {
  auto state = makeState();
  client->comparison = ComparisonSummary{.totalCases = 4};
  state->selectedReplayRunID.set("r");
  // This load completes and leaves the phase at loaded with 4 cases, the state that both
  // cancellations below have to restore.
  start(state->loadComparison());
  client->comparison.reset();
  // Cancelled by the task, and by the transport.
  auto handle = start(state->loadComparison());
  EXPECT_EQ(state->comparisonPhase.get(), Phase::loading());
  handle.cancel();
  manual.runUntilIdle();
  // The phase returns to what it was before the cancelled load began, here loaded and not idle,
  // and the old summary is still there.
  EXPECT_EQ(state->comparisonPhase.get(), Phase::loaded());
  EXPECT_EQ(state->selectedComparison.get()->totalCases, 4);

  start(state->loadComparison());
  // A cancellation reported by the transport arrives as an error, yet it is treated like a
  // cancelled task: no failed phase and no message.
  client->calls.back()->fail(platform::services::HttpError::cancelled);
  manual.runUntilIdle();
  EXPECT_EQ(state->comparisonPhase.get(), Phase::loaded());
  EXPECT_FALSE(state->lastErrorMessage.get());
}

TEST_F(FlywheelWorkspaceStateTest, ACancelledNewerRequestLetsTheOlderOneCountAgain) {
  auto state = makeState();
  start(state->loadCatalog());
  auto newer = start(state->loadCatalog());
  newer.cancel();
  manual.runUntilIdle();
  // The older request is still waiting, so the section stays at loading although the newer one has
  // gone.
  EXPECT_EQ(state->catalogPhase.get(), Phase::loading());
  // This answer would have been dropped had the newer request stayed; with that one cancelled, it
  // is again the latest and is accepted.
  ScriptedFlywheelClient::answer(*client->calls[0], std::vector<FlywheelEvalSetEntry>{entry("a")});
  manual.runUntilIdle();
  EXPECT_EQ(state->catalogPhase.get(), Phase::loaded());
  EXPECT_EQ(state->selectedEvalSetID.get(), "a");
}

TEST_F(FlywheelWorkspaceStateTest, CancellingLoadCancelsItsThreeChildLoads) {
  auto state = makeState();
  client->evalSets = std::vector<FlywheelEvalSetEntry>{};
  client->runs = {{makeRun("r", 1)}};
  client->run = makeRun("r", 1);
  auto handle = start(state->load());
  // The six are the set list, the run list and the run detail, all answered, and the comparison,
  // remediations and release quality, which are left pending.
  ASSERT_EQ(client->calls.size(), 6u);  // no eval set, so no provenance
  handle.cancel();
  manual.runUntilIdle();
  // The parent has to finish as well, not just its children; a child that ignored the cancel could
  // keep it waiting.
  EXPECT_TRUE(handle.isFinished());
  // None of the three had loaded before, so idle is the phase that each one goes back to.
  EXPECT_EQ(state->comparisonPhase.get(), Phase::idle());
  EXPECT_EQ(state->remediationsPhase.get(), Phase::idle());
  EXPECT_EQ(state->releaseQualityPhase.get(), Phase::idle());
}

TEST_F(FlywheelWorkspaceStateTest, ReleaseQualityBelongsToTheRunItWasLoadedFor) {
  auto state = makeState();
  state->replayRuns.set({makeRun("r1", 2), makeRun("r2", 1)});
  state->selectedReplayRunID.set("r1");
  client->release = releaseFor("c1", ReleaseRecommendation::doNotShip);
  start(state->loadReleaseQuality());
  EXPECT_EQ(state->releaseQualityOfSelectedRun()->recommendation, ReleaseRecommendation::doNotShip);
  state->selectedReplayRunID.set("r2");
  // The stored summary is tied to r1. With r2 selected the result is null, so the verdict on r1
  // cannot be shown for r2.
  EXPECT_EQ(state->releaseQualityOfSelectedRun(), nullptr);
  client->release = releaseFor("c2", ReleaseRecommendation::ship);
  start(state->loadReleaseQuality());
  EXPECT_EQ(state->releaseQualityOfSelectedRun()->recommendation, ReleaseRecommendation::ship);
}

TEST_F(FlywheelWorkspaceStateTest, TheSelectedCaseResultCarriesTheRemediationsOfItsRegressions) {
  auto state = makeState();
  auto r = makeRun("r", 1);
  r.caseResults = {caseResult("plain"), caseResult("regressed", {"x", "y"})};
  // A link already present in the run's own data, which the lookup must replace and not add to.
  r.caseResults[0].remediationLinks = {link("stale", {"x"})};
  state->replayRuns.set({r});
  state->selectedReplayRunID.set("r");
  // Against the regressions x and y, l1 matches by y, l2 not at all, and l3 by both but is listed
  // only once. The result keeps the order of this list.
  state->remediations.set({link("l1", {"y"}), link("l2", {"z"}), link("l3", {"x", "y"})});
  state->selectCaseResult("regressed");
  auto selected = state->selectedCaseResult();
  ASSERT_TRUE(selected);
  ASSERT_EQ(selected->remediationLinks.size(), 2u);
  EXPECT_EQ(selected->remediationLinks[0].id, "l1");
  EXPECT_EQ(selected->remediationLinks[1].id, "l3");
  state->selectCaseResult("plain");
  // This case has no regressions, so the links come out empty and the stale one is gone too.
  EXPECT_TRUE(state->selectedCaseResult()->remediationLinks.empty());
  // An id that no case result has gives an empty answer; the lookup does not fall back to the
  // first case.
  state->selectCaseResult("absent");
  EXPECT_FALSE(state->selectedCaseResult());
}

}  // namespace
}  // namespace skorvel
