// The sign-in controller on the manual executor, with scripted seams.
#include <gtest/gtest.h>

#include <chrono>

#include "AuthTestDoubles.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DemoSessions.h"

using namespace skorvel;
using namespace skorvel::test;
using namespace std::chrono_literals;

namespace {

// Follows a session through restore, background hydration, renewal, workspace switches and
// sign-out. Constructing the controller already reads the store, so tests fill the store and
// script the answers before calling make(). Queued work moves only when a test runs the manual
// executor, which lets a test look at the state before and after a background step. Wall time and
// timer time are separate: the controller reads the fixture's now, while advanceBy fires delayed
// work, so expiry tests often move both. Expiries are written as offsets from this starting value.
constexpr Date start = 1000;

// Builds a session whose user differs from the one the scripted API reports, so a hydrated session
// can be told from a stored one. The selected id is not checked against the two workspaces, which
// lets a test ask for one that is not listed.
AppSessionSnapshot session(Date expiresAt, std::string selected = "ws-a") {
  AppSessionSnapshot s;
  s.userID = "usr_1";
  s.email = "one@example.test";
  s.accessToken = "acc-1";
  s.refreshToken = "ref-1";
  s.expiresAt = expiresAt;
  s.workspaces = {{"ws-a", "A", "a", WorkspaceEntitlementTier::free}, {"ws-b", "B", "b", WorkspaceEntitlementTier::pro}};
  s.selectedWorkspaceID = std::move(selected);
  return s;
}

// The plan's display name serves as a marker: comparing records shows which answer the controller
// currently holds.
WorkspaceEntitlements entitlements(std::string plan) {
  WorkspaceEntitlements e;
  e.hostedIngest = true;
  e.plan = {WorkspacePlanKey::growth, std::move(plan)};
  return e;
}

class AppAuthControllerTest : public ::testing::Test {
 protected:
  // The main executor has to be in place before a controller is built, because restoring may start
  // background work at once. The fallbacks make hydration and logout succeed unless a test
  // overrides them.
  void SetUp() override {
    platform::concurrency::setMainExecutor(&manual);
    api->meScript.fallback = AppAuthRemoteUser{"usr_remote", "remote@example.test"};
    api->workspacesScript.fallback = AppAuthWorkspaceState{session(0).workspaces};
    api->entitlementsScript.fallback = entitlements("Growth");
    api->logoutScript.fallback = std::monostate{};
  }
  // The order matters: the controller goes first, then its remaining tasks drain while the
  // executor is still installed, and only then is the global pointer cleared, before the executor
  // it names is destroyed with the fixture.
  void TearDown() override {
    auth.reset();
    manual.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
  }

  // Replaces the previous controller, so a reference from an earlier call dangles once this
  // returns. The new one is constructed before the old one is destroyed, and both share the same
  // store and API doubles, which is how a test imitates a restart.
  AppAuthController& make(bool allowsDevelopmentTokens = true) {
    // The clock lambda reads the fixture's field on each call, so assigning now takes effect for a
    // controller that already exists.
    auth = std::make_unique<AppAuthController>(AppAuthController::Seams{
        .sessionStore = store, .apiClient = api, .browserAuthenticator = browser, .now = [this] { return now; },
        .allowsDevelopmentTokens = allowsDevelopmentTokens});
    return *auth;
  }

  // Drives a task to its end and unwraps its outcome. The task must finish within this one drain:
  // a script that holds its answer would leave no outcome to unwrap.
  template <class T>
  T run(platform::concurrency::Task<T> task) {
    auto handle = platform::concurrency::spawn(manual, std::move(task));
    manual.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
    return **handle.outcome();
  }

  // Declared before the controller, and members are destroyed in reverse order, so the executor
  // outlives it.
  platform::concurrency::ManualExecutor manual;
  Date now = start;
  std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
  std::shared_ptr<ScriptedAPI> api = std::make_shared<ScriptedAPI>();
  std::shared_ptr<ScriptedAuthenticator> browser = std::make_shared<ScriptedAuthenticator>();
  std::unique_ptr<AppAuthController> auth;
};

TEST_F(AppAuthControllerTest, RestoreOfAnEmptyOrUnreadableStore) {
  auto& empty = make();
  // Nothing has run on the executor yet, so with an empty store the signed-out phase is settled
  // during construction.
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(empty.phase()));
  EXPECT_FALSE(empty.lastErrorMessage());

