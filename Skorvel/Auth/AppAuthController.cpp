/*
 * Moves the account session between restoring, signed out and authenticated. Phase changes go
 * through setPhase, which also re-plans the renewal timer, so the two cannot drift apart. Network
 * work runs in static coroutines that hold a weak anchor instead of the controller; they look the
 * controller up again after waiting, and refreshes and renewals drop their result if the session
 * was replaced meanwhile. New or updated sessions land through persist, which writes the store
 * before it changes the phase. Fresh entitlements are set just before that call, so they are in
 * place when the phase changes.
 */
#include "Skorvel/Auth/AppAuthController.h"

#include <chrono>

#include "Platform/Concurrency/Executor.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Auth/DesktopPKCEAuthenticator.h"
#include "Skorvel/Auth/HTTPAppAuthAPIClient.h"
#include "Skorvel/Auth/LocalPreviewAPIClient.h"
#include "Skorvel/Auth/LoopbackCallbackServer.h"
#include "Skorvel/Auth/PKCEMaterialGenerator.h"

namespace skorvel {

namespace pc = platform::concurrency;

// What background tasks hold: the controller while it lives, null after.
struct AppAuthController::Anchor {
  AppAuthController* controller;
};

namespace {

// False for other secure-store errors and for a stored value that is not a session; restore()
// reports those to the user instead of only logging them.
bool isStoreUnavailable(const SessionStoreError& error) {
  const auto* store = std::get_if<platform::services::SecureStoreError>(&error);
  return store && store->kind == platform::services::SecureStoreError::Kind::unavailable;
}

// What hydrate gathers before anything is applied. The entitlements stay empty when the server
// lists no workspace.
struct Hydrated {
  AppSessionSnapshot snapshot;
  std::optional<WorkspaceEntitlements> entitlements;
};

// Unwraps the three layers of a finished child task: no outcome and an outcome without a result
// both count as cancelled, and only then is the request's own error looked at. Returns none on
// success, after which callers may dereference all the layers.
template <class T>
std::optional<AuthFailure> failureOf(const std::optional<pc::TaskOutcome<AuthResult<T>>>& outcome) {
  if (!outcome) return AuthFailure(platform::services::HttpError::cancelled);
  if (!*outcome) return AuthFailure(platform::services::HttpError::cancelled);
  if (!**outcome) return (**outcome).error();
  return std::nullopt;
}

// Zero, negative and NaN inputs become no wait at all: a session with expiry 100 seen at time 130
// gives -30, and its renewal starts at once.
pc::Duration seconds(double s) {
  return std::chrono::duration_cast<pc::Duration>(std::chrono::duration<double>(s > 0 ? s : 0));
}

}  // namespace

// Coroutines that may outlive the controller: they take their arguments by value and share
// ownership of the clients, but reach the controller only through alive(). Being a friend lets
// them use its private members.
struct AuthControllerTasks {
  using Weak = std::weak_ptr<AppAuthController::Anchor>;

  // The lock is released on return, so the pointer holds only until the next co_await. After a
  // suspension the controller must be looked up again, because it may have been destroyed.
  static AppAuthController* alive(const Weak& weak) {
    auto anchor = weak.lock();
    return anchor ? anchor->controller : nullptr;
  }

