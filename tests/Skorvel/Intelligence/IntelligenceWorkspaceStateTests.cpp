// The Intelligence page state on the manual executor, over a client whose answers the tests
// script and delay.
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Concurrency/ManualExecutor.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
using namespace std::chrono_literals;
using Kind = IntelligenceAPIError::Kind;
using Band = IntelligencePriorityBand;
using Phase = IntelligenceLoadPhase;

IntelligenceCluster cluster(std::string id, Band band = Band::medium, double score = 0.5, double lastSeen = 0) {
  IntelligenceCluster c;
  c.id = std::move(id);
  c.workspaceID = "W";
  c.title = "Cluster " + c.id;
  c.priorityBand = band;
  c.priorityScore = score;
  c.lastSeenAt = lastSeen;
  return c;
}

IntelligenceSegmentBucket bucket(std::string value, double score) {
  return {IntelligenceSegmentDimension::project, std::move(value), 1, 1, score, 0, 0, 0};
}

// Answers after `delay` on the manual clock with what the test set; records every call.
class ScriptedClient final : public IntelligenceAPIClient {
 public:
  std::chrono::milliseconds delay{100};
  IntelligenceResult<std::vector<IntelligenceCluster>> clusters = std::vector<IntelligenceCluster>{};
  std::function<IntelligenceResult<IntelligenceClusterDetail>(const std::string&)> detail =
      [](const std::string& id) -> IntelligenceResult<IntelligenceClusterDetail> {
    IntelligenceIssueSummary summary;
    summary.clusterID = id;
    return IntelligenceClusterDetail{cluster(id, Band::critical, 0.99), summary};
  };
  IntelligenceResult<std::vector<IntelligenceClusterMembership>> members =
      std::vector<IntelligenceClusterMembership>{{.clusterID = "any", .traceID = "t1"}};
  IntelligenceResult<std::vector<IntelligenceSegmentBucket>> buckets = std::vector<IntelligenceSegmentBucket>{};
  std::vector<std::string> calls;  // "clusters W tok", "detail c1", "members c1", "summary project"

  template <class T>
  Operation<T> later(IntelligenceResult<T> value) {
    co_await pc::sleepFor(delay);
    co_return value;
  }
  Operation<std::vector<IntelligenceCluster>> listClusters(std::string token, std::string ws, IntelligenceFilter) override {
    calls.push_back("clusters " + ws + " " + token);
    return later(clusters);
  }
  Operation<IntelligenceClusterDetail> getClusterDetail(std::string, std::string, std::string id) override {
    calls.push_back("detail " + id);
    return later(detail(id));
  }
  Operation<std::vector<IntelligenceClusterMembership>> listClusterMembership(std::string, std::string, std::string id,
                                                                              IntelligenceFilter) override {
    calls.push_back("members " + id);
    return later(members);
  }
  Operation<std::vector<IntelligenceSegmentBucket>> segmentedSummary(std::string, std::string,
                                                                     IntelligenceSegmentDimension d,
                                                                     IntelligenceFilter) override {
    calls.push_back("summary " + std::string(rawValue(d)));
    return later(buckets);
  }
};

class IntelligenceWorkspaceStateTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::setMainExecutor(&manual); }
  void TearDown() override {
    manual.advanceBy(10s);
    manual.runUntilIdle();
    state.reset();
    manual.runUntilIdle();
    pc::setMainExecutor(nullptr);
  }
  // Runs `task` to its end on the manual clock.
  void await(pc::Task<void> task) {
    auto handle = pc::spawn(manual, std::move(task));
    for (int i = 0; i < 50 && !handle.isFinished(); ++i) manual.advanceBy(100ms);
    manual.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
  }
  void settle() {
    for (int i = 0; i < 20; ++i) manual.advanceBy(100ms);
    manual.runUntilIdle();
  }
  IntelligenceTokenProvider tokenSource(std::string token = "tok") {
    return [this, token]() -> pc::Task<std::expected<std::string, IntelligenceFailure>> {
      ++tokenRequests;
      if (failToken) co_return std::unexpected(IntelligenceFailure(IntelligenceAPIError::of(Kind::unauthorized)));
      co_return token;
    };
  }
  std::vector<std::string> rankedIDs() const {
    std::vector<std::string> out;
    for (const auto* c : state->rankedClusters()) out.push_back(c->id);
    return out;
  }

  pc::ManualExecutor manual;
  std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>();
  int tokenRequests = 0;
  bool failToken = false;
  std::unique_ptr<IntelligenceWorkspaceState> state =
      std::make_unique<IntelligenceWorkspaceState>(client, "W", tokenSource());
};

