#pragma once
// What the Settings page shows: the signed-in account, the update status, the read-only
// preferences and whether its actions may run. Plain values; the production page builds one
// from the sign-in, the update check and the settings at each render, a preview is given one.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/App/UpdateCheckModel.h"

namespace skorvel {

class AppAuthController;

struct SettingsAccountDisplayState {
  std::string email;
  std::optional<std::string> userID;
  std::string workspaceName;
  std::optional<std::string> workspaceSlug;
  bool isSignedIn = false;
  // The selected workspace's plan ("Growth"), once entitlements are known.
  std::optional<std::string> planName;
  friend bool operator==(const SettingsAccountDisplayState&, const SettingsAccountDisplayState&) = default;
};

struct SettingsLinearKeyValue {
  std::string label;
  std::string value;
  friend bool operator==(const SettingsLinearKeyValue&, const SettingsLinearKeyValue&) = default;
};

struct SettingsLegalLink {
  std::string title;
  std::optional<std::string> url;  // none: the link is shown disabled
  friend bool operator==(const SettingsLegalLink&, const SettingsLegalLink&) = default;
};

struct SettingsLinearState {
  SettingsAccountDisplayState account;
  std::string workspaceInitial;
  std::string updateStatus;
  std::optional<std::string> lastChecked;
  std::vector<SettingsLinearKeyValue> preferences;
  bool allowActions = false;
  // Whether this build can sign in at all; without it a signed-out profile says so.
  bool isSignInConfigured = true;
  std::vector<SettingsLegalLink> legalLinks;
  // Where "Manage account" leads.
  std::string manageAccountURL;
  friend bool operator==(const SettingsLinearState&, const SettingsLinearState&) = default;
};

enum class SettingsCategory { profile, preferences, privacy };
inline constexpr std::array<SettingsCategory, 3> allSettingsCategories{
    SettingsCategory::profile, SettingsCategory::preferences, SettingsCategory::privacy};
std::string_view title(SettingsCategory category);
std::string_view systemImage(SettingsCategory category);

// The account as the page shows it; signed out: "Not signed in", "No workspace".
SettingsAccountDisplayState accountDisplayState(const AppAuthController* auth);
// The first letter of the workspace name, upper case; "?" without one.
std::string workspaceInitial(std::string_view workspaceName);
// "Not checked yet" while idle, "Checking…", "Up to date", "Update available: 1.2", ...
std::string updateStatusText(const UpdateCheckState& state);
// "Never" without a check, else the date and time of the last one.
std::string lastCheckedText(const std::optional<platform::foundation::Date>& date);
// The six read-only rows, from the settings as they are now; paths under `home` start with "~".
std::vector<SettingsLinearKeyValue> settingsPreferenceRows(const std::filesystem::path& home);
// A path with `home` replaced by "~" when it lies under it.
std::string abbreviatedPath(const std::filesystem::path& path, const std::filesystem::path& home);

// Everything the production page shows, read now.
SettingsLinearState productionSettingsState(const AppAuthController* auth, const UpdateCheckModel* updates);

}  // namespace skorvel
