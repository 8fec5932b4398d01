// How the Intelligence page follows the sign-in: its identity, the client it picks and the
// configuration it gives the page state.
#include "Skorvel/Models/Intelligence/IntelligenceProductionRoute.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Foundation/Sha256.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Models/Intelligence/FailingIntelligenceAPIClient.h"
#include "Skorvel/Models/Intelligence/HTTPIntelligenceAPIClient.h"
#include "Skorvel/Models/Intelligence/PreviewIntelligenceAPIClient.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace route = IntelligenceProductionRoute;
using namespace std::chrono_literals;
using Kind = IntelligenceAPIError::Kind;

// Workspace and token come first because those two make up the route identity. The user defaults
// to usr_1, and the sample-data test passes demoUserID instead to be treated as a local preview
// session.
AppSessionSnapshot session(std::string workspace, std::string token, std::string user = "usr_1") {
  AppSessionSnapshot s;
  s.userID = std::move(user);
  s.email = "a@example.com";
  s.accessToken = std::move(token);
  s.expiresAt = 1e12;
  s.selectedWorkspaceID = std::move(workspace);
  return s;
}

class IntelligenceProductionRouteTest : public ::testing::Test {
 protected:
  // The manual executor becomes the main executor before any test builds an AppAuthController, so
  // work posted to the main executor waits until a test drives it with runUntilIdle or await.
  void SetUp() override {
    pc::setMainExecutor(&manual);
    install();
  }
  void TearDown() override {
    // Queued work is drained while the fixture's members are still alive. The global settings and
    // executor pointers are cleared afterwards, because both refer to members that are destroyed
    // once TearDown returns.
    manual.runUntilIdle();
    AppSettings::resetSourcesForTesting();
    pc::setMainExecutor(nullptr);
  }
  // Build settings are copied into the sources here, so a test that changes buildSettings must
  // call install() again before the change is seen. demoMode is different: the lambda reads it
  // through this at each lookup.
  void install() {
    AppSettings::Sources sources;
    sources.defaults = &defaults;
    // Every name but the demo switch answers nullopt, so variables set on the machine running the
    // tests can't change the outcome.
    sources.environment = [this](const std::string& name) -> std::optional<std::string> {
      if (name == "ZOLVA_DEMO_MODE" && demoMode) return "1";
      return std::nullopt;
    };
    sources.arguments = {"skorvel"};
    sources.buildSettings = buildSettings;
    AppSettings::overrideSourcesForTesting(std::move(sources));
  }
  // Runs the task on the manual executor until it finishes or ten seconds pass. A failed ASSERT in
  // a helper returns only from the helper, so the calling test goes on to its next line after a
  // timeout.
  void await(pc::Task<void> task) {
    auto handle = pc::spawn(manual, std::move(task));
    manual.runUntil([&] { return handle.isFinished(); }, 10s);
    ASSERT_TRUE(handle.isFinished());
  }

  pc::ManualExecutor manual;
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  std::map<std::string, BuildSettingValue> buildSettings;
  bool demoMode = false;
};

TEST_F(IntelligenceProductionRouteTest, TheIdentityNamesWorkspaceAndTokenDigestNeverTheToken) {
  EXPECT_EQ(route::routeIdentity(AuthRestoring{}), "signed-out");
  EXPECT_EQ(route::routeIdentity(AuthSignedOut{}), "signed-out");
  const std::string identity = route::routeIdentity(AuthAuthenticated{session("ws_1", "secret-token")});
  EXPECT_EQ(identity, "ws_1|" + platform::foundation::sha256Hex("secret-token"));
  EXPECT_EQ(identity.find("secret-token"), std::string::npos);
  // Another e-mail is the same identity; a refreshed token or an empty workspace is another.
  auto other = session("ws_1", "secret-token");
  // The e-mail takes no part in the identity, so a changed address alone doesn't count as a new
  // route.
  other.email = "b@example.com";
  EXPECT_EQ(route::routeIdentity(AuthAuthenticated{other}), identity);
  EXPECT_NE(route::routeIdentity(AuthAuthenticated{session("ws_1", "refreshed")}), identity);
  // The separator stays when the workspace is empty, so a signed-in session without a workspace
  // still differs from "signed-out".
  EXPECT_EQ(route::routeIdentity(AuthAuthenticated{session("", "t")}), "|" + platform::foundation::sha256Hex("t"));
}

