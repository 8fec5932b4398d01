#include "Skorvel/Pages/Flywheel/Route/FlywheelProductionRoute.h"

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Sha256.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Models/Flywheel/HTTPFlywheelAPIClient.h"
#include "Skorvel/Models/Flywheel/PreviewFlywheelAPIClient.h"

namespace skorvel {

namespace pc = platform::concurrency;
using Kind = FlywheelAPIError::Kind;

namespace {

const AppSessionSnapshot* signedInSession(const AuthPhase& phase) {
  const auto* signedIn = std::get_if<AuthAuthenticated>(&phase);
  return signedIn ? &signedIn->session : nullptr;
}

}  // namespace

std::shared_ptr<FlywheelAPIClient> FlywheelProductionRoute::makeDefaultAPIClient(const AppSessionSnapshot& session) {
  const bool demoMode = AppSettings::isDemoModeEnabled();
  if (demoMode || session.userID == demoUserID)
    return std::make_shared<PreviewFlywheelAPIClient>(std::make_shared<PreviewFlywheelStore>(demoMode));
  auto client = HTTPFlywheelAPIClient::make(AppSettings::controlPlaneBaseURL());
  if (!client) return std::make_shared<FailingFlywheelAPIClient>(FlywheelAPIError::of(Kind::invalidBaseURL));
  return std::make_shared<HTTPFlywheelAPIClient>(std::move(*client));
}

std::string FlywheelProductionRoute::routeIdentity(const AuthPhase& phase) {
  const AppSessionSnapshot* session = signedInSession(phase);
  if (!session) return "signed-out";
  return session->selectedWorkspaceID + "|" + platform::foundation::sha256Hex(session->accessToken);
}

namespace {

// Coroutines of their own rather than lambdas': a lambda's captures die with the function object.
pc::Task<FlywheelResult<std::string>> currentToken(AppAuthController* auth) {
  if (const AppSessionSnapshot* session = signedInSession(auth->phase())) co_return session->accessToken;
  co_return std::unexpected(FlywheelFailure(FlywheelAPIError::of(Kind::unauthorized)));
}

pc::Task<FlywheelResult<std::string>> noToken() {
  co_return std::unexpected(FlywheelFailure(FlywheelAPIError::of(Kind::unauthorized)));
}

}  // namespace

FlywheelAccessTokenProvider FlywheelProductionRoute::sessionTokenProvider(AppAuthController& auth) {
  return [auth = &auth] { return currentToken(auth); };
}

pc::Task<void> FlywheelProductionRoute::configureAndLoad(FlywheelWorkspaceState& state, AppAuthController& auth,
                                                         ClientFactory makeClient) {
  const AppSessionSnapshot* session = signedInSession(auth.phase());
  if (!session) {
    state.reconfigure(std::make_shared<FailingFlywheelAPIClient>(FlywheelAPIError::of(Kind::unauthorized)), "", noToken);
    co_return;
  }
  state.reconfigure(makeClient(*session), session->selectedWorkspaceID, sessionTokenProvider(auth));
  co_await state.load();
}

}  // namespace skorvel
