// The API Keys page's state on the manual executor, over a client that answers after a delay.
#include "Skorvel/Models/ProjectManagement/ProjectManagementState.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Models/ProjectManagement/DemoProjectAPIClient.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
using namespace std::chrono_literals;

// The demo client's answers, each 100 ms after the call; registries are named after the token.
class SlowClient final : public ProjectAPIClient {
 public:
  // One entry per registry load, in call order, including loads whose answer is dropped later.
  std::vector<std::string> tokens;
  bool failRevoke = false;

  // The value is taken by copy, so it lives in the coroutine while it sleeps; a reference to a
  // caller's local would dangle by the time it is returned. The answer appears only once the
  // executor's clock has moved on 100 ms.
  template <class T>
  static Operation<T> later(ProjectAPIResult<T> value) {
    co_await pc::sleepFor(100ms);
    co_return value;
  }
  // This is a plain function that returns a coroutine, so the token is noted at the moment of the
  // call, not 100 ms later. Naming the first project after the token lets a test tell whose answer
  // ended up on the page.
  Operation<ProjectRegistrySnapshot> loadProjectRegistry(std::string token, std::string) override {
    tokens.push_back(token);
    auto registry = DemoProjectAPIClient::sampleRegistry(1000);
    registry.projects.front().name = "Project of " + token;
    return later<ProjectRegistrySnapshot>(registry);
  }
  Operation<Project> createProject(std::string, std::string, std::string name) override {
    // The new record has a fixed id and zero counts. Apps and environments made later refer to
    // their parents by the ids passed in, so the selection has to follow each new record.
    return later<Project>(Project{"proj_new", name, "new", 1000, 0, 0});
  }
  Operation<App> createApp(std::string, std::string projectID, std::string name, std::string bundle,
                           AppPlatform platform) override {
    return later<App>(App{"app_new", name, bundle, platform, projectID, 1000, 0});
  }
  Operation<AppEnvironment> createEnvironment(std::string, std::string appID, std::string name,
                                              EnvironmentTier tier) override {
    return later<AppEnvironment>(AppEnvironment{"env_new", name, tier, appID, 1000, 0, ConnectionStatus::neverConnected});
  }
  Operation<std::vector<IngestKey>> listIngestKeys(std::string, std::string environmentID) override {
    return later<std::vector<IngestKey>>(ProjectMockDataKeys(environmentID));
  }
  Operation<IngestKeyCreateResponse> createIngestKey(std::string, std::string environmentID, std::string name) override {
    return later<IngestKeyCreateResponse>(DemoProjectAPIClient::createdKey(environmentID, name, 1000));
  }
  Operation<IngestKey> revokeIngestKey(std::string, std::string keyID) override {
    // The flag is read when the call is made, so it must be set before confirmRevoke().
    if (failRevoke) return later<IngestKey>(std::unexpected(ProjectAPIError::of(ProjectAPIError::Kind::serverError)));
    return later<IngestKey>(DemoProjectAPIClient::revokedKey(keyID, 1000));
  }
  Operation<ConnectionStatus> checkConnectionStatus(std::string, std::string, std::string) override {
    return later<ConnectionStatus>(ConnectionStatus::healthy);
  }

  static std::vector<IngestKey> ProjectMockDataKeys(const std::string& environmentID) {
    // Tests address these rows by position: index 0 is "Production Key" and index 1 is "Old Key",
    // both active at first.
    return {IngestKey{"key_1", "Production Key", "skv_ingest_****1", KeyStatus::active, environmentID, 900, std::nullopt, "a"},
            IngestKey{"key_2", "Old Key", "skv_ingest_****2", KeyStatus::active, environmentID, 800, std::nullopt, "a"}};
  }
};

