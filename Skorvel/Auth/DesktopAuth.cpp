/*
 * Translates sign-in providers to and from their parameter values, and supplies two plain
 * implementations of the sign-in seams: one that refuses each request and one that hands the URL
 * to the host.
 */
#include "Skorvel/Auth/DesktopAuth.h"

#include "Platform/Host/Workspace.h"

namespace skorvel {

namespace pc = platform::concurrency;

std::string_view rawValue(DesktopAuthProviderStrategy strategy) {
  switch (strategy) {
    case DesktopAuthProviderStrategy::google: return "oauth_google";
    case DesktopAuthProviderStrategy::github: return "oauth_github";
    case DesktopAuthProviderStrategy::enterpriseSSO: return "enterprise_sso";
  }
  return "";
}

// Searches through rawValue, so both directions share one set of names. The match is exact, case
// included; a new provider must be added to this list as well as to the switch.
std::optional<DesktopAuthProviderStrategy> desktopAuthProviderStrategy(std::string_view raw) {
  for (auto s : {DesktopAuthProviderStrategy::google, DesktopAuthProviderStrategy::github,
                 DesktopAuthProviderStrategy::enterpriseSSO})
    if (rawValue(s) == raw) return s;
  return std::nullopt;
}

pc::Task<AuthResult<AppIdentityExchangeRequest>> FailingDesktopIdentityAuthenticator::authenticate(DesktopAuthRequest) {
  co_return std::unexpected(AuthFailure(DesktopIdentityAuthError::notConfigured));
}

bool SystemBrowserOpener::open(const std::string& url) { return platform::host::Workspace::openURL(url); }

}  // namespace skorvel