TEST_F(IntelligenceWorkspaceStateTest, WithoutAWorkspaceLoadAsksNothing) {
  state->reconfigure(client, "", tokenSource());
  state->setLastErrorMessage("kept");
  await(state->load());
  EXPECT_TRUE(client->calls.empty());
  EXPECT_EQ(tokenRequests, 0);
  EXPECT_EQ(state->clustersPhase(), Phase::idle());
  EXPECT_EQ(state->segmentsPhase(), Phase::idle());
  EXPECT_EQ(state->lastErrorMessage(), "kept");
}

TEST_F(IntelligenceWorkspaceStateTest, RankingGoesByBandThenScoreThenRecencyThenClientOrder) {
  client->clusters = std::vector<IntelligenceCluster>{
      cluster("high-0.9", Band::high, 0.9),         cluster("crit-0.1", Band::critical, 0.1),
      cluster("unknown", Band::unknown, 1.0),       cluster("low", Band::low, 0.0),
      cluster("high-0.5-old", Band::high, 0.5, 1),  cluster("high-0.5-new", Band::high, 0.5, 2),
      cluster("high-0.5-new-b", Band::high, 0.5, 2)};
  await(state->loadClusters());
  EXPECT_EQ(rankedIDs(), (std::vector<std::string>{"crit-0.1", "high-0.9", "high-0.5-new", "high-0.5-new-b",
                                                   "high-0.5-old", "low", "unknown"}));
  EXPECT_EQ(state->clusters().front().id, "high-0.9");  // the client's order stays
  EXPECT_EQ(state->criticalClusterCount(), 1u);
  EXPECT_EQ(state->selectedClusterID(), "crit-0.1");
}

TEST_F(IntelligenceWorkspaceStateTest, AListLoadSelectsTheTopAndHydratesItOnce) {
  client->clusters = std::vector<IntelligenceCluster>{cluster("a", Band::low), cluster("b", Band::high)};
  client->buckets = std::vector<IntelligenceSegmentBucket>{bucket("x", 1), bucket("y", 3), bucket("z", 1)};
  await(state->load());
  EXPECT_EQ(state->selectedClusterID(), "b");
  EXPECT_EQ(client->calls, (std::vector<std::string>{"clusters W tok", "summary project", "detail b", "members b"}));
  EXPECT_EQ(state->summaryPhase(), Phase::loaded());
  EXPECT_EQ(state->membersPhase(), Phase::loaded());
  EXPECT_TRUE(state->issueSummaries().contains("b"));
  ASSERT_EQ(state->segmentBuckets().size(), 3u);
  EXPECT_EQ(state->segmentBuckets()[0].value, "y");
  EXPECT_EQ(state->segmentBuckets()[1].value, "x");  // equal scores keep the client's order
  // Again: the list only.
  client->calls.clear();
  await(state->loadClusters());
  EXPECT_EQ(client->calls, (std::vector<std::string>{"clusters W tok"}));
  EXPECT_EQ(state->selectedClusterID(), "b");
  // The selected cluster vanishes: the top one is selected; an empty list selects nothing.
  client->clusters = std::vector<IntelligenceCluster>{cluster("a", Band::low), cluster("c", Band::medium)};
  await(state->loadClusters());
  EXPECT_EQ(state->selectedClusterID(), "c");
  client->clusters = std::vector<IntelligenceCluster>{};
  await(state->loadClusters());
  EXPECT_EQ(state->selectedClusterID(), std::nullopt);
}