class ProjectManagementStateTest : public ::testing::Test {
 protected:
  // The fixture's members, the state included, already exist when this runs, so the executor is in
  // place before the first call that starts work, though not before the state is constructed.
  void SetUp() override { pc::setMainExecutor(&manual); }
  // The order matters: the state goes first, then what it left queued runs while the executor is
  // still the main one, and only then is the global pointer cleared, before the executor itself is
  // destroyed.
  void TearDown() override {
    state.reset();
    manual.runUntilIdle();
    pc::setMainExecutor(nullptr);
  }
  // Lets queued work start, then moves the clock in 100 ms steps, one client delay each, while the
  // state says it is loading. Chained calls such as registry, then keys, need several steps; the
  // cap of ten keeps a load that never ends from hanging the test.
  void settle() {
    manual.runUntilIdle();
    for (int i = 0; i < 10 && state->isLoading(); ++i) manual.advanceBy(100ms);
    manual.runUntilIdle();
  }

  pc::ManualExecutor manual;
  std::shared_ptr<SlowClient> client = std::make_shared<SlowClient>();
  std::unique_ptr<ProjectManagementState> state = std::make_unique<ProjectManagementState>(client);
};

TEST_F(ProjectManagementStateTest, SignedOutNothingLoadsAndTheKeySaysSo) {
  EXPECT_EQ(state->currentWorkKey(), "signed-out");
  state->reload();
  settle();
  EXPECT_FALSE(state->registry());
  EXPECT_TRUE(client->tokens.empty());
  // The key joins workspace and token with a bar, so a change in either gives a new key.
  EXPECT_EQ(ProjectManagementState::workKey(ProjectSignIn{"ws_1", "tok"}), "ws_1|tok");
}

TEST_F(ProjectManagementStateTest, LoadSelectsTheFirstOfEachAndLoadsItsKeys) {
  state->setSignIn(ProjectSignIn{"ws_1", "tok"});
  // Loading is reported as soon as the sign-in is set, before the executor has run anything;
  // settle() relies on such a flag to know it must move the clock.
  EXPECT_TRUE(state->isLoading());
  settle();
  ASSERT_TRUE(state->registry());
  ASSERT_NE(state->selectedProject(), nullptr);
  EXPECT_EQ(state->selectedProject()->name, "Project of tok");
  ASSERT_NE(state->selectedApp(), nullptr);
  EXPECT_EQ(state->selectedApp()->id, state->appsOfSelectedProject().front().id);
  ASSERT_NE(state->selectedEnvironment(), nullptr);
  EXPECT_EQ(state->keys().size(), 2u);
  EXPECT_EQ(state->connection(), ConnectionStatus::healthy);
  EXPECT_FALSE(state->errorMessage());
}

TEST_F(ProjectManagementStateTest, ASignInChangeMidLoadDropsTheOlderAnswer) {
  state->setSignIn(ProjectSignIn{"ws_1", "first"});
  // Half of the client's 100 ms delay: the first load has been asked for but not yet answered when
  // the sign-in changes.
  manual.advanceBy(50ms);
  state->setSignIn(ProjectSignIn{"ws_2", "second"});
  EXPECT_FALSE(state->registry());
  settle();
  ASSERT_TRUE(state->registry());
  EXPECT_EQ(state->selectedProject()->name, "Project of second");
  EXPECT_EQ(client->tokens, (std::vector<std::string>{"first", "second"}));
  // Signing out drops everything.
  state->setSignIn(std::nullopt);
  EXPECT_FALSE(state->registry());
  EXPECT_TRUE(state->keys().empty());
}