  // The user and the workspace list side by side, then the selected workspace's entitlements.
  static pc::Task<AuthResult<Hydrated>> hydrate(std::shared_ptr<AppAuthAPIClient> api, AppSessionSnapshot s) {
    // Both child requests run on this task's executor and under its cancellation token, so
    // cancelling the hydration reaches them too.
    pc::Executor* executor = co_await pc::currentTaskExecutor();
    pc::CancellationToken token = co_await pc::currentTaskToken();
    auto user = pc::spawn(*executor, api->me(s.accessToken), token);
    auto list = pc::spawn(*executor, api->workspaces(s.accessToken), token);
    // A failed list stops the user request at once.
    auto stopUser = [user, list] {
      if (failureOf<AppAuthWorkspaceState>(list.outcome())) user.cancel();
    };
    list.whenFinished(std::move(stopUser));
    auto userOutcome = co_await user;
    if (auto failed = failureOf<AppAuthRemoteUser>(userOutcome)) {
      list.cancel();
      // Waited for even though the user request already failed, because the list's own error can
      // only be read from its outcome.
      auto listOutcome = co_await list;
      // The user call was stopped because the list failed: the list's error is the one to report.
      const bool userStopped = !userOutcome.has_value();
      // If the list fails with unauthorized, the callback cancels the user request and its outcome
      // is empty, so unauthorized is returned rather than cancelled. If the user request failed by
      // itself, its outcome has a value and its own error wins.
      if (auto listFailed = failureOf<AppAuthWorkspaceState>(listOutcome); userStopped && listFailed)
        co_return std::unexpected(*listFailed);
      co_return std::unexpected(*failed);
    }
    auto listOutcome = co_await list;
    if (auto failed = failureOf<AppAuthWorkspaceState>(listOutcome)) co_return std::unexpected(*failed);
    const AppAuthRemoteUser remoteUser = **userOutcome;
    const std::vector<WorkspaceSummary> remote = (**listOutcome).workspaces;

    auto listed = [&](const std::string& id) {
      for (const auto& w : remote)
        if (w.id == id) return true;
      return false;
    };
    std::string selected = s.selectedWorkspaceID;
    // A selection that is no longer listed moves to the first workspace: with "b" selected and a
    // and c listed, "a" is chosen. With an empty list the old selection is kept.
    if (!listed(selected) && !remote.empty()) selected = remote.front().id;
    Hydrated out;
    // False only when the server returned no workspaces; no entitlements request is made then.
    if (listed(selected)) {
      auto entitlements = co_await api->entitlements(s.accessToken, selected);
      if (!entitlements) co_return std::unexpected(std::move(entitlements.error()));
      out.entitlements = std::move(*entitlements);
    }
    out.snapshot = s;
    out.snapshot.userID = remoteUser.id;
    out.snapshot.email = remoteUser.email;
    // An empty remote list does not erase the workspaces the snapshot already had.
    if (!remote.empty()) out.snapshot.workspaces = remote;
    out.snapshot.selectedWorkspaceID = selected;
    co_return out;
  }

  // A valid session, at start-up or after a workspace switch.
  static pc::Task<void> refreshRemoteState(Weak weak, std::shared_ptr<AppAuthAPIClient> api, AppSessionSnapshot s) {
    auto hydrated = co_await hydrate(api, s);
    AppAuthController* self = alive(weak);
    // Compares the whole session, not just the user. If another workspace was selected while the
    // requests ran, the phase holds a different selectedWorkspaceID and this older answer is
    // dropped.
    if (!self || self->phase_.peek() != AuthPhase(AuthAuthenticated{s})) co_return;
    if (!hydrated) {
      // A failed refresh does not sign out: the session is still valid by its expiry, and only the
      // entitlements become unknown.
      self->currentEntitlements_.set(std::nullopt);
      co_return;
    }
    self->currentEntitlements_.set(hydrated->entitlements);
    self->persist(hydrated->snapshot);
  }

  // Trades the refresh token for a new session and hydrates that one, so callers receive a session
  // that is ready to persist. Reporting a local session as unauthorized makes failRenewal delete
  // it once it has expired.
  static pc::Task<AuthResult<Hydrated>> renew(std::shared_ptr<AppAuthAPIClient> api, AppSessionSnapshot stored) {
    // A local session has no remote side to renew it.
    if (isLocalSession(stored)) co_return std::unexpected(AuthFailure(AppAuthAPIError::unauthorized));
    auto renewed = co_await api->refresh(stored.refreshToken);
    if (!renewed) co_return std::unexpected(std::move(renewed.error()));
    co_return co_await hydrate(api, std::move(*renewed));
  }

  // An expired session at start-up.
  static pc::Task<void> refreshFromStoredSession(Weak weak, std::shared_ptr<AppAuthAPIClient> api,
                                                 AppSessionSnapshot stored) {
    auto renewed = co_await renew(api, stored);
    AppAuthController* self = alive(weak);
    // The result is applied only while the phase is still restoring; a sign-in or sign-out that
    // happened meanwhile wins.
    if (!self || !self->isRestoringPeek()) co_return;
    if (!renewed) {
      self->failRenewal(renewed.error());
      co_return;
    }
    self->currentEntitlements_.set(renewed->entitlements);
    self->persist(renewed->snapshot);
  }

