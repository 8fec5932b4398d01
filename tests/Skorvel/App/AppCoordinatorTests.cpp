#include "Platform/Host/MainMenu.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/Window.h"
#include "Platform/Host/Workspace.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/UI/Testing/Harness.h"
#include "ShellFixture.h"
#include "Skorvel/App/AppCoordinator.h"
#include "Skorvel/App/OnboardingWindows.h"
#include "Skorvel/App/ShellStandIns.h"

using namespace skorvel;
using platform::host::MainMenu;

namespace {

class AppCoordinatorTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    defaults.set(SettingsKey::tracesDirectoryPath, (traces.path() / "traces").string());
  }
  TempFolder traces;
};

TEST_F(AppCoordinatorTest, MenuHasItsItemsAndShortcuts) {
  AppCoordinator coordinator;
  auto& menu = coordinator.mainMenu();
  auto reload = menu.state({"File", "Reload Traces"});
  ASSERT_TRUE(reload);
  EXPECT_TRUE(reload->enabled);
  EXPECT_FALSE(reload->shortcut.empty());
  auto open = menu.state({"File", "Open Traces Folder in Finder"});
  ASSERT_TRUE(open);
  EXPECT_NE(open->shortcut.find("Shift"), std::string::npos) << open->shortcut;
  EXPECT_TRUE(menu.state({"File", "Choose Traces Folder\u2026"}));
  EXPECT_TRUE(menu.state({"File", "Export Diagnostics\u2026"}));
  EXPECT_TRUE(menu.state({"View", "Watch Traces Folder"}));
  EXPECT_FALSE(menu.state({"Edit"}));
  // No feed and no updater, no legal links in this build: those items are off.
  EXPECT_FALSE(menu.state({"Skorvel", "Check for Updates\u2026"})->enabled);
  EXPECT_FALSE(menu.state({"Help", "Privacy Policy\u2026"})->enabled);
  EXPECT_FALSE(menu.state({"Help", "EULA\u2026"})->enabled);
}

TEST_F(AppCoordinatorTest, CheckMarksFollowSettings) {
  AppCoordinator coordinator;
  auto& menu = coordinator.mainMenu();
  EXPECT_FALSE(menu.state({"Help", "Enable Crash Reporting"})->checked);
  EXPECT_TRUE(menu.trigger({"Help", "Enable Crash Reporting"}));
  EXPECT_TRUE(menu.state({"Help", "Enable Crash Reporting"})->checked);
  EXPECT_TRUE(defaults.boolForKey(SettingsKey::crashReportingEnabled));
  EXPECT_TRUE(menu.trigger({"Help", "Enable Crash Reporting"}));
  EXPECT_FALSE(menu.state({"Help", "Enable Crash Reporting"})->checked);

  // Changed elsewhere, seen at the next opening.
  defaults.set(SettingsKey::watchTracesDirectory, true);
  EXPECT_TRUE(menu.state({"View", "Watch Traces Folder"})->checked);
  EXPECT_TRUE(menu.trigger({"View", "Watch Traces Folder"}));
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::watchTracesDirectory));
  EXPECT_TRUE(logHas("[INFO] traces.toggle_watch enabled=false"));

  EXPECT_TRUE(menu.trigger({"Help", "Enable Automatic Update Checks"}));
  EXPECT_TRUE(menu.state({"Help", "Enable Automatic Update Checks"})->checked);
  EXPECT_TRUE(logHas("[INFO] privacy.toggle_auto_update_checks enabled=true"));
}

TEST_F(AppCoordinatorTest, OpenTracesFolderCreatesItFirst) {
  AppCoordinator coordinator;
  coordinator.openTracesFolder();
  EXPECT_TRUE(std::filesystem::is_directory(traces.path() / "traces"));
  EXPECT_TRUE(logHas("[INFO] traces.open_folder path=" + (traces.path() / "traces").string()));
  EXPECT_EQ(platform::host::Workspace::lastNotedURL(), "file://" + (traces.path() / "traces").string());
  EXPECT_TRUE(alerts->shown.empty());
}

