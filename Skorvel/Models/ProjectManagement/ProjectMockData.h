#pragma once

// Sample records for previews and the demo client: two apps of a project, three environments of
// an app and two keys of an environment, dated relative to `now`.

#include <string>
#include <vector>

#include "Skorvel/Models/ProjectManagement/ProjectRecords.h"

namespace skorvel {

struct ProjectMockData {
  // The masked form of the sample keys starts with this live-key prefix.
  static constexpr const char* liveKeyPrefix = "skv_ingest_";
  // Who created the sample keys.
  static constexpr const char* sampleKeyCreator = "owner@example.com";
  static constexpr const char* sampleBundleIdentifier = "com.example.dava-assistant";

  static std::vector<App> sampleApps(const std::string& projectID,
                                     ProjectDate now = platform::foundation::currentDate());
  static std::vector<AppEnvironment> sampleEnvironments(const std::string& appID,
                                                        ProjectDate now = platform::foundation::currentDate());
  static std::vector<IngestKey> sampleKeys(const std::string& environmentID,
                                           ProjectDate now = platform::foundation::currentDate());
};

}  // namespace skorvel
