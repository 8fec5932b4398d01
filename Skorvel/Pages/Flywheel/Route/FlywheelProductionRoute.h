#pragma once
// Ties the Flywheel page to the sign-in and the settings: signed in, the page state gets the
// preview client (demo mode, or a local session whose placeholder token must never reach a
// network), the HTTP client on the configured control plane, or a failing client when that
// address is unusable; and it is loaded. Signed out or restoring, it gets a failing client and
// the empty workspace, and nothing is loaded.
#include <functional>
#include <memory>
#include <string>

#include "Platform/Concurrency/Task.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"

namespace skorvel {

struct FlywheelProductionRoute {
  using ClientFactory = std::function<std::shared_ptr<FlywheelAPIClient>(const AppSessionSnapshot&)>;

  // The client for a signed-in session, built afresh on each call (a new sample store each time).
  static std::shared_ptr<FlywheelAPIClient> makeDefaultAPIClient(const AppSessionSnapshot& session);

  // "signed-out", or the workspace id, "|" and the SHA-256 of the access token (never the token).
  static std::string routeIdentity(const AuthPhase& phase);

  // Reads the phase anew at every request: the current session's token, or unauthorized.
  static FlywheelAccessTokenProvider sessionTokenProvider(AppAuthController& auth);

  // Reconfigures the state for the current phase and, signed in, loads it.
  static platform::concurrency::Task<void> configureAndLoad(FlywheelWorkspaceState& state, AppAuthController& auth,
                                                            ClientFactory makeClient = makeDefaultAPIClient);
};

}  // namespace skorvel
