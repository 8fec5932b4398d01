#pragma once
// The words of the API Keys page for the project records' states.
#include <string>
#include <string_view>

#include "Skorvel/Models/ProjectManagement/ProjectRecords.h"

namespace skorvel {

inline constexpr const char* apiKeysSignInText = "Sign in to manage projects and API keys.";
inline constexpr const char* apiKeysShownOnceText = "Copy this key now. It will not be shown again.";

std::string_view displayName(KeyStatus status);         // "Active", "Revoked", "Expired"
std::string_view displayName(ConnectionStatus status);  // "Never connected", ... "Inactive"
std::string_view displayName(EnvironmentTier tier);     // "Development", "Staging", "Production"
std::string_view displayName(AppPlatform platform);     // "iOS", "Android", "macOS", "Web"

std::string apiKeyDateText(ProjectDate date);         // "Dec 20, 2026", in this computer's time zone
std::string apiKeyLastUsedText(const IngestKey& key);  // its date, or "Never"

}  // namespace skorvel
