/*
 * Models sign-in as a phase that is exactly one of restoring, signed out or authenticated, with
 * the session stored inside the authenticated case. Session data therefore cannot exist in the
 * other two phases. The clock and the store are replaceable functions, and the observable fields
 * carry the results.
 */
#pragma once
// Stand-in for the sign-in controller until its module lands: the phase, the clock, persisting a
// session and choosing a workspace. Replace with the real AppAuthController.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/UI/Observable.h"

namespace skorvel::shell {

enum class WorkspaceEntitlementTier { free, pro, enterprise };

struct WorkspaceSummary {
  std::string id, name, slug;
  WorkspaceEntitlementTier tier = WorkspaceEntitlementTier::free;
  friend bool operator==(const WorkspaceSummary&, const WorkspaceSummary&) = default;
};

using Date = std::chrono::system_clock::time_point;

// selectedWorkspaceID refers to an entry of workspaces by its id, not by position, and starts out
// empty.
struct AppSessionSnapshot {
  std::string userID, email, accessToken, refreshToken;
  Date expiresAt;
  std::vector<WorkspaceSummary> workspaces;
  std::string selectedWorkspaceID;
  friend bool operator==(const AppSessionSnapshot&, const AppSessionSnapshot&) = default;
};

// The empty phases define equality too, because a variant can be compared only if every
// alternative can.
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

class AppAuthController : public platform::ui::Observable {
 public:
  platform::ui::Tracked<AuthPhase> phase{AuthPhase(AuthRestoring{})};
  platform::ui::Tracked<std::optional<std::string>> lastErrorMessage;
  // Callers can replace this to control the current time.
  std::function<Date()> now = [] { return std::chrono::system_clock::now(); };
  // The session store; false means it could not save.
  std::function<bool(const AppSessionSnapshot&)> store = [](const AppSessionSnapshot&) { return true; };

  bool isAuthenticated() const { return std::holds_alternative<AuthAuthenticated>(phase.get()); }
  // Returns null unless authenticated. The pointer leads into phase, so do not hold it across an
  // assignment to phase; copy the session first, as selectWorkspace does.
  const AppSessionSnapshot* session() const {
    auto* a = std::get_if<AuthAuthenticated>(&phase.get());
    return a ? &a->session : nullptr;
  }
  void persist(const AppSessionSnapshot& session);
  void selectWorkspace(const std::string& id);
};

}  // namespace skorvel::shell
