// The production route: which client and workspace the page state gets for the sign-in, what it
// loads, and the route key.
#include "Skorvel/Pages/Flywheel/Route/FlywheelProductionRoute.h"

#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Models/Flywheel/PreviewFlywheelAPIClient.h"
#include "tests/Skorvel/Flywheel/ScriptedFlywheelClient.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
using testing::ScriptedFlywheelClient;

AppSessionSnapshot session(std::string workspace, std::string token, std::string user = "usr_1") {
  AppSessionSnapshot s;
  s.userID = std::move(user);
  s.accessToken = std::move(token);
  s.expiresAt = 1e9;
  s.workspaces = {WorkspaceSummary{workspace, "W", "w"}};
  s.selectedWorkspaceID = std::move(workspace);
  return s;
}

class FlywheelRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::setMainExecutor(&manual);
    auth = std::make_unique<AppAuthController>(std::make_shared<MemoryAppSessionStore>(), [] { return Date(1000); });
    manual.runUntilIdle();
  }
  void TearDown() override {
    manual.runUntilIdle();
    auth.reset();
    pc::setMainExecutor(nullptr);
  }
  void configure() {
    auto factory = [this](const AppSessionSnapshot&) -> std::shared_ptr<FlywheelAPIClient> { return client; };
    auto handle = pc::spawn(manual, FlywheelProductionRoute::configureAndLoad(state, *auth, factory));
    manual.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
  }
  std::string tokenNow() {
    auto handle = pc::spawn(manual, FlywheelProductionRoute::sessionTokenProvider(*auth)());
    manual.runUntilIdle();
    auto outcome = handle.outcome();
    if (!outcome || !*outcome || !**outcome) return "<failed>";
    return ***outcome;
  }

  pc::ManualExecutor manual;
  std::unique_ptr<AppAuthController> auth;
  std::shared_ptr<ScriptedFlywheelClient> client = [] {
    auto c = std::make_shared<ScriptedFlywheelClient>();
    c->evalSets = std::vector<FlywheelEvalSetEntry>{};
    c->runs = std::vector<ReplayRun>{};
    c->links = std::vector<RemediationLink>{};
    return c;
  }();
  FlywheelWorkspaceState state{std::make_shared<FailingFlywheelAPIClient>(FlywheelAPIError::of(FlywheelAPIError::Kind::invalidBaseURL)), ""};
};

TEST_F(FlywheelRouteTest, SignedOutSendsNothing) {
  state.activePage.set(FlywheelPage::replayRuns);
  configure();
  EXPECT_TRUE(client->calls.empty());
  EXPECT_EQ(state.workspaceID.get(), "");
  EXPECT_EQ(state.activePage.get(), FlywheelPage::replayRuns);
  EXPECT_EQ(FlywheelProductionRoute::routeIdentity(auth->phase()), "signed-out");
  // A selection written by a screen opens a gate: the request fails as unauthorized, unsent.
  state.selectedEvalSetID.set("es");
  auto handle = pc::spawn(manual, state.loadProvenance());
  manual.runUntilIdle();
  EXPECT_EQ(state.provenancePhase.get(), FlywheelLoadPhase::failed("Your session is no longer valid. Please sign in again."));
  EXPECT_EQ(tokenNow(), "<failed>");
}

TEST_F(FlywheelRouteTest, SignedInLoadsTheSessionsWorkspaceWithItsToken) {
  auth->persist(session("ws_1", "tok_1"));
  configure();
  EXPECT_EQ(state.workspaceID.get(), "ws_1");
  ASSERT_FALSE(client->calls.empty());
  EXPECT_EQ(client->calls[0]->operation, "listEvalSets");
  EXPECT_EQ(client->calls[0]->token, "tok_1");
  EXPECT_EQ(client->calls[0]->arguments[0], "ws_1");
  EXPECT_EQ(state.catalogPhase.get(), FlywheelLoadPhase::loaded());
}

TEST_F(FlywheelRouteTest, ARefreshedTokenChangesTheKeyAndIsUsedAtOnce) {
  auth->persist(session("ws_1", "tok_1"));
  const std::string before = FlywheelProductionRoute::routeIdentity(auth->phase());
  EXPECT_EQ(before.substr(0, 5), "ws_1|");
  EXPECT_EQ(before.find("tok_1"), std::string::npos);  // a digest, never the token
  EXPECT_EQ(before.size(), 5u + 64u);
  configure();
  auth->persist(session("ws_1", "tok_2"));
  EXPECT_NE(FlywheelProductionRoute::routeIdentity(auth->phase()), before);
  EXPECT_EQ(tokenNow(), "tok_2");
  configure();
  EXPECT_EQ(client->calls.back()->token, "tok_2");
}

TEST_F(FlywheelRouteTest, ALocalSessionGetsThePreviewClient) {
  auto local = FlywheelProductionRoute::makeDefaultAPIClient(session("ws", "placeholder", demoUserID));
  EXPECT_NE(std::dynamic_pointer_cast<PreviewFlywheelAPIClient>(local), nullptr);
  auto again = FlywheelProductionRoute::makeDefaultAPIClient(session("ws", "placeholder", demoUserID));
  EXPECT_NE(std::dynamic_pointer_cast<PreviewFlywheelAPIClient>(again)->store(),
            std::dynamic_pointer_cast<PreviewFlywheelAPIClient>(local)->store());  // a fresh sample each time
}

}  // namespace
}  // namespace skorvel