  // A perfectly valid session is stored, so only the failing read can explain the signed-out
  // result.
  store->stored = session(start + 60);
  store->failRead = true;
  auto& unreadable = make();
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(unreadable.phase()));
  EXPECT_EQ(unreadable.lastErrorMessage(), std::optional<std::string>("Could not restore your session."));
  EXPECT_TRUE(store->stored);  // left as it was
  EXPECT_EQ(store->removes, 0);
}

// "Could not restore your session." only where a session may have been stored: a machine with no
// secure store at all (a fresh home without a keyring) never stored one.
TEST_F(AppAuthControllerTest, OnlyAStoreThatMayHoldASessionReportsAFailedRestore) {
  using Kind = platform::services::SecureStoreError::Kind;
  // Pairs a read error with whether the user should hear of it; the name labels the failing case
  // in test output.
  struct Case {
    const char* name;
    SessionStoreError error;
    bool reported;
  };
  const Case cases[] = {
      {"no secure store", platform::services::SecureStoreError{Kind::unavailable, 2}, false},
      {"locked store", platform::services::SecureStoreError{Kind::locked, 0}, true},
      {"store failed", platform::services::SecureStoreError{Kind::failed, 0}, true},
      {"stored value is not a session", JsonShapeError{"userID", "is missing"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->readError = c.error;
    auto& controller = make();
    EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(controller.phase()));
    EXPECT_EQ(controller.lastErrorMessage().has_value(), c.reported);
    if (c.reported) {
      EXPECT_EQ(*controller.lastErrorMessage(), "Could not restore your session.");
    }
    // Even a value that cannot be decoded is left in place; restoring does not clean up.
    EXPECT_EQ(store->removes, 0);
  }
}

TEST_F(AppAuthControllerTest, AValidSessionSignsInAtOnceAndHydratesInTheBackground) {
  // Expires at 1001 while the clock says 1000, so a single remaining second is enough to count as
  // valid.
  store->stored = session(start + 1);
  auto& c = make();
  ASSERT_TRUE(c.isAuthenticated());
  // Before the executor runs, the session is exactly the stored one; the user's id and email
  // change only after hydration.
  EXPECT_EQ(*c.session(), session(start + 1));
  EXPECT_EQ(c.selectedWorkspace()->id, "ws-a");
  manual.runUntilIdle();
  EXPECT_EQ(api->meScript.arguments, std::vector<std::string>{"acc-1"});
  // The script records the access token and the workspace id joined by a bar, showing that both
  // reached the request.
  EXPECT_EQ(api->entitlementsScript.arguments, std::vector<std::string>{"acc-1|ws-a"});
  ASSERT_TRUE(c.isAuthenticated());
  EXPECT_EQ(c.session()->userID, "usr_remote");
  EXPECT_EQ(c.session()->email, "remote@example.test");
  EXPECT_EQ(c.currentEntitlements(), entitlements("Growth"));
  // The hydrated session is written back, so the next start restores the newer user data.
  EXPECT_EQ(store->stored, *c.session());
  EXPECT_EQ(api->refreshScript.calls, 0);
}

TEST_F(AppAuthControllerTest, AFailedHydrationKeepsTheSessionWithoutEntitlements) {
  store->stored = session(start + 60);
  api->entitlementsScript.fallback = std::unexpected(AuthFailure(AppAuthAPIError::unauthorized));
  auto& c = make();
  // Puts a stale value in place after the restore but before hydration runs, so the check below
  // proves that the failure clears it.
  c.setCurrentEntitlements(entitlements("old"));
  manual.runUntilIdle();
  ASSERT_TRUE(c.isAuthenticated());
  // The user and workspace requests were scripted to succeed, yet none of their data is applied:
  // hydration takes effect as a whole or not at all.
  EXPECT_EQ(*c.session(), session(start + 60));
  EXPECT_FALSE(c.currentEntitlements());
  // The session itself is still usable, so a failed background hydration shows no message.
  EXPECT_FALSE(c.lastErrorMessage());
  EXPECT_EQ(store->writes, 0);
}

TEST_F(AppAuthControllerTest, AnExpiredSessionIsRenewedAtExactlyItsExpiry) {
  store->stored = session(start);  // expires now: expired
  // New tokens and an unlisted selection let the checks tell the renewed session from the stored
  // one and show that the selection is repaired.
  AppSessionSnapshot renewed = session(start + 3600, "ws-gone");
  renewed.accessToken = "acc-2";
  renewed.refreshToken = "ref-2";
  api->refreshScript.fallback = renewed;
  auto& c = make();
  // An expired session is not shown as signed in; the controller stays in the restoring phase
  // until the renewal has an answer.
  EXPECT_TRUE(c.isRestoring());
  manual.runUntilIdle();
  EXPECT_EQ(api->refreshScript.arguments, std::vector<std::string>{"ref-1"});
  ASSERT_TRUE(c.isAuthenticated());
  EXPECT_EQ(c.session()->accessToken, "acc-2");
  // The selection the server named is not listed: the first listed workspace is taken.
  EXPECT_EQ(c.session()->selectedWorkspaceID, "ws-a");
  // Hydration already uses the new access token and the repaired selection, not the values from
  // the store.
  EXPECT_EQ(api->entitlementsScript.arguments, std::vector<std::string>{"acc-2|ws-a"});
  EXPECT_EQ(store->stored, *c.session());
}

// A refusal proves that the refresh token is useless, so the item goes. An unreachable or failing
// server proves nothing about the token, so the item stays for a later start.
TEST_F(AppAuthControllerTest, OnlyARefusedRenewalDeletesTheStoredSession) {
  struct Case {
    AuthFailure failure;
    bool deleted;
    const char* message;
  } cases[] = {
      {AppAuthAPIError::unauthorized, true, "Your session expired. Please sign in again."},
      {platform::services::HttpError::cannotConnect, false, "Could not restore your session."},
      {AppAuthAPIError::invalidResponse, false, "Could not restore your session."},  // 5xx
  };
  for (const auto& k : cases) {
    // Stored again in each round because the refused case deletes it. The expiry of 990 lies
    // before the clock's 1000.
    store->stored = session(start - 10);
    api->refreshScript.fallback = std::unexpected(k.failure);
    auto& c = make();
    manual.runUntilIdle();
    EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(c.phase())) << k.message;
    EXPECT_EQ(c.lastErrorMessage(), std::optional<std::string>(k.message));
    EXPECT_EQ(store->stored.has_value(), !k.deleted) << k.message;
  }
}

