#pragma once

// The project client of demo mode: answers every operation at once from fixed sample records,
// dated from the moment of the call, without a network and without state. What it "creates" or
// "revokes" is forgotten at once, and nothing fails.

#include "Skorvel/Models/ProjectManagement/ProjectAPIClient.h"

namespace skorvel {

class DemoProjectAPIClient final : public ProjectAPIClient {
 public:
  static constexpr const char* sampleProjectID = "proj_sample_001";
  // The demo user's address, the same one the demo sign-in carries.
  static constexpr const char* demoUserEmail = "preview@skorvel.invalid";
  // Demo keys in masked form start with this 14-character prefix.
  static constexpr const char* demoKeyPrefix = "skv_demo_test_";
  // The plaintext every demo key creation answers with. It opens nothing.
  static constexpr const char* demoRawKeyValue = "qxvb_fake_sample_placeholderzz";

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

  // The answers themselves, for a given `now`.
  static ProjectRegistrySnapshot sampleRegistry(ProjectDate now);
  static IngestKeyCreateResponse createdKey(std::string environmentID, std::string name, ProjectDate now);
  static IngestKey revokedKey(std::string keyID, ProjectDate now);
};

}  // namespace skorvel