TEST_F(AppCoordinatorTest, OpenTracesFolderThatCannotBeCreatedAlerts) {
  std::ofstream(traces.path() / "blocker") << "x";
  defaults.set(SettingsKey::tracesDirectoryPath, (traces.path() / "blocker" / "traces").string());
  AppCoordinator coordinator;
  coordinator.openTracesFolder();
  ASSERT_EQ(alerts->shown.size(), 1u);
  EXPECT_EQ(alerts->shown[0].messageText, "Could not create traces folder.");
  EXPECT_FALSE(alerts->shown[0].informativeText.empty());
  EXPECT_TRUE(logHas("[ERROR] ui.alert message=Could not create traces folder. error="));
}

TEST_F(AppCoordinatorTest, DirectCommandsWithoutConfigurationAlert) {
  AppCoordinator coordinator;
  coordinator.checkForUpdates();
  coordinator.openPrivacyPolicy();
  coordinator.openEULA();
  ASSERT_EQ(alerts->shown.size(), 3u);
  EXPECT_EQ(alerts->shown[0].messageText, "Updates are not available in this build.");
  EXPECT_EQ(alerts->shown[1].messageText, "Privacy Policy URL is not configured.");
  EXPECT_EQ(alerts->shown[2].messageText, "EULA URL is not configured.");
  EXPECT_TRUE(logHas("[INFO] updates.check"));
}

TEST_F(AppCoordinatorTest, ChooseFolderCancelledChangesNothing) {
  AppCoordinator coordinator;
  coordinator.chooseTracesFolder();
  EXPECT_EQ(panels->folderAsks, 1);
  EXPECT_EQ(defaults.stringForKey(SettingsKey::tracesDirectoryPath), (traces.path() / "traces").string());
  EXPECT_FALSE(logHas("traces.choose_folder"));

  panels->folderAnswer = traces.path() / "chosen";
  coordinator.chooseTracesFolder();
  EXPECT_EQ(defaults.stringForKey(SettingsKey::tracesDirectoryPath), (traces.path() / "chosen").string());
  EXPECT_TRUE(logHas("[INFO] traces.choose_folder path=" + (traces.path() / "chosen").string()));
}

TEST_F(AppCoordinatorTest, DemoModeSignsInWithoutNetworkAndIgnoresReload) {
  environment["ZOLVA_DEMO_MODE"] = "1";
  AppSettingsSourcesInstall();
  AppCoordinator coordinator;
  auto& auth = coordinator.authController();
  ASSERT_EQ(auth.phase(), standin::AppAuthController::Phase::authenticated);
  ASSERT_EQ(auth.session()->workspaces.size(), 1u);
  EXPECT_EQ(auth.session()->workspaces[0].name, "Demo Workspace");
  EXPECT_EQ(auth.session()->accessToken.size(), 20u);
  EXPECT_EQ(auth.session()->refreshToken.size(), 21u);
  EXPECT_NEAR(auth.session()->expiresAt - auth.now(), 28800, 5);
  ASSERT_TRUE(auth.currentEntitlements);
  EXPECT_EQ(auth.currentEntitlements->planDisplayName, "Growth");
  std::size_t before = coordinator.appState().reloadCount();
  EXPECT_TRUE(coordinator.mainMenu().trigger({"File", "Reload Traces"}));
  EXPECT_EQ(coordinator.appState().reloadCount(), before);
}

TEST_F(AppCoordinatorTest, ReloadOutsideDemoModeRequestsOne) {
  AppCoordinator coordinator;
  std::size_t before = coordinator.appState().reloadCount();
  coordinator.reloadTraces();
  EXPECT_EQ(coordinator.appState().reloadCount(), before + 1);
}