TEST_F(AppAuthControllerTest, AWorkspaceListOfNoneKeepsTheStoredOnesAndAsksNoEntitlements) {
  store->stored = session(start + 60, "ws-b");
  // An empty list from the server does not wipe the workspaces already known, and the stored
  // selection stays with them.
  api->workspacesScript.fallback = AppAuthWorkspaceState{};
  auto& c = make();
  manual.runUntilIdle();
  EXPECT_EQ(c.session()->workspaces, session(0).workspaces);
  EXPECT_EQ(c.session()->selectedWorkspaceID, "ws-b");
  EXPECT_EQ(api->entitlementsScript.calls, 0);
  EXPECT_FALSE(c.currentEntitlements());
}

TEST_F(AppAuthControllerTest, AFailedListStopsTheUserRequest) {
  store->stored = session(start + 60);
  // The user request never answers here, so the restore could not finish if it waited for both
  // requests before looking at the failure.
  api->meScript.hold = true;
  api->workspacesScript.fallback = std::unexpected(AuthFailure(AppAuthAPIError::unauthorized));
  auto& c = make();
  c.setCurrentEntitlements(entitlements("old"));
  manual.runUntilIdle();
  // The held user request was cancelled, not answered, and the failure arrived without it.
  EXPECT_EQ(api->meScript.calls, 1);
  EXPECT_EQ(api->meScript.finished, 0);
  EXPECT_FALSE(c.currentEntitlements());
  EXPECT_TRUE(c.restoreTask().isFinished());
}