TEST_F(IntelligenceProductionRouteTest, TheDefaultClientFollowsDemoModeAndTheConfiguredAddress) {
  demoMode = true;
  install();
  EXPECT_NE(dynamic_cast<PreviewIntelligenceAPIClient*>(route::makeDefaultAPIClient().get()), nullptr);
  demoMode = false;
  // An address that can't be used gives a client that carries invalidBaseURL, not a null pointer,
  // so callers always have something to call and the error surfaces as a failed request.
  buildSettings["SkorvelControlPlaneBaseURL"] = std::string("not a url");
  install();
  auto failing = std::dynamic_pointer_cast<FailingIntelligenceAPIClient>(route::makeDefaultAPIClient());
  ASSERT_NE(failing, nullptr);
  EXPECT_EQ(failing->error(), IntelligenceAPIError::of(Kind::invalidBaseURL));
  buildSettings["SkorvelControlPlaneBaseURL"] = std::string("https://cp.example.com/api");
  install();
  EXPECT_NE(dynamic_cast<HTTPIntelligenceAPIClient*>(route::makeDefaultAPIClient().get()), nullptr);
}

TEST_F(IntelligenceProductionRouteTest, SignedOutTheStateHasNoWorkspaceAndLoadsNothing) {
  AppAuthController auth;
  // Lets the controller finish its start-up work first. The in-memory defaults hold no session, so
  // it settles as not authenticated.
  manual.runUntilIdle();
  ASSERT_FALSE(auth.isAuthenticated());
  // The state starts with a working client and workspace "W" so that the empty workspace and the
  // later failure can only come from configure.
  IntelligenceWorkspaceState state(std::make_shared<PreviewIntelligenceAPIClient>(), "W");
  route::configure(state, auth);
  EXPECT_EQ(state.workspaceID(), "");
  await(state.load());
  EXPECT_TRUE(state.clusters().empty());
  // With an empty workspace load() returns early: the phase stays idle and no error is shown,
  // unlike the direct detail request below.
  EXPECT_TRUE(state.clustersPhase().isIdle());
  // A retry that gets past the empty workspace meets the unauthorized client.
  await(state.loadClusterDetail("c"));
  EXPECT_EQ(state.summaryPhase(), IntelligenceLoadPhase::failed("Your session is no longer valid. Please sign in again."));
}

TEST_F(IntelligenceProductionRouteTest, ALocalPreviewSessionLoadsTheSampleAndTheTokenIsReadAnew) {
  AppAuthController auth;
  manual.runUntilIdle();
  auth.persist(session("ws_demo", "placeholder", demoUserID));
  ASSERT_TRUE(auth.isAuthenticated());
  // Starting from a failing client proves that the two sample clusters come from the client
  // configure puts in its place. demoMode is false here, so it is the session that selects the
  // preview client.
  IntelligenceWorkspaceState state(std::make_shared<FailingIntelligenceAPIClient>(IntelligenceAPIError::of(Kind::invalidBaseURL)), "");
  route::configure(state, auth);
  EXPECT_NE(dynamic_cast<PreviewIntelligenceAPIClient*>(state.api().get()), nullptr);
  await(state.load());
  EXPECT_EQ(state.clusters().size(), 2u);
  EXPECT_EQ(state.selectedClusterID(), "cluster_preview_001");
  EXPECT_EQ(state.membersByCluster().at("cluster_preview_001").size(), 2u);
  // The session ends after configuration: the next fetch fails as unauthorized.
  auth.signOut();
  // configure isn't called again after the sign-out. The failure therefore shows that the session
  // is looked up at each fetch and not captured when the state was configured.
  await(state.loadClusterMembers("cluster_preview_001"));
  EXPECT_EQ(state.membersPhase(), IntelligenceLoadPhase::failed("Your session is no longer valid. Please sign in again."));
}

}  // namespace
}  // namespace skorvel