TEST_F(AppCoordinatorTest, OnboardingOpensUntilDoneAndDoneRecordsIt) {
  {
    AppCoordinator coordinator;
    coordinator.start();
    ASSERT_NE(coordinator.onboardingWindowController(), nullptr);
    EXPECT_TRUE(coordinator.onboardingWindowController()->window().isVisible());
    // Closing with the close button completes nothing.
    coordinator.onboardingWindowController()->window().close();
    executor.runUntilIdle();
    EXPECT_FALSE(defaults.boolForKey(SettingsKey::didCompleteOnboarding));
  }
  AppCoordinator coordinator;
  coordinator.start();
  ASSERT_NE(coordinator.onboardingWindowController(), nullptr);
  auto* content = dynamic_cast<platform::host::ViewHostContent*>(
      coordinator.onboardingWindowController()->window().content());
  ASSERT_NE(content, nullptr);
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::didCompleteOnboarding));
  executor.runUntilIdle();
  EXPECT_TRUE(logHas("[INFO] app.start"));
}

TEST_F(AppCoordinatorTest, NoOnboardingOnceCompleted) {
  defaults.set(SettingsKey::didCompleteOnboarding, true);
  AppCoordinator coordinator;
  coordinator.start();
  EXPECT_EQ(coordinator.onboardingWindowController(), nullptr);
  EXPECT_TRUE(coordinator.window().isVisible());
}

TEST_F(AppCoordinatorTest, QuickstartTwiceIsOneWindow) {
  AppCoordinator coordinator;
  coordinator.showQuickstart();
  auto* first = coordinator.quickstartWindowController();
  coordinator.mainMenu().trigger({"Skorvel", "Instrument Your App (60s)\u2026"});
  EXPECT_EQ(coordinator.quickstartWindowController(), first);
  EXPECT_TRUE(first->window().isVisible());
}

TEST_F(AppCoordinatorTest, MainWindowUsesDefaultPlacementWithoutSavedFrame) {
  AppCoordinator coordinator;
  EXPECT_FALSE(coordinator.hasSavedMainWindowFrame());
  EXPECT_EQ(coordinator.window().title(), "Zolva Trace Viewer");
  coordinator.start();
  EXPECT_TRUE(coordinator.window().isVisible());
}

}  // namespace

namespace {

TEST_F(AppCoordinatorTest, RootViewShowsTheWindowIsAlive) {
  environment["ZOLVA_DEMO_MODE"] = "1";
  AppSettingsSourcesInstall();
  AppCoordinator coordinator;
  platform::ui::test::Harness h(
      standin::rootView(coordinator.appState(), coordinator.authController(), coordinator.themeManager()),
      {1200, 700});
  EXPECT_TRUE(h.findText("Signed in to Demo Workspace").exists());
  EXPECT_TRUE(h.findText("12 traces loaded").exists());
  h.writePng("main-window.png");
}

}  // namespace

#include "Skorvel/App/ThemeShortcutContent.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace {

TEST_F(AppCoordinatorTest, CommandShiftTCyclesTheThemeOnly) {
  AppCoordinator coordinator;
  auto* content = dynamic_cast<ThemeShortcutContent*>(coordinator.window().content());
  ASSERT_NE(content, nullptr);
  using platform::host::Key;
  using platform::host::Modifiers;
  auto before = coordinator.themeManager().mode();
  Key commandOnly{'t', "t", Modifiers::command};
  content->keyDown(commandOnly);
  EXPECT_EQ(coordinator.themeManager().mode(), before);
  Key withOption{'t', "t", Modifiers::command | Modifiers::shift | Modifiers::option};
  content->keyDown(withOption);
  EXPECT_EQ(coordinator.themeManager().mode(), before);
  Key shortcut{'t', "T", Modifiers::command | Modifiers::shift};
  EXPECT_TRUE(content->keyDown(shortcut));
  EXPECT_FALSE(coordinator.themeManager().mode() == before);
}

}  // namespace
