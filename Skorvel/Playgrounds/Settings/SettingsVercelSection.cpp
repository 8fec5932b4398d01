/*
 * Holds the fixed facts about each settings section: its key, display name, rail group, pending
 * mark and blurb. Over allSections, rawValue and section are inverses, one turning a section into
 * text and the other finding it again by comparing keys. The shell reads the display name, pending
 * mark and blurb to draw its rail, breadcrumb and page header. The functions share no mutable
 * state, and the text they return points at string literals, so it stays valid for the whole run.
 */
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

namespace skorvel {

using Section = SettingsVercelVariant::Section;

std::string_view SettingsVercelVariant::rawValue(Section section) {
  // There is no default label, so a compiler that checks enum switches can point out a section
  // added without a key.
  switch (section) {
    case Section::profile: return "profile";
    case Section::preferences: return "preferences";
    case Section::notifications: return "notifications";
    case Section::security: return "security";
    case Section::connectedAccounts: return "connectedAccounts";
    case Section::privacy: return "privacy";
    case Section::dangerZone: return "dangerZone";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "profile";
}

// Scans in the order of allSections: "privacy" matches the sixth candidate, "Privacy" matches
// none. A section left out of that array would not be found here even if rawValue knew it.
std::optional<Section> SettingsVercelVariant::section(std::string_view raw) {
  for (Section candidate : allSections)
    if (rawValue(candidate) == raw) return candidate;
  return std::nullopt;
}

std::string_view SettingsVercelVariant::title(Section section) {
  switch (section) {
    case Section::profile: return "Profile";
    case Section::preferences: return "Preferences";
    case Section::notifications: return "Notifications";
    case Section::security: return "Security";
    case Section::connectedAccounts: return "Connected Accounts";
    case Section::privacy: return "Privacy";
    case Section::dangerZone: return "Danger Zone";
  }
  return "Profile";
}

// Stacked labels share one return, so security and connectedAccounts both give "SECURITY". The
// shell's rail spells out the same grouping by hand, so moving a section means changing both
// places.
std::string_view SettingsVercelVariant::railGroup(Section section) {
  switch (section) {
    case Section::profile:
    case Section::preferences:
    case Section::notifications: return "ACCOUNT";
    case Section::security:
    case Section::connectedAccounts: return "SECURITY";
    case Section::privacy:
    case Section::dangerZone: return "ADVANCED";
  }
  return "ACCOUNT";
}

bool SettingsVercelVariant::isRailPending(Section section) { return section == Section::preferences; }

std::string_view SettingsVercelVariant::pageBlurb(Section section) {
  switch (section) {
    case Section::profile: return "Your VORQ identity. Visible to members of every workspace you join.";
    case Section::preferences: return "How VORQ looks and feels on this Mac. Saved per device.";
    case Section::notifications: return "Personal alert channels \u2014 email digest, Slack DM, quiet hours.";
    case Section::security: return "Two-factor authentication, recovery codes, and active sessions on your devices.";
    case Section::connectedAccounts: return "Third-party identities used to sign into VORQ.";
    case Section::privacy: return "Personal data export, account region, and legal documents.";
    case Section::dangerZone: return "Permanent account actions. Workspace deletion lives in Workspace settings.";
  }
  return "";
}

}  // namespace skorvel
