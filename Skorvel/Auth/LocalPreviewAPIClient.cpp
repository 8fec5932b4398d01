#include "Skorvel/Auth/LocalPreviewAPIClient.h"

#include "Skorvel/Auth/DemoSessions.h"

namespace skorvel {

namespace pc = platform::concurrency;

namespace {

template <class T>
pc::Task<AuthResult<T>> ready(AuthResult<T> result) {
  co_return result;
}

}  // namespace

std::string developmentTokenEmail(std::string_view token) {
  std::string email(token);
  for (auto at = email.find("dev:"); at != std::string::npos; at = email.find("dev:", at)) email.erase(at, 4);
  return email.empty() ? std::string(localPreviewEmail) : email;
}

WorkspaceEntitlements LocalPreviewAPIClient::localEntitlements() { return WorkspaceEntitlements{}; }

AppAuthAPIClient::Call<AppSessionSnapshot> LocalPreviewAPIClient::exchange(AppIdentityExchangeRequest request) {
  const std::string email = developmentTokenEmail(request.identityToken.value_or(localPreviewEmail));
  return ready<AppSessionSnapshot>(localPreviewSession(email, platform::foundation::currentDate()));
}

AppAuthAPIClient::Call<AppSessionSnapshot> LocalPreviewAPIClient::refresh(std::string) {
  return ready<AppSessionSnapshot>(std::unexpected(AuthFailure(AppAuthAPIError::unauthorized)));
}

AppAuthAPIClient::Call<std::monostate> LocalPreviewAPIClient::logout(std::string) {
  return ready<std::monostate>(std::monostate{});
}

AppAuthAPIClient::Call<AppAuthRemoteUser> LocalPreviewAPIClient::me(std::string) {
  return ready<AppAuthRemoteUser>(AppAuthRemoteUser{demoUserID, localPreviewEmail});
}

AppAuthAPIClient::Call<AppAuthWorkspaceState> LocalPreviewAPIClient::workspaces(std::string) {
  return ready<AppAuthWorkspaceState>(AppAuthWorkspaceState{{localPreviewWorkspace()}});
}

AppAuthAPIClient::Call<WorkspaceEntitlements> LocalPreviewAPIClient::entitlements(std::string, std::string) {
  return ready<WorkspaceEntitlements>(localEntitlements());
}

}  // namespace skorvel
