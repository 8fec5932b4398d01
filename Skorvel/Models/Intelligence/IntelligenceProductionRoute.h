#pragma once
// How the Intelligence page follows the sign-in: the identity that reruns the page load when it
// changes, the client of this run, and the configuration of the page state for a sign-in phase.
#include <memory>
#include <string>

#include "Platform/Services/HttpClient.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"

namespace skorvel::IntelligenceProductionRoute {

inline constexpr const char* signedOutIdentity = "signed-out";

// "signed-out" while restoring or signed out; else the selected workspace, "|" and the SHA-256 of
// the access token in hex (the identity is compared and kept, so it never holds the token).
std::string routeIdentity(const AuthPhase& phase);

// Demo mode: the preview client over a fresh sample. Otherwise the HTTP client on the configured
// control plane, or a client failing with invalidBaseURL when that address is not a URL.
std::shared_ptr<IntelligenceAPIClient> makeDefaultAPIClient(platform::services::HttpClient* http = nullptr);

// Reconfigures `state` for the phase `auth` is in now. Signed out (or restoring): a client failing
// with unauthorized, no workspace and a token source that fails the same way. Signed in: the
// default client (the preview client for a local preview session), the selected workspace, and a
// token source that reads the session anew on every call.
void configure(IntelligenceWorkspaceState& state, AppAuthController& auth,
               platform::services::HttpClient* http = nullptr);

}  // namespace skorvel::IntelligenceProductionRoute