TEST_F(AppAuthControllerTest, DevelopmentTokens) {
  auto& c = make();
  struct Case {
    const char* token;
    const char* email;
  } cases[] = {{"dev:", "preview@skorvel.invalid"}, {"dev:me@example.test", "me@example.test"},
               {"dev:a@dev:example.testdev:", "a@example.test"}};
  for (const auto& k : cases) {
    ASSERT_TRUE(run(c.completeIdentityExchange(k.token)));
    ASSERT_TRUE(c.isAuthenticated());
    const AppSessionSnapshot& s = *c.session();
    EXPECT_EQ(s.email, k.email);
    EXPECT_EQ(s.userID, "usr_local_preview");
    EXPECT_EQ(s.accessToken, "sample_grant_value_x");
    EXPECT_EQ(s.refreshToken, "sample_renewal_grant1");
    // The local session lasts 28800 seconds, or eight hours, from the controller's clock, giving
    // 29800 here.
    EXPECT_EQ(s.expiresAt, start + 28800);
    EXPECT_EQ(s.workspaces, (std::vector<WorkspaceSummary>{{"ws_local_preview", "Personal Workspace",
                                                            "personal-workspace", WorkspaceEntitlementTier::free}}));
    EXPECT_EQ(s.selectedWorkspaceID, "ws_local_preview");
  }
  EXPECT_EQ(api->networkCalls(), 0);
  // A local session is signed out without the control plane.
  EXPECT_FALSE(c.signOut().isValid());
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(c.phase()));
  EXPECT_EQ(api->networkCalls(), 0);
}

TEST_F(AppAuthControllerTest, DevelopmentTokensGoToTheExchangeWithoutDebugOverrides) {
  // With the switch off, the same text is an ordinary identity token and is sent whole, prefix
  // included.
  auto& c = make(false);
  api->exchangeScript.fallback = session(start + 600);
  ASSERT_TRUE(run(c.completeIdentityExchange("dev:me@example.test")));
  ASSERT_EQ(api->exchanges.size(), 1u);
  EXPECT_EQ(api->exchanges[0], (AppIdentityExchangeRequest{.identityToken = "dev:me@example.test"}));
  // The remote user id shows that hydration has finished by the time the exchange task ends.
  EXPECT_EQ(c.session()->userID, "usr_remote");
}

TEST_F(AppAuthControllerTest, SignInFailuresGoToTheCallerAndChangeNothing) {
  auto& c = make();
  // A message set beforehand shows that a failed sign-in neither replaces nor clears it; the error
  // travels only in the task's result.
  c.setLastErrorMessage("kept");
  api->exchangeScript.fallback = std::unexpected(AuthFailure(AppAuthAPIError::unauthorized));
  auto failed = run(c.completeIdentityExchange("idt"));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(isFailure(failed.error(), AppAuthAPIError::unauthorized));
  browser->answer = std::unexpected(AuthFailure(DesktopIdentityAuthError::callbackStateMismatch));
  auto browserFailed = run(c.completeBrowserSignIn({"a@b.test", std::nullopt}));
  ASSERT_FALSE(browserFailed);
  EXPECT_TRUE(isFailure(browserFailed.error(), DesktopIdentityAuthError::callbackStateMismatch));
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(c.phase()));
  EXPECT_EQ(c.lastErrorMessage(), std::optional<std::string>("kept"));
  EXPECT_EQ(store->writes, 0);
}

TEST_F(AppAuthControllerTest, BrowserSignInExchangesTheRequestUnchanged) {
  auto& c = make();
  c.setLastErrorMessage("old failure");
  // Filled with the code, verifier and redirect so that the comparison below notices a field lost
  // between browser and exchange.
  const AppIdentityExchangeRequest request{.authorizationCode = "code", .codeVerifier = "ver", .redirectURI = "http://127.0.0.1:8787/callback"};
  browser->answer = request;
  api->exchangeScript.fallback = session(start + 600, "ws-b");
  ASSERT_TRUE(run(c.completeBrowserSignIn({std::nullopt, DesktopAuthProviderStrategy::github})));
  EXPECT_EQ(browser->requests, (std::vector<DesktopAuthRequest>{{std::nullopt, DesktopAuthProviderStrategy::github}}));
  EXPECT_EQ(api->exchanges, std::vector<AppIdentityExchangeRequest>{request});
  ASSERT_TRUE(c.isAuthenticated());
  EXPECT_EQ(c.session()->selectedWorkspaceID, "ws-b");
  // The entitlements are present without a further drain after the task, so a successful sign-in
  // returns with hydration done.
  EXPECT_EQ(c.currentEntitlements(), entitlements("Growth"));
  // Success also clears a message left over from an earlier failure.
  EXPECT_FALSE(c.lastErrorMessage());
  EXPECT_EQ(store->stored, *c.session());
}

