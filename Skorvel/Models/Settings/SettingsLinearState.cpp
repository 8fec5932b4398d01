/*
 * Collects what the Settings page shows into one plain value, with most of it already turned into
 * display text. The production builder takes the account from the sign-in, the update lines from
 * the update check and the rest from the app settings, through small helpers that can each be
 * called alone. Either source may be null and then reads as signed out or not checked yet. Nothing
 * is cached, so a change shows up only when the state is built again.
 */
#include "Skorvel/Models/Settings/SettingsLinearState.h"

#include <fmt/format.h>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Services/StandardFolders.h"
#include "Skorvel/App/AppRuntime.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Auth/AppAuthController.h"

namespace skorvel {

namespace pf = platform::foundation;

namespace {

const char* enabled(bool on) { return on ? "Enabled" : "Disabled"; }

// Joins several lambdas into one visitor for std::visit. A state without a matching lambda is a
// compile error, so a new update state can't be forgotten.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

}  // namespace

std::string_view title(SettingsCategory category) {
  switch (category) {
    case SettingsCategory::profile: return "Profile";
    case SettingsCategory::preferences: return "Preferences";
    case SettingsCategory::privacy: return "Privacy";
  }
  // Reached only by a value outside the enumeration. The switch has no default, which lets the
  // compiler warn when a new category lacks a case.
  return "Profile";
}

std::string_view systemImage(SettingsCategory category) {
  switch (category) {
    case SettingsCategory::profile: return "person.crop.circle";
    case SettingsCategory::preferences: return "slider.horizontal.3";
    case SettingsCategory::privacy: return "shield.checkerboard";
  }
  return "person.crop.circle";
}

SettingsAccountDisplayState accountDisplayState(const AppAuthController* auth) {
  SettingsAccountDisplayState account;
  // No controller and no session are treated alike. Past the check below, `auth` is known not to
  // be null.
  const AppSessionSnapshot* session = auth ? auth->session() : nullptr;
  if (!session) {
    account.email = "Not signed in";
    account.workspaceName = "No workspace";
    return account;
  }
  account.isSignedIn = true;
  account.email = session->email;
  // Empty strings from the session become none, so the page need only test whether the optional is
  // set. The same goes for the slug and the plan name.
  if (!session->userID.empty()) account.userID = session->userID;
  account.workspaceName = "No workspace";
  // "No workspace" set above stays when the selected id matches none of the session's workspaces.
  for (const auto& workspace : session->workspaces) {
    if (workspace.id != session->selectedWorkspaceID) continue;
    account.workspaceName = workspace.name;
    if (!workspace.slug.empty()) account.workspaceSlug = workspace.slug;
  }
  if (const auto& entitlements = auth->currentEntitlements(); entitlements && !entitlements->plan.displayName.empty())
    account.planName = entitlements->plan.displayName;
  return account;
}

std::string workspaceInitial(std::string_view workspaceName) {
  if (workspaceName.empty()) return "?";
  // Takes a whole grapheme, not a byte, so an accented letter or an emoji isn't cut in the middle:
  // "acme" gives "A".
  return pf::uppercased(pf::prefixGraphemes(workspaceName, 1));
}

std::string updateStatusText(const UpdateCheckState& state) {
  namespace S = UpdateCheckStates;
  return std::visit(Overloaded{
                        [](const S::Idle&) { return std::string("Not checked yet"); },
                        [](const S::Checking&) { return std::string("Checking\u2026"); },
                        [](const S::UpToDate& s) { return "Up to date (" + s.currentVersion + ")"; },
                        [](const S::UpdateAvailable& s) { return "Update available: " + s.info.latestVersion; },
                        [](const S::UpdateRequired& s) { return "Update required: " + s.info.latestVersion; },
                        [](const S::CheckFailed& s) { return "Check failed: " + s.message; },
                    },
                    state);
}

std::string lastCheckedText(const std::optional<pf::Date>& date) {
  if (!date) return "Never";
  // The locale is fixed, so month names and AM/PM stay English like the text around them, while
  // the time is in the host's own zone.
  return pf::formatDate(*date, "MMM d, yyyy 'at' h:mm a", pf::hostTimeZoneID(), "en_US");
}

std::string abbreviatedPath(const std::filesystem::path& path, const std::filesystem::path& home) {
  const std::string text = path.lexically_normal().string();
  // Normalizing keeps a trailing slash, so the loop below trims it: "/home/me/" becomes
  // "/home/me". A lone "/" is left as it is.
  std::string base = home.lexically_normal().string();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // With an empty home every absolute path would match the prefix test below, and with "/" the
  // root itself would turn into "~".
  if (base.empty() || base == "/") return text;
  if (text == base) return "~";
  // The slash is part of the test, so with home "/home/me" the path "/home/me2/x" stays whole
  // while "/home/me/traces" becomes "~/traces".
  if (text.starts_with(base + "/")) return "~" + text.substr(base.size());
  return text;
}

std::vector<SettingsLinearKeyValue> settingsPreferenceRows(const std::filesystem::path& home) {
  // Zero or less means no limit: 30 reads "30 days", 0 reads "Kept forever".
  const std::int64_t retention = AppSettings::traceRetentionDays();
  return {
      {"Trace directory", abbreviatedPath(AppSettings::tracesDirectoryURL(), home)},
      {"Trace retention", retention > 0 ? fmt::format("{} days", retention) : std::string("Kept forever")},
      {"OTLP receiver", AppSettings::isOTLPReceiverEnabled()
                            ? fmt::format("Enabled on port {}", AppSettings::otlpReceiverPort())
                            : std::string("Disabled")},
      {"OpenClaw capture", enabled(AppSettings::isOpenClawGatewayCaptureEnabled())},
      {"Trace enrichment", enabled(AppSettings::isTraceEnrichmentEnabled())},
      {"Automatic updates", enabled(AppSettings::isAutomaticUpdateChecksEnabled())},
  };
}

SettingsLinearState productionSettingsState(const AppAuthController* auth, const UpdateCheckModel* updates) {
  SettingsLinearState state;
  // Comes first, because the initial and allowActions are both derived from this account.
  state.account = accountDisplayState(auth);
  state.workspaceInitial = state.account.isSignedIn ? workspaceInitial(state.account.workspaceName) : "?";
  // Without an update model the text is the same as for an idle one.
  state.updateStatus = updates ? updateStatusText(updates->state()) : std::string("Not checked yet");
  state.lastChecked = lastCheckedText(updates ? updates->lastChecked() : std::nullopt);
  state.preferences = settingsPreferenceRows(platform::services::StandardFolders::home());
  state.allowActions = state.account.isSignedIn;
  state.isSignInConfigured = AppSettings::isSignInConfigured();
  state.legalLinks = {{"Privacy Policy", LegalDocs::url(LegalDocs::privacyPolicyKey)},
                      {"EULA", LegalDocs::url(LegalDocs::eulaKey)}};
  state.manageAccountURL = AppSettings::websiteURL("account");
  return state;
}

}  // namespace skorvel
