#pragma once
// The project client over the control plane's HTTP API. Every request carries the bearer token;
// statuses map to ProjectAPIError (401 unauthorized, 404 not found, any other failure a server
// error), an answer that does not read as its record is an invalid response, and transport
// failures come back as they are.
#include <optional>
#include <string_view>

#include "Platform/Services/HttpClient.h"
#include "Skorvel/ControlPlane/ControlPlaneURL.h"
#include "Skorvel/Models/ProjectManagement/ProjectAPIClient.h"

namespace skorvel {

class HTTPProjectAPIClient final : public ProjectAPIClient {
 public:
  // Fails with invalidBaseURL when the text is not an absolute http(s) URL. `http` is the shared
  // client when none is given.
  static std::expected<HTTPProjectAPIClient, ProjectAPIError> make(std::string_view baseURL,
                                                                   platform::services::HttpClient* http = nullptr);

  Operation<ProjectRegistrySnapshot> loadProjectRegistry(std::string accessToken, std::string workspaceID) override;
  Operation<Project> createProject(std::string accessToken, std::string workspaceID, std::string name) override;
  Operation<App> createApp(std::string accessToken, std::string projectID, std::string name,
                           std::string bundleIdentifier, AppPlatform platform) override;
  Operation<AppEnvironment> createEnvironment(std::string accessToken, std::string appID, std::string name,
                                              EnvironmentTier tier) override;
  Operation<std::vector<IngestKey>> listIngestKeys(std::string accessToken, std::string environmentID) override;
  Operation<IngestKeyCreateResponse> createIngestKey(std::string accessToken, std::string environmentID,
                                                     std::string name) override;
  Operation<IngestKey> revokeIngestKey(std::string accessToken, std::string keyID) override;
  Operation<ConnectionStatus> checkConnectionStatus(std::string accessToken, std::string workspaceID,
                                                    std::string environmentID) override;

  // The error a status gives (none for 2xx).
  static std::optional<ProjectAPIError> errorForStatus(int status);

 private:
  HTTPProjectAPIClient(controlplane::ControlPlaneBaseURL base, platform::services::HttpClient* http)
      : base_(std::move(base)), http_(http) {}

  controlplane::ControlPlaneBaseURL base_;
  platform::services::HttpClient* http_;
};

}  // namespace skorvel
