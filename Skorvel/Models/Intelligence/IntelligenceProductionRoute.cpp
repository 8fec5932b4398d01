/*
 * Chooses the intelligence client that fits the current session and installs it in the workspace
 * state. configure handles the signed-out and demo-user cases itself and leaves the rest to
 * makeDefaultAPIClient, which weighs demo mode and the configured address. The state receives a
 * client, a workspace id and a token source together.
 */
#include "Skorvel/Models/Intelligence/IntelligenceProductionRoute.h"

#include "Platform/Foundation/Sha256.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Models/Intelligence/FailingIntelligenceAPIClient.h"
#include "Skorvel/Models/Intelligence/HTTPIntelligenceAPIClient.h"
#include "Skorvel/Models/Intelligence/PreviewIntelligenceAPIClient.h"

namespace skorvel::IntelligenceProductionRoute {

namespace pc = platform::concurrency;
using Kind = IntelligenceAPIError::Kind;
using TokenResult = std::expected<std::string, IntelligenceFailure>;

// The identity changes with the workspace or the token, and the token enters it only as a hash.
// Workspace "ws1" gives "ws1|" followed by the hex digest.
std::string routeIdentity(const AuthPhase& phase) {
  const auto* signedIn = std::get_if<AuthAuthenticated>(&phase);
  if (!signedIn) return signedOutIdentity;
  return signedIn->session.selectedWorkspaceID + "|" + platform::foundation::sha256Hex(signedIn->session.accessToken);
}

std::shared_ptr<IntelligenceAPIClient> makeDefaultAPIClient(platform::services::HttpClient* http) {
  // Demo mode is tested first, so the configured address is not consulted while it is on.
  if (AppSettings::isDemoModeEnabled()) return std::make_shared<PreviewIntelligenceAPIClient>();
  auto client = HTTPIntelligenceAPIClient::make(AppSettings::controlPlaneBaseURL(), http);
  // A bad address still yields a usable object, whose fetches report invalidBaseURL.
  if (!client) return std::make_shared<FailingIntelligenceAPIClient>(IntelligenceAPIError::of(Kind::invalidBaseURL));
  return std::make_shared<HTTPIntelligenceAPIClient>(std::move(*client));
}

void configure(IntelligenceWorkspaceState& state, AppAuthController& auth, platform::services::HttpClient* http) {
  const AppSessionSnapshot* session = auth.session();
  if (!session) {
    // Client and token source both answer unauthorized, and the workspace id is empty.
    state.reconfigure(std::make_shared<FailingIntelligenceAPIClient>(IntelligenceAPIError::of(Kind::unauthorized)), "",
                      []() -> pc::Task<TokenResult> {
                        co_return std::unexpected(IntelligenceFailure(IntelligenceAPIError::of(Kind::unauthorized)));
                      });
    return;
  }
  // A local preview session carries placeholder tokens that no network client may receive.
  std::shared_ptr<IntelligenceAPIClient> client = session->userID == demoUserID
                                                      ? std::make_shared<PreviewIntelligenceAPIClient>()
                                                      : makeDefaultAPIClient(http);
  // The token source keeps this raw pointer, so auth must outlive its use by the state.
  AppAuthController* source = &auth;
  state.reconfigure(std::move(client), session->selectedWorkspaceID, [source]() -> pc::Task<TokenResult> {
    // The session is looked up again on each call, so a renewed token is picked up, and signing
    // out later gives unauthorized. The workspace id stays as it was at configure time.
    if (const AppSessionSnapshot* current = source->session()) co_return current->accessToken;
    co_return std::unexpected(IntelligenceFailure(IntelligenceAPIError::of(Kind::unauthorized)));
  });
}

}  // namespace skorvel::IntelligenceProductionRoute
