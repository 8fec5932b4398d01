#pragma once
// The sign-in client when no usable control plane is configured: it never touches the network.
// Its sessions hydrate to themselves and cannot be renewed, so one lasts at most 8 hours.
#include "Skorvel/Auth/AppAuthAPIClient.h"

namespace skorvel {

class LocalPreviewAPIClient final : public AppAuthAPIClient {
 public:
  // The entitlements of the local workspace: local trace viewing only, the Free plan.
  static WorkspaceEntitlements localEntitlements();

  Call<AppSessionSnapshot> exchange(AppIdentityExchangeRequest request) override;
  Call<AppSessionSnapshot> refresh(std::string refreshToken) override;
  Call<std::monostate> logout(std::string refreshToken) override;
  Call<AppAuthRemoteUser> me(std::string accessToken) override;
  Call<AppAuthWorkspaceState> workspaces(std::string accessToken) override;
  Call<WorkspaceEntitlements> entitlements(std::string accessToken, std::string workspaceID) override;
};

// The e-mail of a development identity token: every "dev:" removed, the placeholder when nothing is left.
std::string developmentTokenEmail(std::string_view token);

}  // namespace skorvel
