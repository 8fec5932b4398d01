#pragma once

// The interface of the project control plane as the API keys page uses it. Every operation is
// asynchronous and may fail with an error whose text the page shows.

#include <expected>
#include <string>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Skorvel/ProjectManagement/ProjectRecords.h"

namespace skorvel {

struct ProjectAPIError {
  std::string message;
  std::string description() const { return message; }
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
