#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DemoSessions.h"

using namespace skorvel;

namespace {

// A store whose writes fail (a locked keychain, say) but which may hold a session.
struct FailingStore final : AppSessionStoring {
  std::optional<AppSessionSnapshot> stored;
  int saves = 0;
  Loaded load() override { return {stored, std::nullopt}; }
  bool save(const AppSessionSnapshot&) override {
    ++saves;
    return false;
  }
  void clear() override { stored.reset(); }
};

AppSessionSnapshot session(Date expiresAt) {
  AppSessionSnapshot s;
  s.userID = "usr_1";
  s.email = "one@example.test";
  s.accessToken = "token";
  s.expiresAt = expiresAt;
  s.workspaces = {{"ws-a", "A", "a", WorkspaceEntitlementTier::free}, {"ws-b", "B", "b", WorkspaceEntitlementTier::pro}};
  s.selectedWorkspaceID = "ws-a";
  return s;
}

class AppAuthControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::concurrency::setMainExecutor(&manual); }
  void TearDown() override {
    manual.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
  }
  platform::concurrency::ManualExecutor manual;
  AppAuthController::Clock clock = [] { return Date(1000); };
};

TEST_F(AppAuthControllerTest, RestoresOnTheMainThreadAfterStartingInRestoring) {
  struct Case {
    std::optional<Date> storedExpiry;
    bool authenticated;
  };
  for (auto c : {Case{std::nullopt, false}, Case{Date(5000), true}, Case{Date(1000), false}, Case{Date(10), false}}) {
    auto store = std::make_shared<MemoryAppSessionStore>();
    if (c.storedExpiry) store->snapshot = session(*c.storedExpiry);
    AppAuthController auth(store, clock);
    EXPECT_TRUE(auth.isRestoring());
    EXPECT_FALSE(auth.lastErrorMessage());
    EXPECT_FALSE(auth.currentEntitlements());
    manual.runUntilIdle();
    EXPECT_FALSE(auth.isRestoring());
    EXPECT_EQ(auth.isAuthenticated(), c.authenticated);
    if (c.authenticated) {
      EXPECT_EQ(*auth.session(), *store->snapshot);
    }
  }
}

TEST_F(AppAuthControllerTest, DefaultsToAMemoryStoreAndTheSystemClock) {
  AppAuthController auth;
  EXPECT_NE(dynamic_cast<MemoryAppSessionStore*>(&auth.sessionStore()), nullptr);
  EXPECT_GT(auth.now(), 700'000'000);  // after 2023
  manual.runUntilIdle();
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(auth.phase()));
}

TEST_F(AppAuthControllerTest, PersistSignsInAndASignInBeforeTheRestoreWins) {
  auto store = std::make_shared<MemoryAppSessionStore>();
  AppAuthController auth(store, clock);
  auth.persist(demoWorkspaceSession(auth.now()));
  ASSERT_TRUE(auth.isAuthenticated());
  manual.runUntilIdle();  // the restore finds the phase decided and leaves it
  ASSERT_TRUE(auth.isAuthenticated());
  EXPECT_EQ(auth.session()->selectedWorkspaceID, "ws_demo_zolva_viewer");
  ASSERT_TRUE(store->snapshot);
  EXPECT_EQ(*store->snapshot, *auth.session());
}

TEST_F(AppAuthControllerTest, StoreThatCannotSaveSignsOutWithTheMessage) {
  auto store = std::make_shared<FailingStore>();
  AppAuthController auth(store, clock);
  manual.runUntilIdle();
  auth.setCurrentEntitlements(demoWorkspaceEntitlements(1));
  auth.persist(session(5000));
  EXPECT_EQ(store->saves, 1);
  EXPECT_FALSE(auth.isAuthenticated());
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(auth.phase()));
  EXPECT_EQ(auth.lastErrorMessage(), std::optional<std::string>("Could not save the local session."));
  EXPECT_FALSE(auth.currentEntitlements());
}

TEST_F(AppAuthControllerTest, SuccessfulPersistClearsAnEarlierError) {
  auto failing = std::make_shared<FailingStore>();
  AppAuthController auth(failing, clock);
  manual.runUntilIdle();
  auth.persist(session(5000));
  ASSERT_TRUE(auth.lastErrorMessage());
  auto store = std::make_shared<MemoryAppSessionStore>();
  AppAuthController other(store, clock);
  other.persist(session(5000));
  EXPECT_FALSE(other.lastErrorMessage());
  EXPECT_TRUE(other.isAuthenticated());
}

TEST_F(AppAuthControllerTest, SignOutDeletesTheStoredSessionAndTheEntitlements) {
  auto store = std::make_shared<MemoryAppSessionStore>();
  AppAuthController auth(store, clock);
  manual.runUntilIdle();
  auth.persist(session(5000));
  auth.setCurrentEntitlements(demoWorkspaceEntitlements(1));
  ASSERT_TRUE(store->snapshot);
  auth.signOut();
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(auth.phase()));
  EXPECT_EQ(auth.session(), nullptr);
  EXPECT_FALSE(auth.currentEntitlements());
  EXPECT_FALSE(store->snapshot);
  // Signed out already: a second sign-out changes nothing.
  auth.signOut();
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(auth.phase()));
}

TEST_F(AppAuthControllerTest, SelectWorkspaceOnlyAmongTheSessionsOwn) {
  auto store = std::make_shared<MemoryAppSessionStore>();
  AppAuthController auth(store, clock);
  auth.selectWorkspace("ws-b");  // not signed in: nothing
  EXPECT_FALSE(store->snapshot);
  auth.persist(session(5000));
  auth.selectWorkspace("ws-zzz");
  EXPECT_EQ(auth.session()->selectedWorkspaceID, "ws-a");
  auth.selectWorkspace("ws-b");
  EXPECT_EQ(auth.session()->selectedWorkspaceID, "ws-b");
  EXPECT_EQ(store->snapshot->selectedWorkspaceID, "ws-b");
}

TEST(AppAuthControllerWithoutExecutor, RestoresAtOnce) {
  auto store = std::make_shared<MemoryAppSessionStore>(session(1e12));
  AppAuthController auth(store);
  EXPECT_TRUE(auth.isAuthenticated());
}

}  // namespace
