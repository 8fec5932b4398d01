#pragma once

// The records of the project control plane: projects, their apps, each app's environments and the
// ingest keys an environment's traces are sent with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"

namespace skorvel {

using ProjectDate = platform::foundation::Date;

enum class AppPlatform { ios, android, macos, web };
enum class EnvironmentTier { development, staging, production };
enum class KeyStatus { active, revoked, expired };
enum class ConnectionStatus { neverConnected, waitingForFirstTrace, healthy, recentlyActive, inactive };

struct Project {
  std::string id;
  std::string name;
  std::string slug;
  ProjectDate createdAt = 0;
  int appCount = 0;
  int environmentCount = 0;
  friend bool operator==(const Project&, const Project&) = default;
};

struct App {
  std::string id;
  std::string name;
  std::string bundleIdentifier;
  AppPlatform platform = AppPlatform::ios;
  std::string projectID;
  ProjectDate createdAt = 0;
  int environmentCount = 0;
  friend bool operator==(const App&, const App&) = default;
};

struct AppEnvironment {
  std::string id;
  std::string name;
  EnvironmentTier tier = EnvironmentTier::development;
  std::string appID;
  ProjectDate createdAt = 0;
  int keyCount = 0;
  ConnectionStatus connectionStatus = ConnectionStatus::neverConnected;
  friend bool operator==(const AppEnvironment&, const AppEnvironment&) = default;
};

struct IngestKey {
  std::string id;
  std::string name;
  std::string maskedKey;  // never the key itself
  KeyStatus status = KeyStatus::active;
  std::string environmentID;
  ProjectDate createdAt = 0;
  std::optional<ProjectDate> lastUsedAt;
  std::string createdBy;
  friend bool operator==(const IngestKey&, const IngestKey&) = default;
};

// A newly created key: the plaintext is in the answer once and is shown once; nothing keeps it.
struct IngestKeyCreateResponse {
  IngestKey key;
  std::string rawKeyValue;
  friend bool operator==(const IngestKeyCreateResponse&, const IngestKeyCreateResponse&) = default;
};

// The projects, apps and environments of one load.
struct ProjectRegistrySnapshot {
  std::vector<Project> projects;
  std::vector<App> apps;
  std::vector<AppEnvironment> environments;
  friend bool operator==(const ProjectRegistrySnapshot&, const ProjectRegistrySnapshot&) = default;
};

}  // namespace skorvel