TEST_F(IntelligenceWorkspaceStateTest, DetailReplacesOrAppendsItsClusterAndAFailureLeavesNoMark) {
  client->clusters = std::vector<IntelligenceCluster>{cluster("a"), cluster("b")};
  await(state->loadClusters());  // hydrates "a" (first of equal ranks)
  EXPECT_EQ(state->clusters()[0].priorityBand, Band::critical);  // replaced in place by its detail
  await(state->loadClusterDetail("elsewhere"));
  ASSERT_EQ(state->clusters().size(), 3u);
  EXPECT_EQ(state->clusters().back().id, "elsewhere");

  client->detail = [](const std::string&) -> IntelligenceResult<IntelligenceClusterDetail> {
    return std::unexpected(IntelligenceFailure(IntelligenceAPIError::of(Kind::forbidden)));
  };
  client->calls.clear();
  state->select("b");
  settle();
  EXPECT_EQ(state->summaryPhase(), Phase::failed("You do not have permission to view production intelligence."));
  state->select("b");
  settle();
  EXPECT_EQ(client->calls, (std::vector<std::string>{"detail b", "members b", "detail b"}));
}

TEST_F(IntelligenceWorkspaceStateTest, ADetailAnswerForAnotherClusterIsAnInvalidResponse) {
  client->detail = [](const std::string&) -> IntelligenceResult<IntelligenceClusterDetail> {
    return IntelligenceClusterDetail{cluster("other"), {}};
  };
  await(state->loadClusterDetail("asked"));
  EXPECT_EQ(state->summaryPhase(), Phase::failed("The control plane returned an invalid intelligence response."));
  EXPECT_TRUE(state->clusters().empty());
  EXPECT_TRUE(state->issueSummaries().empty());
}

TEST_F(IntelligenceWorkspaceStateTest, AnySuccessClearsTheErrorTextButNotAnotherPhase) {
  client->clusters = std::unexpected(IntelligenceFailure(IntelligenceAPIError::invalidRequest("bad filter")));
  await(state->loadClusters());
  EXPECT_EQ(state->clustersPhase(), Phase::failed("bad filter"));
  EXPECT_EQ(state->lastErrorMessage(), "bad filter");
  await(state->loadSegmentedSummary());
  EXPECT_EQ(state->lastErrorMessage(), std::nullopt);
  EXPECT_EQ(state->clustersPhase(), Phase::failed("bad filter"));
  // A failing token source keeps the client out of it.
  failToken = true;
  client->calls.clear();
  await(state->loadSegmentedSummary());
  EXPECT_TRUE(client->calls.empty());
  EXPECT_EQ(state->segmentsPhase(), Phase::failed("Your session is no longer valid. Please sign in again."));
}

TEST_F(IntelligenceWorkspaceStateTest, ChangingTheDimensionRefetchesOnlyForANewOne) {
  await(state->updateSegmentDimension(IntelligenceSegmentDimension::project));
  EXPECT_TRUE(client->calls.empty());
  EXPECT_EQ(state->segmentsPhase(), Phase::idle());
  await(state->updateSegmentDimension(IntelligenceSegmentDimension::model));
  EXPECT_EQ(client->calls, (std::vector<std::string>{"summary model"}));
}

TEST_F(IntelligenceWorkspaceStateTest, AnAnswerAfterAReconfigurationWritesNothing) {
  client->clusters = std::vector<IntelligenceCluster>{cluster("old")};
  client->buckets = std::unexpected(IntelligenceFailure(IntelligenceAPIError::serverError("late")));
  auto handle = pc::spawn(manual, state->load());
  manual.advanceBy(50ms);
  auto fresh = std::make_shared<ScriptedClient>();
  state->reconfigure(fresh, "W2", tokenSource("tok2"));
  settle();
  EXPECT_TRUE(handle.isFinished());
  EXPECT_TRUE(state->clusters().empty());
  EXPECT_EQ(state->clustersPhase(), Phase::idle());
  EXPECT_EQ(state->segmentsPhase(), Phase::idle());
  EXPECT_EQ(state->lastErrorMessage(), std::nullopt);
  EXPECT_EQ(state->selectedClusterID(), std::nullopt);
  // A detail of the old workspace does not join the new list either.
  state->select("x");
  manual.advanceBy(50ms);
  state->reconfigure(fresh, "W3", tokenSource());
  settle();
  EXPECT_TRUE(state->clusters().empty());
  EXPECT_TRUE(state->membersByCluster().empty());
  EXPECT_EQ(state->summaryPhase(), Phase::idle());
  EXPECT_EQ(state->membersPhase(), Phase::idle());
}

