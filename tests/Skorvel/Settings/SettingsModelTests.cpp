// What the Settings page shows, read from the sign-in, the update check and the settings.
#include "SettingsFixture.h"

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Models/Settings/SettingsLinearState.h"

using namespace skorvel;

namespace {

using Rows = std::vector<SettingsLinearKeyValue>;

class SettingsModelTest : public SettingsFixture {};

TEST_F(SettingsModelTest, PreferenceRowsFollowTheSettingsAsTheyAreNow) {
  defaults.set(SettingsKey::tracesDirectoryPath, "/home/ada/traces/live");
  EXPECT_EQ(settingsPreferenceRows("/home/ada"),
            (Rows{{"Trace directory", "~/traces/live"},
                  {"Trace retention", "30 days"},
                  {"OTLP receiver", "Disabled"},
                  {"OpenClaw capture", "Disabled"},
                  {"Trace enrichment", "Enabled"},
                  {"Automatic updates", "Disabled"}}));
  defaults.set(SettingsKey::traceRetentionDays, 7);
  defaults.set(SettingsKey::otlpReceiverEnabled, true);
  defaults.set(SettingsKey::otlpReceiverPort, 4400);
  defaults.set(SettingsKey::openClawGatewayCaptureEnabled, true);
  defaults.set(SettingsKey::enrichmentEnabled, false);
  defaults.set(SettingsKey::automaticUpdateChecksEnabled, true);
  EXPECT_EQ(settingsPreferenceRows("/home/ada"),
            (Rows{{"Trace directory", "~/traces/live"},
                  {"Trace retention", "7 days"},
                  {"OTLP receiver", "Enabled on port 4400"},
                  {"OpenClaw capture", "Enabled"},
                  {"Trace enrichment", "Disabled"},
                  {"Automatic updates", "Enabled"}}));
  defaults.set(SettingsKey::traceRetentionDays, 0);
  EXPECT_EQ(settingsPreferenceRows("/home/ada")[1].value, "Kept forever");
}

TEST_F(SettingsModelTest, HomeBecomesATildeOnlyForPathsUnderIt) {
  struct Case {
    const char* path;
    const char* home;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/ada/x", "/home/ada", "~/x"},   {"/home/ada", "/home/ada/", "~"},
      {"/home/adam/x", "/home/ada", "/home/adam/x"}, {"/srv/traces", "/home/ada", "/srv/traces"},
      {"/x", "/", "/x"},                     {"/home/ada/./y/../z", "/home/ada", "~/z"},
  };
  for (const auto& c : cases) EXPECT_EQ(abbreviatedPath(c.path, c.home), c.shown) << c.path;
}

TEST_F(SettingsModelTest, AccountSignedInAndOut) {
  platform::concurrency::ManualExecutor manual;
  platform::concurrency::setMainExecutor(&manual);
  {
    AppAuthController auth(std::make_shared<MemoryAppSessionStore>(), [] { return Date(1000); });
    manual.runUntilIdle();
    auto out = productionSettingsState(&auth, nullptr);
    EXPECT_FALSE(out.account.isSignedIn);
    EXPECT_EQ(out.account.email, "Not signed in");
    EXPECT_EQ(out.account.workspaceName, "No workspace");
    EXPECT_FALSE(out.allowActions);
    EXPECT_EQ(out.updateStatus, "Not checked yet");
    EXPECT_EQ(out.lastChecked, "Never");

    auth.persist(demoWorkspaceSession(auth.now()));
    auth.setCurrentEntitlements(demoWorkspaceEntitlements(4));
    auto in = productionSettingsState(&auth, nullptr);
    EXPECT_TRUE(in.account.isSignedIn);
    EXPECT_EQ(in.account.email, "preview@skorvel.invalid");
    EXPECT_EQ(in.account.workspaceName, "Demo Workspace");
    EXPECT_EQ(in.account.planName, "Growth");
    EXPECT_EQ(in.workspaceInitial, "D");
    EXPECT_TRUE(in.allowActions);
    EXPECT_EQ(in.manageAccountURL, "https://skorvel.dev/account");
    // No legal links in this build: both are listed, neither can open.
    ASSERT_EQ(in.legalLinks.size(), 2u);
    EXPECT_FALSE(in.legalLinks[0].url);
  }
  manual.runUntilIdle();
  platform::concurrency::setMainExecutor(nullptr);
}

TEST_F(SettingsModelTest, LegalLinksComeFromTheBuild) {
  buildSettings["SkorvelPrivacyPolicyURL"] = std::string("https://skorvel.dev/privacy");
  buildSettings["SkorvelEULAURL"] = std::string("not a url");
  install();
  auto state = productionSettingsState(nullptr, nullptr);
  EXPECT_EQ(state.legalLinks[0].url, "https://skorvel.dev/privacy");
  EXPECT_FALSE(state.legalLinks[1].url);
}

TEST(SettingsTexts, UpdateStatusAndInitials) {
  namespace S = UpdateCheckStates;
  EXPECT_EQ(updateStatusText(S::Idle{}), "Not checked yet");
  EXPECT_EQ(updateStatusText(S::Checking{}), "Checking\u2026");
  EXPECT_EQ(updateStatusText(S::UpToDate{"0.1.0"}), "Up to date (0.1.0)");
  EXPECT_EQ(updateStatusText(S::UpdateAvailable{{.latestVersion = "0.2.0"}}), "Update available: 0.2.0");
  EXPECT_EQ(updateStatusText(S::CheckFailed{"offline"}), "Check failed: offline");
  EXPECT_EQ(lastCheckedText(std::nullopt), "Never");
  EXPECT_FALSE(lastCheckedText(Date(0)).empty());
  EXPECT_EQ(workspaceInitial("vorq"), "V");
  EXPECT_EQ(workspaceInitial("\xC3\xA9tude"), "\xC3\x89");
  EXPECT_EQ(workspaceInitial(""), "?");
}

}  // namespace
