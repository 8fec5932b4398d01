/*
 * Changes the sign-in phase only after consulting the store, so an unsaved session is never shown
 * as signed in.
 */
#include "Skorvel/Dashboard/Shell/StandInAuth.h"

namespace skorvel::shell {

void AppAuthController::persist(const AppSessionSnapshot& session) {
  if (!store(session)) {
    lastErrorMessage = std::string("Could not save the local session.");
    phase = AuthPhase(AuthSignedOut{});
    return;
  }
  phase = AuthPhase(AuthAuthenticated{session});
  lastErrorMessage = std::nullopt;
}

void AppAuthController::selectWorkspace(const std::string& id) {
  const AppSessionSnapshot* s = session();
  if (!s) return;
  for (const auto& w : s->workspaces) {
    if (w.id != id) continue;
    // Works on a copy, so a failed save keeps the old selection; an unknown id changes nothing.
    AppSessionSnapshot next = *s;
    next.selectedWorkspaceID = id;
    if (store(next)) phase = AuthPhase(AuthAuthenticated{next});
    return;
  }
}

}  // namespace skorvel::shell
