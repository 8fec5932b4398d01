#pragma once
// The sign-in client over HTTP: POST for the three session calls (tokens in the body), GET with a
// bearer token for the reads. 401 is `unauthorized`, any other non-2xx (a redirect included: none
// is followed) `invalidResponse`; transport and decoding errors pass through unchanged.
#include <expected>
#include <memory>
#include <optional>
#include <string_view>

#include "Platform/Services/HttpClient.h"
#include "Skorvel/Auth/AppAuthAPIClient.h"
#include "Skorvel/ControlPlane/ControlPlaneURL.h"

namespace skorvel {

class HTTPAppAuthAPIClient final : public AppAuthAPIClient {
 public:
  // Fails with `invalidBaseURL` when the text is no http(s) URL, or when it is plain http to
  // another computer: session tokens would cross the network in the clear.
  static std::expected<std::shared_ptr<HTTPAppAuthAPIClient>, AppAuthAPIError> make(
      std::string_view baseURL, platform::services::HttpClient* http = nullptr);

  HTTPAppAuthAPIClient(controlplane::ControlPlaneBaseURL baseURL, platform::services::HttpClient* http)
      : baseURL_(std::move(baseURL)), http_(http) {}

  const controlplane::ControlPlaneBaseURL& baseURL() const { return baseURL_; }

  Call<AppSessionSnapshot> exchange(AppIdentityExchangeRequest request) override;
  Call<AppSessionSnapshot> refresh(std::string refreshToken) override;
  Call<std::monostate> logout(std::string refreshToken) override;
  Call<AppAuthRemoteUser> me(std::string accessToken) override;
  Call<AppAuthWorkspaceState> workspaces(std::string accessToken) override;
  Call<WorkspaceEntitlements> entitlements(std::string accessToken, std::string workspaceID) override;

 private:
  controlplane::ControlPlaneBaseURL baseURL_;
  platform::services::HttpClient* http_;  // null: the shared client
};

}  // namespace skorvel