TEST_F(ProjectManagementStateTest, ANewKeyIsShownOnceAndForgottenOnDoneOrSignInChange) {
  state->setSignIn(ProjectSignIn{"ws_1", "tok"});
  settle();
  // A name of blanks alone creates nothing, while the next one is trimmed to "CI key".
  state->createKey("   ");
  settle();
  EXPECT_FALSE(state->revealedKey());
  state->createKey("  CI key ");
  settle();
  ASSERT_TRUE(state->revealedKey());
  EXPECT_EQ(state->revealedKey()->rawKeyValue, DemoProjectAPIClient::demoRawKeyValue);
  EXPECT_EQ(state->revealedKey()->name, "CI key");
  // The new key goes to the front of the list: two listed keys plus one make three.
  EXPECT_EQ(state->keys().front().name, "CI key");
  EXPECT_EQ(state->keys().size(), 3u);
  state->dismissRevealedKey();
  EXPECT_FALSE(state->revealedKey());

  state->createKey("Another");
  settle();
  ASSERT_TRUE(state->revealedKey());
  // The workspace is the same and only the token differs, yet that counts as a new sign-in. The
  // raw key must be gone at once, so there is no settle() before the check.
  state->setSignIn(ProjectSignIn{"ws_1", "refreshed"});
  EXPECT_FALSE(state->revealedKey());
}

TEST_F(ProjectManagementStateTest, RevokeAsksFirstAndMarksTheRow) {
  state->setSignIn(ProjectSignIn{"ws_1", "tok"});
  settle();
  // An id that is not in the list leaves nothing to confirm.
  state->askToRevoke("no_such_key");
  EXPECT_FALSE(state->pendingRevokeKeyID());
  state->askToRevoke("key_2");
  EXPECT_EQ(state->pendingRevokeKeyID(), "key_2");
  state->cancelRevoke();
  EXPECT_FALSE(state->pendingRevokeKeyID());
  state->askToRevoke("key_2");
  state->confirmRevoke();
  // Confirming clears the question straight away, without waiting for the answer.
  EXPECT_FALSE(state->pendingRevokeKeyID());
  settle();
  // The row is updated in place, keeping its position and its listed name.
  EXPECT_EQ(state->keys()[1].status, KeyStatus::revoked);
  EXPECT_EQ(state->keys()[1].name, "Old Key");
  EXPECT_EQ(state->keys()[0].status, KeyStatus::active);

  // When the call fails the key must still show as active, since it still works, and the error's
  // own text is shown.
  client->failRevoke = true;
  state->askToRevoke("key_1");
  state->confirmRevoke();
  settle();
  EXPECT_EQ(state->keys()[0].status, KeyStatus::active);
  EXPECT_EQ(state->errorMessage(), ProjectAPIError::of(ProjectAPIError::Kind::serverError).description());
}

TEST_F(ProjectManagementStateTest, CreatedRecordsJoinTheRegistryAndAreSelected) {
  state->setSignIn(ProjectSignIn{"ws_1", "tok"});
  settle();
  // Each step depends on the selection left by the one before: createApp() and createEnvironment()
  // take no parent id, so the wait in between is needed for the new parent to be selected. A fresh
  // project has no apps, which is why no app is selected.
  state->createProject("Checkout");
  settle();
  ASSERT_NE(state->selectedProject(), nullptr);
  EXPECT_EQ(state->selectedProject()->name, "Checkout");
  EXPECT_EQ(state->selectedApp(), nullptr);
  state->createApp("Web", "com.example.web", AppPlatform::web);
  settle();
  ASSERT_NE(state->selectedApp(), nullptr);
  EXPECT_EQ(state->selectedApp()->name, "Web");
  state->createEnvironment("Staging", EnvironmentTier::staging);
  settle();
  ASSERT_NE(state->selectedEnvironment(), nullptr);
  EXPECT_EQ(state->selectedEnvironment()->tier, EnvironmentTier::staging);
}

TEST_F(ProjectManagementStateTest, WithoutAClientTheReasonIsShown) {
  // With no client to call, the reason given at construction is shown on sign-in and nothing
  // starts loading.
  ProjectManagementState broken(nullptr, ProjectAPIError::of(ProjectAPIError::Kind::invalidBaseURL));
  broken.setSignIn(ProjectSignIn{"ws_1", "tok"});
  EXPECT_EQ(broken.errorMessage(), ProjectAPIError::of(ProjectAPIError::Kind::invalidBaseURL).description());
  EXPECT_FALSE(broken.isLoading());
}

}  // namespace
}  // namespace skorvel