TEST_F(AppAuthControllerTest, SelectWorkspace) {
  auto& c = make();
  c.selectWorkspace("ws-b");  // signed out: nothing
  EXPECT_EQ(store->writes, 0);
  c.persist(session(start + 600));
  // An id that is not listed changes nothing: the count stays at the one write made by persist.
  c.selectWorkspace("ws-zzz");
  EXPECT_EQ(store->writes, 1);
  c.setCurrentEntitlements(entitlements("A's"));
  api->entitlementsScript.fallback = entitlements("B's");
  c.selectWorkspace("ws-b");
  EXPECT_EQ(c.session()->selectedWorkspaceID, "ws-b");
  // The new selection is stored at once, before the background refresh has run.
  EXPECT_EQ(store->stored->selectedWorkspaceID, "ws-b");
  EXPECT_EQ(c.currentEntitlements(), entitlements("A's"));  // until the refresh ends
  manual.runUntilIdle();
  EXPECT_EQ(c.currentEntitlements(), entitlements("B's"));
  EXPECT_EQ(api->entitlementsScript.arguments.back(), "acc-1|ws-b");
}

// Three ways to outdate a running refresh: a newer switch, a sign-out and a failed write. Holding
// the user request keeps the refresh in flight while the session changes beneath it.
TEST_F(AppAuthControllerTest, ABackgroundResultAppliesOnlyToTheSessionItStartedFrom) {
  auto& c = make();
  c.persist(session(start + 600));
  api->meScript.hold = true;
  c.selectWorkspace("ws-b");  // its refresh waits for the user
  manual.runUntilIdle();
  // A newer switch replaces it; the older refresh's answer must not bring "ws-b" back.
  api->meScript.hold = false;
  c.selectWorkspace("ws-a");
  manual.runUntilIdle();
  // Lets the older request answer last, the order in which a late result could overwrite the newer
  // selection.
  api->meScript.release();
  manual.runUntilIdle();
  EXPECT_EQ(c.session()->selectedWorkspaceID, "ws-a");
  EXPECT_EQ(store->stored->selectedWorkspaceID, "ws-a");

  // After a sign-out nothing comes back.
  api->meScript.hold = true;
  c.selectWorkspace("ws-b");
  manual.runUntilIdle();
  c.signOut();
  manual.runUntilIdle();
  api->meScript.release();
  manual.runUntilIdle();
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(c.phase()));
  EXPECT_FALSE(store->stored);

  // After a failed write the refresh finds the phase changed and is dropped.
  api->meScript.hold = false;
  c.persist(session(start + 600));
  store->failWrite = true;
  // The failed attempt itself is counted, so exactly one more write means that the refresh did not
  // try a second one.
  const int writes = store->writes;
  c.selectWorkspace("ws-b");
  manual.runUntilIdle();
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(c.phase()));
  EXPECT_EQ(c.lastErrorMessage(), std::optional<std::string>("Could not save the local session."));
  EXPECT_EQ(store->writes, writes + 1);
}

TEST_F(AppAuthControllerTest, SignOut) {
  auto& c = make();
  c.signOut();  // signed out already: the stored item still goes, the control plane is not asked
  EXPECT_EQ(store->removes, 1);
  EXPECT_EQ(api->logoutScript.calls, 0);

  c.persist(session(start + 600));
  c.setCurrentEntitlements(entitlements("x"));
  // Local sign-out does not depend on the server: the phase, the entitlements and the message are
  // checked with the logout failing.
  api->logoutScript.fallback = std::unexpected(AuthFailure(platform::services::HttpError::cannotConnect));
  c.signOut();
  manual.runUntilIdle();
  EXPECT_EQ(api->logoutScript.arguments, std::vector<std::string>{"ref-1"});
  EXPECT_EQ(c.lastErrorMessage(), std::optional<std::string>("Could not revoke the remote session."));
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(c.phase()));
  EXPECT_FALSE(c.currentEntitlements());

  c.persist(session(start + 600));
  // The logout is still scripted to fail, yet the message reported is the one about the local
  // store.
  store->failRemove = true;
  c.signOut();
  manual.runUntilIdle();
  EXPECT_EQ(c.lastErrorMessage(), std::optional<std::string>("Could not clear the local session."));
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(c.phase()));

  store->failRemove = false;
  api->logoutScript.fallback = std::monostate{};
  c.setLastErrorMessage("earlier");
  store->failWrite = false;
  c.persist(session(start + 600));
  c.setLastErrorMessage("earlier");
  c.signOut();
  manual.runUntilIdle();
  // A sign-out without failures leaves an existing message alone instead of clearing it.
  EXPECT_EQ(c.lastErrorMessage(), std::optional<std::string>("earlier"));
}

