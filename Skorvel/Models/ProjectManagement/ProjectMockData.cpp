/*
 * Builds fixed sample apps, environments and keys, with times set back from the `now` passed in.
 * The parent id is copied into the records and never looked up, so any id gives the same set. The
 * record ids are constants: calls for two different parents return records that share their ids
 * and differ in the parent field.
 */
#include "Skorvel/Models/ProjectManagement/ProjectMockData.h"

namespace skorvel {

namespace {

// Seconds in a day: 12 * kDay is 1,036,800 seconds before `now`.
constexpr double kDay = 86'400;
constexpr const char* kEightBullets = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

}  // namespace

std::vector<App> ProjectMockData::sampleApps(const std::string& projectID, ProjectDate now) {
  const std::string bundle = sampleBundleIdentifier;
  return {
      App{"app_sample_001", "iOS App", bundle, AppPlatform::ios, projectID, now - 12 * kDay, 3},
      App{"app_sample_002", "Android App", bundle + ".android", AppPlatform::android, projectID, now - 10 * kDay, 2},
  };
}

std::vector<AppEnvironment> ProjectMockData::sampleEnvironments(const std::string& appID, ProjectDate now) {
  return {
      AppEnvironment{"env_dev_001", "Development", EnvironmentTier::development, appID, now - 12 * kDay, 1,
                     ConnectionStatus::recentlyActive},
      AppEnvironment{"env_staging_001", "Staging", EnvironmentTier::staging, appID, now - 11 * kDay, 0,
                     ConnectionStatus::neverConnected},
      AppEnvironment{"env_sample_001", "Production", EnvironmentTier::production, appID, now - 10 * kDay, 1,
                     ConnectionStatus::healthy},
  };
}

std::vector<IngestKey> ProjectMockData::sampleKeys(const std::string& environmentID, ProjectDate now) {
  // The shared start of both masked forms; with its four-character tail the first key reads
  // "skv_ingest_••••••••a7f3".
  const std::string masked = std::string(liveKeyPrefix) + kEightBullets;
  return {
      IngestKey{"key_sample_001", "Production Key", masked + "a7f3", KeyStatus::active, environmentID, now - 9 * kDay,
                now - 300, sampleKeyCreator},
      IngestKey{"key_sample_002", "Old Key (Revoked)", masked + "b2e1", KeyStatus::revoked, environmentID,
                now - 30 * kDay, now - 10 * kDay, sampleKeyCreator},
  };
}

}  // namespace skorvel