  // A session that expires while the application runs is renewed when it expires; while the
  // control plane cannot be reached it is tried again every minute.
  static pc::Task<void> renewWhenDue(Weak weak, std::shared_ptr<AppAuthAPIClient> api, AppSessionSnapshot s,
                                     double delay) {
    co_await pc::sleepFor(seconds(delay));
    for (;;) {
      auto renewed = co_await renew(api, s);
      AppAuthController* self = alive(weak);
      const AppSessionSnapshot* current = self ? self->sessionPeek() : nullptr;
      // Only the token and expiry are compared, so switching the workspace does not stop the
      // renewal, while a new sign-in or a sign-out does. The pointer is null when signed out,
      // which ends the loop too.
      if (!current || current->refreshToken != s.refreshToken || current->expiresAt != s.expiresAt) co_return;
      if (renewed) {
        self->currentEntitlements_.set(renewed->entitlements);
        // persist re-plans the renewal and thereby cancels the handle of this very task, so
        // nothing may follow it but the return.
        self->persist(renewed->snapshot);
        co_return;
      }
      if (isFailure(renewed.error(), AppAuthAPIError::unauthorized)) {
        self->failRenewal(renewed.error());
        co_return;
      }
      // Reached for failures other than a refusal, such as an unreachable server. The phase stays
      // authenticated with the expired session during the wait.
      co_await pc::sleepFor(seconds(AppAuthController::renewalRetrySeconds));
    }
  }

  // Exchanges the identity for a session and hydrates it before touching the controller, so an
  // error from either request leaves the current phase and store as they were.
  static pc::Task<AuthResult<void>> signIn(Weak weak, std::shared_ptr<AppAuthAPIClient> api,
                                           AppIdentityExchangeRequest request) {
    auto session = co_await api->exchange(std::move(request));
    if (!session) co_return std::unexpected(std::move(session.error()));
    auto hydrated = co_await hydrate(api, std::move(*session));
    if (!hydrated) co_return std::unexpected(std::move(hydrated.error()));
    AppAuthController* self = alive(weak);
    if (!self) co_return std::unexpected(AuthFailure(platform::services::HttpError::cancelled));
    self->currentEntitlements_.set(hydrated->entitlements);
    self->persist(hydrated->snapshot);
    co_return AuthResult<void>();
  }

  static pc::Task<AuthResult<void>> identityExchange(Weak weak, std::shared_ptr<AppAuthAPIClient> api,
                                                     std::string token) {
    AppAuthController* self = alive(weak);
    if (!self) co_return std::unexpected(AuthFailure(platform::services::HttpError::cancelled));
    // This branch makes no request; the preview session is built locally from the token and the
    // controller's clock.
    if (self->allowsDevelopmentTokens_ && token.starts_with("dev:")) {
      self->persist(localPreviewSession(developmentTokenEmail(token), self->now()));
      co_return AuthResult<void>();
    }
    AppIdentityExchangeRequest request;
    request.identityToken = std::move(token);
    co_return co_await signIn(weak, std::move(api), std::move(request));
  }

  static pc::Task<AuthResult<void>> browserSignIn(Weak weak, std::shared_ptr<AppAuthAPIClient> api,
                                                  std::shared_ptr<DesktopIdentityAuthenticating> browser,
                                                  DesktopAuthRequest request) {
    auto exchange = co_await browser->authenticate(std::move(request));
    if (!exchange) co_return std::unexpected(std::move(exchange.error()));
    // Goes through identityExchange so that the development-token setting is applied to tokens
    // from the browser as well. If the setting is off, the token is sent to the exchange like any
    // other.
    if (exchange->identityToken && exchange->identityToken->starts_with("dev:")) {
      co_return co_await identityExchange(weak, std::move(api), *exchange->identityToken);
    }
    co_return co_await signIn(weak, std::move(api), std::move(*exchange));
  }