TEST_F(AppAuthControllerTest, ASessionExpiringWhileRunningIsRenewedAndRetried) {
  auto& c = make();
  c.persist(session(start + 100));
  AppSessionSnapshot renewed = session(start + 7200);
  renewed.refreshToken = "ref-2";
  // The first two renewals take these answers in order; the third falls through to the fallback
  // and succeeds.
  api->refreshScript.answers = {std::unexpected(AuthFailure(platform::services::HttpError::cannotConnect)),
                                std::unexpected(AuthFailure(AppAuthAPIError::invalidResponse))};
  api->refreshScript.fallback = renewed;
  // The session expires at 1100. At 1099 nothing is sent, and one second later the first renewal
  // goes out.
  now = start + 99;
  manual.advanceBy(99s);
  EXPECT_EQ(api->refreshScript.calls, 0);
  now = start + 100;
  manual.advanceBy(1s);
  EXPECT_EQ(api->refreshScript.calls, 1);
  EXPECT_TRUE(c.isAuthenticated());  // unreachable: kept, tried again in a minute
  // The wall clock stays at 1100 from here on, so the retries are driven by the executor's timer:
  // none after 59 seconds, one at 60.
  manual.advanceBy(59s);
  EXPECT_EQ(api->refreshScript.calls, 1);
  manual.advanceBy(1s);
  EXPECT_EQ(api->refreshScript.calls, 2);
  manual.advanceBy(60s);
  EXPECT_EQ(api->refreshScript.calls, 3);
  ASSERT_TRUE(c.isAuthenticated());
  EXPECT_EQ(c.session()->refreshToken, "ref-2");
  EXPECT_EQ(store->stored->refreshToken, "ref-2");

  // Refused: signed out, the item gone.
  api->refreshScript.fallback = std::unexpected(AuthFailure(AppAuthAPIError::unauthorized));
  // The renewed session expires at 8200 and was received when the clock said 1100, so advancing by
  // 7200 seconds covers the remaining 7100.
  now = start + 7200;
  manual.advanceBy(7200s);
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(c.phase()));
  EXPECT_EQ(c.lastErrorMessage(), std::optional<std::string>("Your session expired. Please sign in again."));
  EXPECT_FALSE(store->stored);
}

TEST_F(AppAuthControllerTest, LocalSessionsStayOffTheNetwork) {
  store->stored = localPreviewSession("me@example.test", start);
  auto& c = make();
  ASSERT_TRUE(c.isAuthenticated());
  // Runs the timers past the session's 28800 seconds while the wall clock stays at the start, so
  // even late timers must not reach the network.
  manual.advanceBy(std::chrono::seconds(30'000));
  EXPECT_EQ(api->networkCalls(), 0);
  c.selectWorkspace("ws_local_preview");
  manual.runUntilIdle();
  EXPECT_EQ(api->networkCalls(), 0);

  // Expired at the next start: the renewal is refused without asking anyone.
  now = start + 28'800;
  // A new controller over the same store stands for the next start, with the clock exactly at the
  // expiry.
  auto& later = make();
  manual.runUntilIdle();
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(later.phase()));
  EXPECT_EQ(later.lastErrorMessage(), std::optional<std::string>("Your session expired. Please sign in again."));
  EXPECT_EQ(api->networkCalls(), 0);
}

TEST_F(AppAuthControllerTest, ADestroyedControllerIsLeftAloneByItsTasks) {
  store->stored = session(start + 60);
  // Keeps hydration suspended inside a request while the controller is destroyed; the answer
  // released afterwards must find nothing to update or write.
  api->meScript.hold = true;
  make();
  manual.runUntilIdle();
  auth.reset();
  api->meScript.release();
  manual.runUntilIdle();
  EXPECT_EQ(store->writes, 0);
}

}  // namespace
