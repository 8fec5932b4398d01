#pragma once

// The interface of the project control plane as the API keys page uses it. Every operation is
// asynchronous and may fail with an error whose fixed text the page shows.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/Services/HttpClient.h"
#include "Skorvel/Models/ProjectManagement/ProjectRecords.h"

namespace skorvel {

// Why a project operation failed: the control plane's answer mapped to a case, or the transport
// failure as it came.
struct ProjectAPIError {
  enum class Kind { invalidBaseURL, invalidResponse, unauthorized, notFound, serverError, transport };
  Kind kind = Kind::invalidResponse;
  std::optional<platform::services::HttpError> transport;  // set for Kind::transport only

  static ProjectAPIError of(Kind kind) { return {kind, std::nullopt}; }
  static ProjectAPIError transportFailure(platform::services::HttpError error) { return {Kind::transport, error}; }
  std::string description() const;
  friend bool operator==(const ProjectAPIError&, const ProjectAPIError&) = default;
};

template <class T>
using ProjectAPIResult = std::expected<T, ProjectAPIError>;

// Arguments are taken by value: the operations are coroutines and may outlive the caller's
// strings.
class ProjectAPIClient {
 public:
  template <class T>
  using Operation = platform::concurrency::Task<ProjectAPIResult<T>>;

  virtual ~ProjectAPIClient() = default;

  virtual Operation<ProjectRegistrySnapshot> loadProjectRegistry(std::string accessToken, std::string workspaceID) = 0;
  virtual Operation<Project> createProject(std::string accessToken, std::string workspaceID, std::string name) = 0;
  virtual Operation<App> createApp(std::string accessToken, std::string projectID, std::string name,
                                   std::string bundleIdentifier, AppPlatform platform) = 0;
  virtual Operation<AppEnvironment> createEnvironment(std::string accessToken, std::string appID, std::string name,
                                                      EnvironmentTier tier) = 0;
  virtual Operation<std::vector<IngestKey>> listIngestKeys(std::string accessToken, std::string environmentID) = 0;
  virtual Operation<IngestKeyCreateResponse> createIngestKey(std::string accessToken, std::string environmentID,
                                                             std::string name) = 0;
  virtual Operation<IngestKey> revokeIngestKey(std::string accessToken, std::string keyID) = 0;
  virtual Operation<ConnectionStatus> checkConnectionStatus(std::string accessToken, std::string workspaceID,
                                                            std::string environmentID) = 0;
};

}  // namespace skorvel
