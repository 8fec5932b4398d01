#include "Skorvel/Pages/ProjectManagement/APIKeysTexts.h"

#include "Platform/Foundation/LocaleText.h"

namespace skorvel {

std::string_view displayName(KeyStatus status) {
  switch (status) {
    case KeyStatus::active: return "Active";
    case KeyStatus::revoked: return "Revoked";
    case KeyStatus::expired: return "Expired";
  }
  return "Active";
}

std::string_view displayName(ConnectionStatus status) {
  switch (status) {
    case ConnectionStatus::neverConnected: return "Never connected";
    case ConnectionStatus::waitingForFirstTrace: return "Waiting for first trace";
    case ConnectionStatus::healthy: return "Healthy";
    case ConnectionStatus::recentlyActive: return "Recently active";
    case ConnectionStatus::inactive: return "Inactive";
  }
  return "Never connected";
}

std::string_view displayName(EnvironmentTier tier) {
  switch (tier) {
    case EnvironmentTier::development: return "Development";
    case EnvironmentTier::staging: return "Staging";
    case EnvironmentTier::production: return "Production";
  }
  return "Development";
}

std::string_view displayName(AppPlatform platform) {
  switch (platform) {
    case AppPlatform::ios: return "iOS";
    case AppPlatform::android: return "Android";
    case AppPlatform::macos: return "macOS";
    case AppPlatform::web: return "Web";
  }
  return "iOS";
}

std::string apiKeyDateText(ProjectDate date) {
  namespace pf = platform::foundation;
  return pf::formatDate(date, "MMM d, yyyy", pf::hostTimeZoneID(), "en_US");
}

std::string apiKeyLastUsedText(const IngestKey& key) { return key.lastUsedAt ? apiKeyDateText(*key.lastUsedAt) : std::string("Never"); }

}  // namespace skorvel