  static pc::Task<void> revokeThenSignOut(Weak weak, std::shared_ptr<AppAuthAPIClient> api, std::string refreshToken) {
    auto revoked = co_await api->logout(std::move(refreshToken));
    AppAuthController* self = alive(weak);
    if (!self) co_return;
    // A failed revocation is only reported; the local sign-out goes ahead regardless.
    if (!revoked) self->lastErrorMessage_.set(std::string(AppAuthController::revokeFailedMessage));
    self->finishSignOut();
  }
};

AppAuthController::AppAuthController(std::shared_ptr<AppSessionStoring> sessionStore, Clock now)
    : AppAuthController(Seams{.sessionStore = std::move(sessionStore), .now = std::move(now)}) {}

// Each seam left empty gets its default. restore() must come last, in the body, because it uses
// the store, the clock and the anchor and may start tasks.
AppAuthController::AppAuthController(Seams seams)
    : store_(seams.sessionStore ? std::move(seams.sessionStore) : KeychainAppSessionStore::makeDefault()),
      api_(seams.apiClient ? std::move(seams.apiClient) : makeDefaultAPIClient()),
      browser_(seams.browserAuthenticator ? std::move(seams.browserAuthenticator) : makeDefaultBrowserAuthenticator()),
      now_(seams.now ? std::move(seams.now) : Clock([] { return platform::foundation::currentDate(); })),
      allowsDevelopmentTokens_(seams.allowsDevelopmentTokens.value_or(AppSettings::allowsAuthDebugOverrides())),
      anchor_(std::make_shared<Anchor>(Anchor{this})) {
  restore();
}

AppAuthController::~AppAuthController() {
  // Cleared before the cancellations, so a task that still resumes finds null instead of a dying
  // controller.
  anchor_->controller = nullptr;
  restoreTask_.cancel();
  renewalTask_.cancel();
}

// The pointer leads into the current phase and must not be kept across a phase change.
const AppSessionSnapshot* AppAuthController::session() const {
  const auto* authenticated = std::get_if<AuthAuthenticated>(&phase_.get());
  return authenticated ? &authenticated->session : nullptr;
}

// Null both when nobody is signed in and when the selected id is not in the session's list.
const WorkspaceSummary* AppAuthController::selectedWorkspace() const {
  const AppSessionSnapshot* s = session();
  return s ? s->selectedWorkspace() : nullptr;
}

bool AppAuthController::isRestoringPeek() const { return std::holds_alternative<AuthRestoring>(phase_.peek()); }

const AppSessionSnapshot* AppAuthController::sessionPeek() const {
  const auto* authenticated = std::get_if<AuthAuthenticated>(&phase_.peek());
  return authenticated ? &authenticated->session : nullptr;
}

// Keeps a single background refresh: starting another cancels the one before it.
void AppAuthController::startRefresh(pc::Task<void> task) {
  // Without a main executor (a bare unit test) nothing runs in the background.
  if (!pc::hasMainExecutor()) return;
  restoreTask_.cancel();
  restoreTask_ = pc::spawnOnMain(std::move(task));
}

void AppAuthController::restore() {
  // The result has two layers: an error means the store could not deliver a session, while an
  // empty optional inside a success means nothing was stored.
  auto stored = store_->read();
  if (!stored) {
    // With no secure store on this machine no session was ever stored: nothing failed to restore.
    if (isStoreUnavailable(stored.error())) AppLog::shared().info("auth.session_store_unavailable");
    else lastErrorMessage_.set(std::string(restoreFailedMessage));
    currentEntitlements_.set(std::nullopt);
    setPhase(AuthSignedOut{});
    return;
  }
  if (!*stored) {
    setPhase(AuthSignedOut{});
    return;
  }
  AppSessionSnapshot snapshot = std::move(**stored);
  // Valid strictly before its expiry, with no margin.
  if (now_() < snapshot.expiresAt) {
    // Set before the refresh starts, because refreshRemoteState applies its answer only if the
    // phase holds exactly this snapshot.
    setPhase(AuthAuthenticated{snapshot});
    // A local session has no remote state to fetch.
    if (!isLocalSession(snapshot)) startRefresh(AuthControllerTasks::refreshRemoteState(anchor_, api_, snapshot));
    return;
  }
  // refreshFromStoredSession requires this phase when its answer arrives. The expired session
  // itself is never exposed as authenticated here.
  setPhase(AuthRestoring{});
  startRefresh(AuthControllerTasks::refreshFromStoredSession(anchor_, api_, std::move(snapshot)));
}

void AppAuthController::setPhase(AuthPhase phase) {
  phase_.set(std::move(phase));
  scheduleRenewal();
}

// Keyed on refresh token and expiry, so persisting new workspaces or another selection leaves a
// waiting timer alone, while a renewed session gets a new one. Signed-out, restoring and local
// sessions want no timer.
void AppAuthController::scheduleRenewal() {
  const AppSessionSnapshot* s = sessionPeek();
  std::optional<std::pair<std::string, Date>> wanted;
  if (s && !isLocalSession(*s)) wanted.emplace(s->refreshToken, s->expiresAt);
  if (wanted == renewalFor_) return;
  renewalTask_.cancel();
  renewalTask_ = {};
  renewalFor_ = wanted;
  if (!wanted || !pc::hasMainExecutor()) return;
  // The delay is the time left until expiry: expiry 1000 at time 400 waits 600 seconds. The
  // session is copied into the task, since the pointer dies with the phase.
  renewalTask_ = pc::spawnOnMain(AuthControllerTasks::renewWhenDue(anchor_, api_, *s, s->expiresAt - now_()));
}

// Ends signed out for any failure. Only the start-up path brings other errors here; renewWhenDue
// keeps retrying those itself.
void AppAuthController::failRenewal(const AuthFailure& failure) {
  // Only the control plane's refusal ends the stored session; an unreachable or failing server
  // leaves it for the next start.
  if (isFailure(failure, AppAuthAPIError::unauthorized)) {
    (void)store_->remove();
    lastErrorMessage_.set(std::string(sessionExpiredMessage));
  } else {
    lastErrorMessage_.set(std::string(restoreFailedMessage));
  }
  currentEntitlements_.set(std::nullopt);
  setPhase(AuthSignedOut{});
}

void AppAuthController::persist(const AppSessionSnapshot& snapshot) {
  // Written before the phase changes, so a session that cannot be stored is not shown as signed
  // in.
  if (!store_->write(snapshot)) {
    lastErrorMessage_.set(std::string(saveFailedMessage));
    currentEntitlements_.set(std::nullopt);
    setPhase(AuthSignedOut{});
    return;
  }
  setPhase(AuthAuthenticated{snapshot});
  // Cleared only after a successful write, so signing in or refreshing removes an older error
  // message.
  lastErrorMessage_.set(std::nullopt);
}

void AppAuthController::selectWorkspace(const std::string& id) {
  const AppSessionSnapshot* current = sessionPeek();
  if (!current) return;
  bool listed = false;
  for (const auto& workspace : current->workspaces) listed = listed || workspace.id == id;
  if (!listed) return;
  // Copied first, because persist replaces the phase that current points into.
  AppSessionSnapshot next = *current;
  next.selectedWorkspaceID = id;
  persist(next);
  if (isLocalSession(next)) return;
  // Started even when the write failed: the result then finds the phase changed and is dropped.
  startRefresh(AuthControllerTasks::refreshRemoteState(anchor_, api_, std::move(next)));
}

// Hands the task the anchor rather than this, so the caller may keep running it after the
// controller is gone.
pc::Task<AuthResult<void>> AppAuthController::completeIdentityExchange(std::string identityToken) {
  return AuthControllerTasks::identityExchange(anchor_, api_, std::move(identityToken));
}

pc::Task<AuthResult<void>> AppAuthController::completeBrowserSignIn(DesktopAuthRequest request) {
  return AuthControllerTasks::browserSignIn(anchor_, api_, browser_, std::move(request));
}

// Signs out even when the stored item cannot be removed. That failure's message replaces a
// revocation message set just before; otherwise the earlier message stays.
void AppAuthController::finishSignOut() {
  if (!store_->remove()) lastErrorMessage_.set(std::string(clearFailedMessage));
  currentEntitlements_.set(std::nullopt);
  setPhase(AuthSignedOut{});
}

pc::TaskHandle<void> AppAuthController::signOut() {
  // A refresh still under way must not bring the session back.
  restoreTask_.cancel();
  const AppSessionSnapshot* s = sessionPeek();
  if (!s || isLocalSession(*s) || !pc::hasMainExecutor()) {
    finishSignOut();
    return {};
  }
  // The phase stays authenticated until the revocation has answered. The token is copied into the
  // task, so it does not depend on the session pointer.
  return pc::spawnOnMain(AuthControllerTasks::revokeThenSignOut(anchor_, api_, s->refreshToken));
}

std::shared_ptr<AppAuthAPIClient> AppAuthController::makeDefaultAPIClient() {
  auto client = HTTPAppAuthAPIClient::make(AppSettings::controlPlaneBaseURL());
  if (client) return *client;
  AppLog::shared().info("auth.control_plane_unusable client=local_preview");
  return std::make_shared<LocalPreviewAPIClient>();
}

std::shared_ptr<DesktopIdentityAuthenticating> AppAuthController::makeDefaultBrowserAuthenticator() {
  auto configuration = DesktopPKCEConfiguration::make(AppSettings::desktopAuthAuthorizeURL(),
                                                      AppSettings::desktopAuthClientID(),
                                                      AppSettings::desktopAuthRedirectURL());
  if (!configuration) return std::make_shared<FailingDesktopIdentityAuthenticator>();
  return std::make_shared<DesktopPKCEAuthenticator>(std::move(*configuration), std::make_shared<SystemBrowserOpener>(),
                                                    std::make_shared<LoopbackCallbackServer>(),
                                                    std::make_shared<PKCEMaterialGenerator>());
}

}  // namespace skorvel
