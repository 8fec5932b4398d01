#pragma once
// The sign-in controller: restores the stored session at start-up, then is signed out or
// authenticated with a session. This build has no hosted sign-in: a session comes from the demo
// access sign-in or from the coordinator's demo mode, and the default store keeps it in memory.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "Platform/UI/Observable.h"
#include "Skorvel/Auth/AppSession.h"
#include "Skorvel/Auth/AppSessionStore.h"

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

  // Unset arguments: an in-memory session store and the system clock. Starts restoring; the
  // stored session is read in a main-thread job (at once when there is no main executor).
  explicit AppAuthController(std::shared_ptr<AppSessionStoring> sessionStore = nullptr, Clock now = nullptr);
  ~AppAuthController() override;
  AppAuthController(const AppAuthController&) = delete;
  AppAuthController& operator=(const AppAuthController&) = delete;

  const AuthPhase& phase() const { return phase_.get(); }
  bool isRestoring() const { return std::holds_alternative<AuthRestoring>(phase_.get()); }
  bool isAuthenticated() const { return std::holds_alternative<AuthAuthenticated>(phase_.get()); }
  // The session while authenticated.
  const AppSessionSnapshot* session() const;
  const std::optional<std::string>& lastErrorMessage() const { return lastErrorMessage_.get(); }
  const std::optional<WorkspaceEntitlements>& currentEntitlements() const { return currentEntitlements_.get(); }
  void setCurrentEntitlements(std::optional<WorkspaceEntitlements> value) { currentEntitlements_.set(std::move(value)); }

  Date now() const { return now_(); }

  // Stores the session and signs in with it; a store that fails signs out with the message
  // "Could not save the local session." and no entitlements.
  void persist(const AppSessionSnapshot& snapshot);
  // Selects one of the session's workspaces and stores the session again; anything else is ignored.
  void selectWorkspace(const std::string& id);
  // Reads the stored session while still restoring: a session that has not expired signs in,
  // anything else signs out.
  void restore();
  // Signs out on this computer: the stored session is deleted and the entitlements forgotten.
  void signOut();

  AppSessionStoring& sessionStore() const { return *store_; }

 private:
  std::shared_ptr<AppSessionStoring> store_;
  Clock now_;
  platform::ui::Tracked<AuthPhase> phase_{AuthPhase(AuthRestoring{})};
  platform::ui::Tracked<std::optional<std::string>> lastErrorMessage_;
  platform::ui::Tracked<std::optional<WorkspaceEntitlements>> currentEntitlements_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace skorvel
