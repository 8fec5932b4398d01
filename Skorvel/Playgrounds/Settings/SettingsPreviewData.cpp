/*
 * Builds the sample records from constants, returning each by value, so a caller can change its
 * copy without affecting the next one.
 */
#include "Skorvel/Playgrounds/Settings/SettingsPreviewData.h"

#include "Skorvel/Auth/DemoSessions.h"

namespace skorvel::SettingsPreviewData {

SettingsProfile sampleProfile() {
  return SettingsProfile{.name = "Jorvan Velsko",
                         .email = sampleEmail,
                         .role = "Owner \u00B7 Dava iOS",
                         .avatarTint = WorkspaceMemberPreview::AvatarTint::indigo,
                         .timezone = "America/Los_Angeles",
                         .language = "English (US)",
                         .dateFormat = "ISO 8601 \u2014 2026-05-04"};
}

SettingsSecurityState sampleSecurityState() {
  return SettingsSecurityState{.twoFactor = true,
                               .ssoProvider = "Okta",
                               .ipAllowlist = {"172.18.0.0/16", "10.4.0.0/16"},
                               .sessionTimeout = "8 hours",
                               .auditRetention = "30 days"};
}

SettingsLinearState sampleLinearState() {
  // Starts from the type's defaults; a field not assigned below keeps its default.
  SettingsLinearState state;
  state.account = SettingsAccountDisplayState{.email = localPreviewEmail,
                                              .userID = "usr_preview",
                                              .workspaceName = "VORQ",
                                              .workspaceSlug = "vorq-preview",
                                              .isSignedIn = true,
                                              .planName = std::nullopt};
  // Written by hand, not derived from the workspace name "VORQ" above, so a new name needs a new
  // initial here.
  state.workspaceInitial = "V";
  state.updateStatus = "Preview data";
  // Empty, so the state carries no time of a last check beside its "Preview data" status.
  state.lastChecked = std::nullopt;
  // Pairs of label and value text. "Disabled" is only a word to show here; it switches nothing
  // off.
  state.preferences = {{"Trace directory", "~/Library/Caches/opentelemetry/zolva/traces"},
                       {"Trace retention", "30 days"},
                       {"OTLP receiver", "Disabled"},
                       {"OpenClaw capture", "Disabled"},
                       {"Trace enrichment", "Enabled"},
                       {"Automatic updates", "Disabled"}};
  state.allowActions = false;
  return state;
}

}  // namespace skorvel::SettingsPreviewData
