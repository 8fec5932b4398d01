#pragma once
// The project records as the control plane writes them: snake_case keys, snake_case enumeration
// values, internet date-times with whole seconds. Lists come wrapped ({"projects": [...]}).
// Every operation's method and path is here, in one table.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/ControlPlane/ControlPlaneRequest.h"
#include "Skorvel/ControlPlane/StrictJson.h"
#include "Skorvel/Models/ProjectManagement/ProjectRecords.h"

namespace skorvel::projectwire {

std::string_view rawValue(AppPlatform platform);
std::string_view rawValue(EnvironmentTier tier);
std::string_view rawValue(KeyStatus status);
std::string_view rawValue(ConnectionStatus status);

// Method, path and headers of each operation; ids go in as escaped segments.
controlplane::ControlPlaneCall loadRegistry(const std::string& token, const std::string& workspaceID);
controlplane::ControlPlaneCall createProject(const std::string& token, const std::string& workspaceID,
                                             const std::string& name);
controlplane::ControlPlaneCall createApp(const std::string& token, const std::string& projectID, const std::string& name,
                                         const std::string& bundleIdentifier, AppPlatform platform);
controlplane::ControlPlaneCall createEnvironment(const std::string& token, const std::string& appID,
                                                 const std::string& name, EnvironmentTier tier);
controlplane::ControlPlaneCall listKeys(const std::string& token, const std::string& environmentID);
controlplane::ControlPlaneCall createKey(const std::string& token, const std::string& environmentID,
                                         const std::string& name);
controlplane::ControlPlaneCall revokeKey(const std::string& token, const std::string& keyID);
controlplane::ControlPlaneCall connectionStatus(const std::string& token, const std::string& workspaceID,
                                                const std::string& environmentID);

template <class T>
using Decoded = controlplane::Read<T>;

Decoded<ProjectRegistrySnapshot> decodeRegistry(std::string_view body);
Decoded<Project> decodeProject(std::string_view body);
Decoded<App> decodeApp(std::string_view body);
Decoded<AppEnvironment> decodeEnvironment(std::string_view body);
Decoded<std::vector<IngestKey>> decodeKeys(std::string_view body);
Decoded<IngestKeyCreateResponse> decodeCreatedKey(std::string_view body);
Decoded<IngestKey> decodeKey(std::string_view body);
Decoded<ConnectionStatus> decodeConnectionStatus(std::string_view body);

}  // namespace skorvel::projectwire
