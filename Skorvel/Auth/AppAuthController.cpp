#include "Skorvel/Auth/AppAuthController.h"

#include "Platform/Concurrency/Executor.h"

namespace skorvel {

namespace pc = platform::concurrency;

AppAuthController::AppAuthController(std::shared_ptr<AppSessionStoring> sessionStore, Clock now)
    : store_(sessionStore ? std::move(sessionStore) : std::make_shared<MemoryAppSessionStore>()),
      now_(now ? std::move(now) : Clock([] { return platform::foundation::currentDate(); })) {
  if (!pc::hasMainExecutor()) {
    restore();
    return;
  }
  std::weak_ptr<int> alive = lifetime_;
  pc::mainExecutor().post([this, alive] {
    if (!alive.expired()) restore();
  });
}

AppAuthController::~AppAuthController() { lifetime_.reset(); }

const AppSessionSnapshot* AppAuthController::session() const {
  const auto* authenticated = std::get_if<AuthAuthenticated>(&phase_.get());
  return authenticated ? &authenticated->session : nullptr;
}

void AppAuthController::restore() {
  // A sign-in that came first wins over what was stored.
  if (!isRestoring()) return;
  auto loaded = store_->load();
  if (loaded.snapshot && loaded.snapshot->expiresAt > now_()) {
    phase_.set(AuthPhase(AuthAuthenticated{std::move(*loaded.snapshot)}));
    return;
  }
  phase_.set(AuthPhase(AuthSignedOut{}));
}

void AppAuthController::persist(const AppSessionSnapshot& snapshot) {
  if (!store_->save(snapshot)) {
    lastErrorMessage_.set(std::string(saveFailedMessage));
    currentEntitlements_.set(std::nullopt);
    phase_.set(AuthPhase(AuthSignedOut{}));
    return;
  }
  phase_.set(AuthPhase(AuthAuthenticated{snapshot}));
  lastErrorMessage_.set(std::nullopt);
}

void AppAuthController::signOut() {
  store_->clear();
  currentEntitlements_.set(std::nullopt);
  lastErrorMessage_.set(std::nullopt);
  phase_.set(AuthPhase(AuthSignedOut{}));
}

void AppAuthController::selectWorkspace(const std::string& id) {
  const AppSessionSnapshot* current = session();
  if (!current) return;
  for (const auto& workspace : current->workspaces) {
    if (workspace.id != id) continue;
    AppSessionSnapshot next = *current;
    next.selectedWorkspaceID = id;
    if (store_->save(next)) {
      phase_.set(AuthPhase(AuthAuthenticated{std::move(next)}));
    } else {
      lastErrorMessage_.set(std::string(saveFailedMessage));
    }
    return;
  }
}

}  // namespace skorvel
