#pragma once
// The fixed samples of the settings playground: the production page's preview state, and the
// profile and security records the static mock's pages show. Nothing here is loaded or saved.
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Models/Settings/SettingsLinearState.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

struct SettingsProfile {
  std::string name;
  std::string email;
  std::string role;
  WorkspaceMemberPreview::AvatarTint avatarTint = WorkspaceMemberPreview::AvatarTint::indigo;
  std::string timezone;
  std::string language;
  std::string dateFormat;
  friend bool operator==(const SettingsProfile&, const SettingsProfile&) = default;
};

struct SettingsSecurityState {
  bool twoFactor = false;
  std::optional<std::string> ssoProvider;
  std::vector<std::string> ipAllowlist;
  std::string sessionTimeout;
  std::string auditRetention;
  friend bool operator==(const SettingsSecurityState&, const SettingsSecurityState&) = default;
};

namespace SettingsPreviewData {
// The mock's placeholder address (a reserved example domain), shown on several of its pages.
inline constexpr const char* sampleEmail = "jorvan@example.com";
// The chat workspace host the notifications page names.
inline constexpr const char* sampleChatHost = "vorq.example.com";

SettingsProfile sampleProfile();
SettingsSecurityState sampleSecurityState();
// What the production page shows in the playground: a signed-in preview account of "VORQ",
// six read-only preference rows, actions off.
SettingsLinearState sampleLinearState();
}  // namespace SettingsPreviewData

}  // namespace skorvel
