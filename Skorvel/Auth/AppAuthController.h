#pragma once
// The single owner of the account session: restores the stored session at start-up (renewing it
// when it has expired), brings it up to date with the user, the workspace list and the selected
// workspace's entitlements, writes it to the session store, switches workspaces, signs in through
// the browser or with a development identity token, and signs out. Main thread only; background
// refreshes are tasks on the main executor that apply their result only while the phase still
// holds the session they started from.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Auth/AppAuthAPIClient.h"
#include "Skorvel/Auth/AppSession.h"
#include "Skorvel/Auth/AppSessionStore.h"
#include "Skorvel/Auth/DesktopAuth.h"

namespace skorvel {

struct AuthRestoring {
  friend bool operator==(const AuthRestoring&, const AuthRestoring&) = default;
};
struct AuthSignedOut {
  friend bool operator==(const AuthSignedOut&, const AuthSignedOut&) = default;
};
struct AuthAuthenticated {
  AppSessionSnapshot session;
  friend bool operator==(const AuthAuthenticated&, const AuthAuthenticated&) = default;
};
using AuthPhase = std::variant<AuthRestoring, AuthSignedOut, AuthAuthenticated>;

class AppAuthController final : public platform::ui::Observable {
 public:
  using Clock = std::function<Date()>;
  static constexpr const char* saveFailedMessage = "Could not save the local session.";
  static constexpr const char* restoreFailedMessage = "Could not restore your session.";
  static constexpr const char* sessionExpiredMessage = "Your session expired. Please sign in again.";
  static constexpr const char* revokeFailedMessage = "Could not revoke the remote session.";
  static constexpr const char* clearFailedMessage = "Could not clear the local session.";
  // How long an unreachable control plane is left alone before a due renewal is tried again.
  static constexpr double renewalRetrySeconds = 60;

  struct Seams {
    std::shared_ptr<AppSessionStoring> sessionStore;                   // default: the Keychain item
    std::shared_ptr<AppAuthAPIClient> apiClient;                       // default: makeDefaultAPIClient()
    std::shared_ptr<DesktopIdentityAuthenticating> browserAuthenticator;  // default: makeDefaultBrowserAuthenticator()
    Clock now;                                                         // default: the system clock
    // Whether "dev:" identity tokens open a local preview session (else they go to the exchange).
    std::optional<bool> allowsDevelopmentTokens;                       // default: the build's debug-overrides flag
  };

  // Restores the stored session before returning: the phase is then signed out, authenticated or
  // restoring (an expired session being renewed).
  explicit AppAuthController(Seams seams);
  explicit AppAuthController(std::shared_ptr<AppSessionStoring> sessionStore = nullptr, Clock now = nullptr);
  ~AppAuthController() override;
  AppAuthController(const AppAuthController&) = delete;
  AppAuthController& operator=(const AppAuthController&) = delete;

  const AuthPhase& phase() const { return phase_.get(); }
  bool isRestoring() const { return std::holds_alternative<AuthRestoring>(phase_.get()); }
  bool isAuthenticated() const { return std::holds_alternative<AuthAuthenticated>(phase_.get()); }
  // The session while authenticated.
  const AppSessionSnapshot* session() const;
  // The selected workspace of the session, when it lists it.
  const WorkspaceSummary* selectedWorkspace() const;
  const std::optional<std::string>& lastErrorMessage() const { return lastErrorMessage_.get(); }
  void setLastErrorMessage(std::optional<std::string> message) { lastErrorMessage_.set(std::move(message)); }
  const std::optional<WorkspaceEntitlements>& currentEntitlements() const { return currentEntitlements_.get(); }
  void setCurrentEntitlements(std::optional<WorkspaceEntitlements> value) { currentEntitlements_.set(std::move(value)); }

  Date now() const { return now_(); }

  // Writes the session and signs in with it; a write that fails signs out with "Could not save
  // the local session." and no entitlements.
  void persist(const AppSessionSnapshot& snapshot);
  // Selects one of the session's workspaces, writes the session and refreshes it in the background.
  void selectWorkspace(const std::string& id);
  // Signs in with an identity token; failures go to the caller and change nothing.
  platform::concurrency::Task<AuthResult<void>> completeIdentityExchange(std::string identityToken);
  // Browser sign-in followed by the session exchange; failures go to the caller and change nothing.
  platform::concurrency::Task<AuthResult<void>> completeBrowserSignIn(DesktopAuthRequest request);
  // Revokes the remote session, deletes the stored one and ends signed out. A local session or
  // no session signs out at once (the handle is then empty); otherwise the handle is the running
  // revocation.
  platform::concurrency::TaskHandle<void> signOut();

  // The most recently started background refresh.
  const platform::concurrency::TaskHandle<void>& restoreTask() const { return restoreTask_; }
  AppSessionStoring& sessionStore() const { return *store_; }
  AppAuthAPIClient& apiClient() const { return *api_; }
  DesktopIdentityAuthenticating& browserAuthenticator() const { return *browser_; }
  // Expires when the controller goes away: work that outlives a screen checks it before it
  // touches the controller again.
  std::weak_ptr<const void> lifetime() const { return anchor_; }

  // The HTTP client for the configured control-plane base URL; the offline local preview client
  // (with one log line) when that URL is unusable.
  static std::shared_ptr<AppAuthAPIClient> makeDefaultAPIClient();
  // The PKCE browser sign-in of the configured authorize URL, client id and redirect; the failing
  // authenticator when they are unusable.
  static std::shared_ptr<DesktopIdentityAuthenticating> makeDefaultBrowserAuthenticator();

  struct Anchor;

 private:
  void restore();
  void setPhase(AuthPhase phase);
  void startRefresh(platform::concurrency::Task<void> task);
  void scheduleRenewal();
  void finishSignOut();
  void failRenewal(const AuthFailure& failure);
  bool isRestoringPeek() const;
  const AppSessionSnapshot* sessionPeek() const;

  std::shared_ptr<AppSessionStoring> store_;
  std::shared_ptr<AppAuthAPIClient> api_;
  std::shared_ptr<DesktopIdentityAuthenticating> browser_;
  Clock now_;
  bool allowsDevelopmentTokens_ = false;
  std::shared_ptr<Anchor> anchor_;
  platform::concurrency::TaskHandle<void> restoreTask_;
  platform::concurrency::TaskHandle<void> renewalTask_;
  std::optional<std::pair<std::string, Date>> renewalFor_;  // refresh token and expiry it waits for
  platform::ui::Tracked<AuthPhase> phase_{AuthPhase(AuthRestoring{})};
  platform::ui::Tracked<std::optional<std::string>> lastErrorMessage_;
  platform::ui::Tracked<std::optional<WorkspaceEntitlements>> currentEntitlements_;

  friend struct AuthControllerTasks;
};

}  // namespace skorvel
