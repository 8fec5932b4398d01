#pragma once
// The sign-in controller's road to the control plane's account endpoints. Tokens and the
// workspace id come in with every call; a client keeps no session of its own.
#include <optional>
#include <string>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Skorvel/Auth/AppSession.h"
#include "Skorvel/Auth/AuthErrors.h"

namespace skorvel {

// What a browser sign-in or an identity token hands to the session exchange.
struct AppIdentityExchangeRequest {
  std::optional<std::string> identityToken, authorizationCode, codeVerifier, redirectURI;
  friend bool operator==(const AppIdentityExchangeRequest&, const AppIdentityExchangeRequest&) = default;
};

struct AppAuthRemoteUser {
  std::string id, email;
  friend bool operator==(const AppAuthRemoteUser&, const AppAuthRemoteUser&) = default;
};

struct AppAuthWorkspaceState {
  std::vector<WorkspaceSummary> workspaces;
  friend bool operator==(const AppAuthWorkspaceState&, const AppAuthWorkspaceState&) = default;
};

class AppAuthAPIClient {
 public:
  template <class T>
  using Call = platform::concurrency::Task<AuthResult<T>>;

  virtual ~AppAuthAPIClient() = default;
  virtual Call<AppSessionSnapshot> exchange(AppIdentityExchangeRequest request) = 0;
  virtual Call<AppSessionSnapshot> refresh(std::string refreshToken) = 0;
  virtual Call<std::monostate> logout(std::string refreshToken) = 0;
  virtual Call<AppAuthRemoteUser> me(std::string accessToken) = 0;
  virtual Call<AppAuthWorkspaceState> workspaces(std::string accessToken) = 0;
  virtual Call<WorkspaceEntitlements> entitlements(std::string accessToken, std::string workspaceID) = 0;
};

}  // namespace skorvel