TEST_F(IntelligenceWorkspaceStateTest, ACancelledFetchWritesNothingAndItsPhaseReturns) {
  client->clusters = std::vector<IntelligenceCluster>{cluster("a")};
  await(state->loadSegmentedSummary());
  ASSERT_EQ(state->segmentsPhase(), Phase::loaded());
  auto handle = pc::spawn(manual, state->load());
  manual.advanceBy(50ms);
  EXPECT_TRUE(state->clustersPhase().isLoading());
  handle.cancel();
  settle();
  EXPECT_TRUE(handle.isFinished());
  EXPECT_EQ(state->clustersPhase(), Phase::idle());
  EXPECT_EQ(state->segmentsPhase(), Phase::loaded());
  EXPECT_TRUE(state->clusters().empty());
  EXPECT_EQ(state->lastErrorMessage(), std::nullopt);
}

TEST_F(IntelligenceWorkspaceStateTest, ReconfiguringEmptiesEverythingEvenWithTheSameArguments) {
  client->clusters = std::vector<IntelligenceCluster>{cluster("a")};
  client->buckets = std::vector<IntelligenceSegmentBucket>{bucket("x", 1)};
  await(state->load());
  await(state->updateSegmentDimension(IntelligenceSegmentDimension::app));
  state->setLastErrorMessage("note");
  state->reconfigure(client, "W", tokenSource());
  EXPECT_TRUE(state->clusters().empty());
  EXPECT_TRUE(state->issueSummaries().empty());
  EXPECT_TRUE(state->membersByCluster().empty());
  EXPECT_TRUE(state->segmentBuckets().empty());
  EXPECT_EQ(state->segmentDimension(), IntelligenceSegmentDimension::project);
  EXPECT_EQ(state->selectedClusterID(), std::nullopt);
  EXPECT_EQ(state->lastErrorMessage(), std::nullopt);
  EXPECT_EQ(state->summaryPhase(), Phase::idle());
  // The hydration marks went too: the next load fetches the detail again.
  client->calls.clear();
  await(state->loadClusters());
  EXPECT_EQ(client->calls, (std::vector<std::string>{"clusters W tok", "detail a", "members a"}));
}

TEST_F(IntelligenceWorkspaceStateTest, ReplacingTheStateSetsPhasesByWhatWasGiven) {
  state->replaceState({}, {}, {}, {}, IntelligenceSegmentDimension::model);
  EXPECT_EQ(state->clustersPhase(), Phase::loaded());
  EXPECT_EQ(state->summaryPhase(), Phase::idle());
  EXPECT_EQ(state->selectedClusterID(), std::nullopt);
  IntelligenceIssueSummary summary;
  summary.clusterID = "b";
  state->replaceState({cluster("a", Band::low), cluster("b", Band::high)}, {summary}, {}, {bucket("x", 1)},
                      IntelligenceSegmentDimension::app);
  EXPECT_EQ(state->selectedClusterID(), "b");
  EXPECT_EQ(state->summaryPhase(), Phase::loaded());
  EXPECT_EQ(state->membersPhase(), Phase::idle());
  EXPECT_EQ(state->segmentsPhase(), Phase::loaded());
  EXPECT_EQ(state->selectedCluster()->id, "b");
  // "b" counts as hydrated: selecting it fetches only its members.
  state->select("b");
  settle();
  EXPECT_EQ(client->calls, (std::vector<std::string>{"members b"}));
}

}  // namespace
}  // namespace skorvel
