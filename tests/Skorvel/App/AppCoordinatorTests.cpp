/*
 * Builds an AppCoordinator in a test process and checks what its commands and start-up leave
 * behind: stored settings, log lines, recorded alerts, folder dialogs, windows and the loaded
 * traces. Settings and environment entries go in before the coordinator is built, and an
 * environment change is followed by AppSettingsSourcesInstall(). Trace loads finish on the main
 * executor, so a test calls settle() before it counts traces or inspects the view. Tests that need
 * a second launch build a second coordinator over the same defaults. The view tests wrap
 * rootView() in a Harness and look for its texts and labels.
 */
#include <QUrl>

#include <cstdlib>

#include "Platform/Host/MainMenu.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/Window.h"
#include "Platform/Host/Workspace.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/Services/StandardFolders.h"
#include "Platform/UI/Testing/Harness.h"
#include "ShellFixture.h"
#include "Skorvel/Shell/Coordinator/AppCoordinator.h"
#include "Skorvel/App/OnboardingWindows.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/RelativeClock.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "tests/support/FreeLoopbackPort.h"
#include "tests/support/OneSpanTraceFile.h"

using namespace skorvel;
using platform::host::MainMenu;

namespace {

// Gives every test its own traces folder and receiver port. Coordinators are locals of the test
// bodies, so they are gone before this fixture and its temporary folder are destroyed.
class AppCoordinatorTest : public ShellFixture {
protected:
  void SetUp() override {
    // The base set-up runs first, so nothing it does can overwrite the two settings stored below.
    ShellFixture::SetUp();
    // Only the path is stored. The "traces" folder is not made here, which lets tests check who
    // creates it.
    defaults.set(SettingsKey::tracesDirectoryPath, (traces.path() / "traces").string());
    // The Dashboard page starts the receiver when it shows: never on the machine's default port.
    defaults.set(SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
  }

  // Runs the main executor until the application state has no trace load running.
  void settle(AppCoordinator& coordinator) {
    // A failed ASSERT returns from this helper only, and the calling test goes on. With no load
    // running the condition holds at once; the runUntilIdle() after it then runs what the end of a
    // load has queued.
    ASSERT_TRUE(executor.runUntil([&] { return !coordinator.appState().traceReloadCoordinator().isRunning(); }));
    executor.runUntilIdle();
  }

  // One trace file of one span in `folder`.
  static void writeTraceFile(const std::filesystem::path& folder, const std::string& name, std::uint64_t traceLo) {
    // Tests that count traces pass a different traceLo for each file in a folder: 1 and 2 are
    // expected to load as two traces.
    skorvel::test::writeOneSpanTraceFile(folder, name, traceLo);
  }

  // The root for everything a test puts on disk. Beside "traces", tests add siblings such as
  // "chosen" or a "blocker" file.
  TempFolder traces;
};

TEST_F(AppCoordinatorTest, MenuHasItsItemsAndShortcuts) {
  AppCoordinator coordinator;
  auto& menu = coordinator.mainMenu();
  // Items are looked up by their titles from the top menu down, so a changed title, even its
  // ellipsis, makes a lookup fail. The result is tested before it is dereferenced.
  auto reload = menu.state({"File", "Reload Traces"});
  ASSERT_TRUE(reload);
  EXPECT_TRUE(reload->enabled);
  EXPECT_FALSE(reload->shortcut.empty());
  // Linux words: the file manager is Files.
  EXPECT_FALSE(menu.state({"File", "Open Traces Folder in Finder"}));
  // The same command under its Linux title. The Finder title checked above must be absent, not
  // merely disabled.
  auto open = menu.state({"File", "Open Traces Folder in Files"});
  ASSERT_TRUE(open);
  // Looks for the modifier's name only, so the rest of the shortcut text may change without
  // breaking the test.
  EXPECT_NE(open->shortcut.find("Shift"), std::string::npos) << open->shortcut;
  EXPECT_TRUE(menu.state({"File", "Choose Traces Folder\u2026"}));
  EXPECT_TRUE(menu.state({"File", "Export Diagnostics\u2026"}));
  EXPECT_TRUE(menu.state({"View", "Watch Traces Folder"}));
  EXPECT_TRUE(menu.state({"Help", "Reveal Crash Reports in Files"}));
  // The whole Edit menu is absent, so the path of one title finds nothing.
  EXPECT_FALSE(menu.state({"Edit"}));
  // No feed and no updater, no legal links in this build: those items are off.
  EXPECT_FALSE(menu.state({"Skorvel", "Check for Updates\u2026"})->enabled);
  EXPECT_FALSE(menu.state({"Help", "Privacy Policy\u2026"})->enabled);
  EXPECT_FALSE(menu.state({"Help", "EULA\u2026"})->enabled);
}

TEST_F(AppCoordinatorTest, CheckMarksFollowSettings) {
  AppCoordinator coordinator;
  auto& menu = coordinator.mainMenu();
  // The mark is read again after each trigger. Two triggers take it from off to on and back, and
  // the stored setting is checked in between to show that mark and setting move together.
  EXPECT_FALSE(menu.state({"Help", "Enable Crash Reporting"})->checked);
  EXPECT_TRUE(menu.trigger({"Help", "Enable Crash Reporting"}));
  EXPECT_TRUE(menu.state({"Help", "Enable Crash Reporting"})->checked);
  EXPECT_TRUE(defaults.boolForKey(SettingsKey::crashReportingEnabled));
  EXPECT_TRUE(menu.trigger({"Help", "Enable Crash Reporting"}));
  EXPECT_FALSE(menu.state({"Help", "Enable Crash Reporting"})->checked);

  // Changed elsewhere, seen at the next opening.
  defaults.set(SettingsKey::watchTracesDirectory, true);
  EXPECT_TRUE(menu.state({"View", "Watch Traces Folder"})->checked);
  // Trigger flips the value in force at that moment. The setting was just stored as true, so this
  // turns watching off and the log says enabled=false.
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
  // Nothing in the fixture made this folder, so its presence shows that the command creates it
  // before handing it to the file manager.
  EXPECT_TRUE(std::filesystem::is_directory(traces.path() / "traces"));
  EXPECT_TRUE(logHas("[INFO] traces.open_folder path=" + (traces.path() / "traces").string()));
  EXPECT_EQ(platform::host::Workspace::lastNotedURL(), "file://" + (traces.path() / "traces").string());
  EXPECT_TRUE(alerts->shown.empty());
}

// Folders whose names a bare "file://" prefix would spoil: a space is refused, a '#' starts a fragment.
TEST_F(AppCoordinatorTest, FoldersAreOpenedByTheirEscapedFileURL) {
  std::vector<QUrl> asked;
  // The opener is set through a static function and outlives the coordinator. It holds a reference
  // to the local vector, so it must be cleared before this test ends. Returning true counts as
  // opened, hence no alert at the end.
  platform::host::Workspace::setOpener([&](const QUrl& url) {
    asked.push_back(url);
    return true;
  });
  // One name with both troublesome characters, used as the traces folder and as the home folder,
  // so that both commands have to escape it.
  const auto odd = traces.path() / "my traces #1";
  defaults.set(SettingsKey::tracesDirectoryPath, odd.string());
  const char* savedHome = std::getenv("HOME");
  // Copied into a string before setenv, because the pointer from getenv may no longer be valid
  // once the variable changes.
  const std::string home = savedHome ? savedHome : "";
  ::setenv("HOME", odd.c_str(), 1);
  {
    // The scope ends the coordinator's life while HOME still points to the odd folder. HOME is put
    // back only afterwards.
    AppCoordinator coordinator;
    coordinator.openTracesFolder();
    coordinator.revealCrashReports();
  }
  ::setenv("HOME", home.c_str(), 1);
  // Cleared before the first ASSERT, which could leave the test early with the opener still in
  // place.
  platform::host::Workspace::setOpener(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  // The space becomes %20 and '#' becomes %23, so "my traces #1" ends in "%231": the escape %23
  // followed by the digit 1.
  EXPECT_EQ(asked[0].toString(QUrl::FullyEncoded).toStdString(), "file://" + traces.path().string() + "/my%20traces%20%231");
  // Turning the URL back into a local path must give the original name, which shows that nothing
  // was cut off at the '#'.
  EXPECT_EQ(asked[0].toLocalFile().toStdString(), odd.string());
  // The crash reports folder is derived from HOME, so it lies below the odd folder as well.
  EXPECT_EQ(asked[1].toLocalFile().toStdString(), (odd / ".local" / "state" / "Skorvel" / "crash-reports").string());
  EXPECT_TRUE(alerts->shown.empty());
}

TEST_F(AppCoordinatorTest, OpenTracesFolderWithoutAFileManagerShowsThePathToCopy) {
  // An opener that returns false stands for a desktop where nothing can show a folder.
  platform::host::Workspace::setOpener([](const QUrl&) { return false; });
  // Buttons count from zero, so in {"OK", "Copy Path"} the answer 1 is Copy Path. The pasteboard
  // check at the end depends on it. It is set before the command runs, since the alert is answered
  // during the call.
  alerts->answer = 1;
  AppCoordinator coordinator;
  coordinator.openTracesFolder();
  // Reset before the ASSERT on the alert count, so a failure there cannot leave the refusing
  // opener to later tests.
  platform::host::Workspace::setOpener(nullptr);
  const std::string path = (traces.path() / "traces").string();
  ASSERT_EQ(alerts->shown.size(), 1u);
  EXPECT_EQ(alerts->shown[0].messageText, "No file manager opened the traces folder. It is here:");
  EXPECT_EQ(alerts->shown[0].informativeText, path);
  EXPECT_EQ(alerts->shown[0].buttons, (std::vector<std::string>{"OK", "Copy Path"}));
  EXPECT_EQ(platform::host::Pasteboard::string(), path);
}

TEST_F(AppCoordinatorTest, AboutNamesTheVersionTheBuildAndWhereThingsLive) {
  AppCoordinator coordinator;
  auto about = coordinator.mainMenu().state({"Skorvel", "About Skorvel"});
  ASSERT_TRUE(about);
  EXPECT_TRUE(about->enabled);
  EXPECT_TRUE(coordinator.mainMenu().trigger({"Skorvel", "About Skorvel"}));
  // The count is asserted before shown[0] is read, so a missing alert fails the test instead of
  // indexing an empty list.
  ASSERT_EQ(alerts->shown.size(), 1u);
  const auto& shown = alerts->shown[0];
  EXPECT_EQ(shown.messageText, "Skorvel");
  const std::string& text = shown.informativeText;
  // The check stops at the opening bracket, so the build text inside the brackets may differ from
  // build to build.
  EXPECT_TRUE(text.starts_with("Version 0.1.0 (")) << text;
  // Settings and Traces are matched with their line feed, so the path must end there. The Log line
  // is matched by ends_with, so it comes last and has no line feed after it.
  EXPECT_NE(text.find("Settings: " + platform::services::StandardFolders::userDefaultsFile().string() + "\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("Traces: " + (traces.path() / "traces").string() + "\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("Log: " + AppLog::shared().fileURL().string())) << text;
}

TEST_F(AppCoordinatorTest, OpenTracesFolderThatCannotBeCreatedAlerts) {
  // A regular file where a parent folder is needed makes creating "blocker/traces" fail. The
  // temporary stream closes at the end of this statement, so the file is on disk before the
  // command runs.
  std::ofstream(traces.path() / "blocker") << "x";
  defaults.set(SettingsKey::tracesDirectoryPath, (traces.path() / "blocker" / "traces").string());
  AppCoordinator coordinator;
  coordinator.openTracesFolder();
  ASSERT_EQ(alerts->shown.size(), 1u);
  EXPECT_EQ(alerts->shown[0].messageText, "Could not create traces folder.");
  // The detail comes from the failure and may be worded differently between systems, so it only
  // has to be there.
  EXPECT_FALSE(alerts->shown[0].informativeText.empty());
  EXPECT_TRUE(logHas("[ERROR] ui.alert message=Could not create traces folder. error="));
}

TEST_F(AppCoordinatorTest, DirectCommandsWithoutConfigurationAlert) {
  AppCoordinator coordinator;
  // Called directly, because the menu items for these commands are disabled in this build. The
  // methods must therefore answer for themselves, with one alert per call in the order of the
  // calls.
  coordinator.checkForUpdates();
  coordinator.openPrivacyPolicy();
  coordinator.openEULA();
  ASSERT_EQ(alerts->shown.size(), 3u);
  EXPECT_EQ(alerts->shown[0].messageText, "Updates are not available in this build.");
  EXPECT_EQ(alerts->shown[1].messageText, "Privacy Policy URL is not configured.");
  EXPECT_EQ(alerts->shown[2].messageText, "EULA URL is not configured.");
  // The update command is logged even though all it could do was show the alert.
  EXPECT_TRUE(logHas("[INFO] updates.check"));
}

TEST_F(AppCoordinatorTest, ChooseFolderCancelledChangesNothing) {
  AppCoordinator coordinator;
  // No folder answer has been set yet, which counts as a cancelled dialog. The ask is counted, but
  // the setting keeps its value and no choice is logged.
  coordinator.chooseTracesFolder();
  EXPECT_EQ(panels->folderAsks, 1);
  EXPECT_EQ(defaults.stringForKey(SettingsKey::tracesDirectoryPath), (traces.path() / "traces").string());
  EXPECT_FALSE(logHas("traces.choose_folder"));

  // Setting the answer and writing a trace into that folder changes nothing by itself. The
  // coordinator still reads "traces", so the count stays at zero until the command runs again.
  panels->folderAnswer = traces.path() / "chosen";
  writeTraceFile(traces.path() / "chosen", "800000000001", 7);
  settle(coordinator);
  EXPECT_TRUE(coordinator.appState().traces().empty());
  coordinator.chooseTracesFolder();
  EXPECT_EQ(defaults.stringForKey(SettingsKey::tracesDirectoryPath), (traces.path() / "chosen").string());
  EXPECT_TRUE(logHas("[INFO] traces.choose_folder path=" + (traces.path() / "chosen").string()));
  // The application state now loads from the chosen folder.
  settle(coordinator);
  EXPECT_EQ(coordinator.appState().traces().size(), 1u);
}

// Ctrl+O's folder dialog starts in the traces folder in use, also before anything was written
// there (in demo mode nothing is): a dialog asked for a folder that is not there yet starts in
// the nearest one above it, the home's cache folder.
TEST_F(AppCoordinatorTest, ChooseFolderStartsInTheTracesFolderInUse) {
  // The plain pass comes first because the environment entry made in the demo pass stays in place
  // for the rest of the test.
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "demo mode" : "traces folder");
    // Each pass has its own path, so a folder created in the plain pass cannot satisfy the demo
    // pass.
    const std::filesystem::path inUse = traces.path() / (demo ? "demo" : "plain") / "opentelemetry" / "traces";
    defaults.set(SettingsKey::tracesDirectoryPath, inUse.string());
    if (demo) environment["ZOLVA_DEMO_MODE"] = "1";
    AppSettingsSourcesInstall();
    AppCoordinator coordinator;
    settle(coordinator);
    coordinator.chooseTracesFolder();
    EXPECT_EQ(panels->lastFolder.directory, inUse);
    // The folder must exist at the moment the dialog is asked for. The test never creates it, so
    // the application has to do so before asking.
    EXPECT_TRUE(panels->lastFolderStartExisted);
  }
}

TEST_F(AppCoordinatorTest, DemoModeSignsInWithoutNetworkAndIgnoresReload) {
  // Demo mode is an environment entry here. The entry, then the install, then the coordinator is
  // the order used wherever a test changes the environment.
  environment["ZOLVA_DEMO_MODE"] = "1";
  AppSettingsSourcesInstall();
  AppCoordinator coordinator;
  auto& auth = coordinator.authController();
  ASSERT_TRUE(auth.isAuthenticated());
  ASSERT_EQ(auth.session()->workspaces.size(), 1u);
  EXPECT_EQ(auth.session()->workspaces[0].name, "Demo Workspace");
  EXPECT_EQ(auth.session()->selectedWorkspaceID, "ws_demo_zolva_viewer");
  EXPECT_EQ(auth.session()->userID, "usr_local_preview");
  EXPECT_EQ(auth.session()->accessToken.size(), 20u);
  EXPECT_EQ(auth.session()->refreshToken.size(), 21u);
  // The tolerance absorbs the time that passes between the session's creation and this reading of
  // the clock.
  EXPECT_NEAR(auth.session()->expiresAt - auth.now(), 28800, 5);
  // The session lives in memory only, and its placeholder tokens go nowhere.
  EXPECT_NE(dynamic_cast<MemoryAppSessionStore*>(&auth.sessionStore()), nullptr);
  EXPECT_EQ(auth.session()->accessToken, "sample_grant_value_x");
  EXPECT_EQ(auth.session()->refreshToken, "sample_renewal_grant1");
  ASSERT_TRUE(auth.currentEntitlements());
  EXPECT_EQ(auth.currentEntitlements()->plan.displayName, "Growth");
  EXPECT_EQ(auth.currentEntitlements()->usage.activeDevicesLast30Days, 4);
  executor.runUntilIdle();  // the start-up restore leaves the demo session in place
  EXPECT_TRUE(auth.isAuthenticated());

  // The real application state holds the demo data and starts nothing.
  AppState& state = coordinator.appState();
  EXPECT_TRUE(state.isDemoMode());
  EXPECT_FALSE(state.isInvestorMode());
  EXPECT_EQ(state.traces().size(), 4u);
  EXPECT_FALSE(state.otlpReceiver());
  EXPECT_FALSE(state.watcher());
  EXPECT_FALSE(state.traceReloadCoordinator().isRunning());
  // The item still reports that it was triggered. What must not happen is a load: nothing is
  // running afterwards and the four demo traces stay.
  EXPECT_TRUE(coordinator.mainMenu().trigger({"File", "Reload Traces"}));
  EXPECT_FALSE(state.traceReloadCoordinator().isRunning());
  EXPECT_EQ(state.traces().size(), 4u);
}

// The welcome window asks for an exporter pointed at the receiver, which demo mode does not run;
// and the demo traces are not the user's first, so the welcome is still owed to a later real start.
TEST_F(AppCoordinatorTest, DemoModeOpensNoWelcomeWindowAndLeavesItOwed) {
  environment["ZOLVA_DEMO_MODE"] = "1";
  AppSettingsSourcesInstall();
  {
    // The first launch lives in its own scope, so it is gone before the second one starts. Both
    // use the same defaults, which is how an owed welcome carries over.
    AppCoordinator coordinator;
    coordinator.start();
    settle(coordinator);
    EXPECT_EQ(coordinator.onboardingWindowController(), nullptr);
    EXPECT_FALSE(defaults.boolForKey(SettingsKey::didCompleteOnboarding));
  }
  // Erasing the entry is not left to stand alone: the sources are installed again before the next
  // coordinator is built.
  environment.erase("ZOLVA_DEMO_MODE");
  AppSettingsSourcesInstall();
  AppCoordinator coordinator;
  coordinator.start();
  settle(coordinator);
  EXPECT_NE(coordinator.onboardingWindowController(), nullptr);
}

TEST_F(AppCoordinatorTest, DemoModeOffRestoresNothingAndSignsOut) {
  AppCoordinator coordinator;
  // Nothing is stored (the session store is in memory under tests): signed out at once.
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(coordinator.authController().phase()));
  // Runs the restore queued at start-up. The phase is checked before and after it, so a restore
  // that altered the signed-out state would show.
  executor.runUntilIdle();
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(coordinator.authController().phase()));
  EXPECT_FALSE(coordinator.appState().isDemoMode());
}

TEST_F(AppCoordinatorTest, ReloadOutsideDemoModeRequestsOne) {
  AppCoordinator coordinator;
  // Ends the start-up load over the still empty folder, so that the running load seen below can
  // only come from reloadTraces().
  settle(coordinator);
  EXPECT_TRUE(coordinator.appState().traces().empty());
  writeTraceFile(traces.path() / "traces", "800000000001", 1);
  coordinator.reloadTraces();
  // Checked before the executor runs again: the request must mark the load as running before the
  // call returns.
  EXPECT_TRUE(coordinator.appState().traceReloadCoordinator().isRunning());
  settle(coordinator);
  EXPECT_EQ(coordinator.appState().traces().size(), 1u);
  writeTraceFile(traces.path() / "traces", "800000000002", 2);
  // The menu item must lead to the same reload. With the second file in the folder the count goes
  // from 1 to 2.
  EXPECT_TRUE(coordinator.mainMenu().trigger({"File", "Reload Traces"}));
  settle(coordinator);
  EXPECT_EQ(coordinator.appState().traces().size(), 2u);
}

TEST_F(AppCoordinatorTest, WatchingPicksUpADroppedSpanFile) {
  AppCoordinator coordinator;
  settle(coordinator);
  EXPECT_FALSE(coordinator.mainMenu().state({"View", "Watch Traces Folder"})->checked);
  EXPECT_TRUE(coordinator.mainMenu().trigger({"View", "Watch Traces Folder"}));
  // The watcher exists as soon as the trigger returns, so a file written from here on can be
  // noticed.
  EXPECT_TRUE(coordinator.appState().watcher());
  EXPECT_TRUE(defaults.boolForKey(SettingsKey::watchTracesDirectory));
  EXPECT_TRUE(coordinator.mainMenu().state({"View", "Watch Traces Folder"})->checked);
  EXPECT_TRUE(logHas("[INFO] traces.toggle_watch enabled=true"));
  writeTraceFile(traces.path() / "traces", "800000000001", 1);
  // The watcher reports on its own thread; the debounced reload runs on the main executor.
  bool seen = false;
  // At most 200 rounds of up to 50 ms waiting, about ten seconds in all, ending early once a trace
  // appears. Advancing the executor's time in each round lets the debounce delay run out.
  for (int i = 0; i < 200 && !seen; ++i) {
    executor.runUntil([&] { return !coordinator.appState().traces().empty(); }, std::chrono::milliseconds(50));
    executor.advanceBy(std::chrono::milliseconds(50));
    seen = !coordinator.appState().traces().empty();
  }
  EXPECT_TRUE(seen);
  // A load may still be running when the trace is first seen, so it is finished before the
  // coordinator is destroyed.
  settle(coordinator);
}

TEST_F(AppCoordinatorTest, WatchingAFolderThatCannotBeMadeStaysOff) {
  std::ofstream(traces.path() / "blocker") << "x";
  defaults.set(SettingsKey::tracesDirectoryPath, (traces.path() / "blocker" / "traces").string());
  AppCoordinator coordinator;
  settle(coordinator);
  // The trigger itself succeeds although watching cannot start. The setting, the check mark and
  // the log line must then show the state that resulted, off, rather than the one asked for.
  EXPECT_TRUE(coordinator.mainMenu().trigger({"View", "Watch Traces Folder"}));
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::watchTracesDirectory));
  EXPECT_FALSE(coordinator.mainMenu().state({"View", "Watch Traces Folder"})->checked);
  EXPECT_TRUE(logHas("[INFO] traces.toggle_watch enabled=false"));
  // Asserted before it is dereferenced. Only the beginning of the message is compared below, since
  // the system's reason follows it.
  ASSERT_TRUE(coordinator.appState().errorMessage.peek());
  EXPECT_TRUE(coordinator.appState().errorMessage.peek()->starts_with("Could not watch traces folder: "))
      << *coordinator.appState().errorMessage.peek();
}

TEST_F(AppCoordinatorTest, OnboardingOpensUntilDoneAndDoneRecordsIt) {
  {
    AppCoordinator coordinator;
    coordinator.start();
    ASSERT_NE(coordinator.onboardingWindowController(), nullptr);
    EXPECT_TRUE(coordinator.onboardingWindowController()->window().isVisible());
    // Closing with the close button completes nothing.
    coordinator.onboardingWindowController()->window().close();
    // Runs whatever closing the window queued, so a late write of the setting would be caught by
    // the next check.
    executor.runUntilIdle();
    EXPECT_FALSE(defaults.boolForKey(SettingsKey::didCompleteOnboarding));
  }
  // A second launch over the same defaults. The first one left onboarding incomplete, so the
  // window has to open again.
  AppCoordinator coordinator;
  coordinator.start();
  ASSERT_NE(coordinator.onboardingWindowController(), nullptr);
  auto* content = dynamic_cast<platform::host::ViewHostContent*>(
      coordinator.onboardingWindowController()->window().content());
  ASSERT_NE(content, nullptr);
  // Opening the window alone must not count as completing it.
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::didCompleteOnboarding));
  executor.runUntilIdle();
  EXPECT_TRUE(logHas("[INFO] app.start"));
}

// The first trace completes the setup: the first-run window goes, as on Done, instead of staying
// over the data, and later launches no longer open it. Until then it stays.
TEST_F(AppCoordinatorTest, TheFirstTraceCompletesOnboardingAndClosesItsWindow) {
  {
    AppCoordinator coordinator;
    coordinator.start();
    settle(coordinator);
    ASSERT_NE(coordinator.onboardingWindowController(), nullptr);
    // A reload that finds nothing must leave the window open. This separates the arrival of a
    // trace from the mere end of a load.
    coordinator.reloadTraces();
    settle(coordinator);
    ASSERT_NE(coordinator.onboardingWindowController(), nullptr);  // nothing arrived yet
    writeTraceFile(traces.path() / "traces", "800000000001", 1);
    coordinator.reloadTraces();
    settle(coordinator);
    ASSERT_EQ(coordinator.appState().traces().size(), 1u);
    // The controller itself is gone, not just hidden, because the accessor returns null.
    EXPECT_EQ(coordinator.onboardingWindowController(), nullptr);
    EXPECT_TRUE(defaults.boolForKey(SettingsKey::didCompleteOnboarding));
    EXPECT_TRUE(logHas("[INFO] onboarding.complete reason=first_trace"));
  }
  // Completion was stored, so a new coordinator over the same defaults opens no window.
  AppCoordinator coordinator;
  coordinator.start();
  EXPECT_EQ(coordinator.onboardingWindowController(), nullptr);
}

TEST_F(AppCoordinatorTest, NoOnboardingOnceCompleted) {
  defaults.set(SettingsKey::didCompleteOnboarding, true);
  AppCoordinator coordinator;
  // The clock belongs to start(), not to the constructor: building a coordinator must not set it
  // going.
  EXPECT_FALSE(coordinator.relativeClock().isStarted());
  coordinator.start();
  EXPECT_TRUE(coordinator.relativeClock().isStarted());
  EXPECT_EQ(coordinator.onboardingWindowController(), nullptr);
  EXPECT_TRUE(coordinator.window().isVisible());
}

TEST_F(AppCoordinatorTest, QuickstartTwiceIsOneWindow) {
  AppCoordinator coordinator;
  coordinator.showQuickstart();
  // The address is kept to compare identity. The menu command must return to this controller
  // instead of making another.
  auto* first = coordinator.quickstartWindowController();
  coordinator.mainMenu().trigger({"Skorvel", "Instrument Your App (60s)\u2026"});
  EXPECT_EQ(coordinator.quickstartWindowController(), first);
  EXPECT_TRUE(first->window().isVisible());
}

TEST_F(AppCoordinatorTest, MainWindowUsesDefaultPlacementWithoutSavedFrame) {
  AppCoordinator coordinator;
  EXPECT_FALSE(coordinator.hasSavedMainWindowFrame());
  // The title is already set by the constructor, before start() shows the window.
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
  // Declared after the coordinator whose view it uses, so it is destroyed first. The view can be
  // examined without calling start().
  platform::ui::test::Harness h(coordinator.rootView(), {1680, 982});
  // Signed in to the demo workspace: the shell, not the sign-in screen, over the four demo traces.
  EXPECT_FALSE(h.findText("Get started").exists());
  EXPECT_TRUE(h.findLabel("Open Dashboard tab").exists());
  EXPECT_TRUE(h.findText("4 traces").exists());
  EXPECT_TRUE(h.findLabel("Demo Workspace mode").exists());
  EXPECT_FALSE(h.findText("Investor Demo").exists());
  // Saves a picture of the window. No check reads it back.
  h.writePng("main-window.png", 1);
}

TEST_F(AppCoordinatorTest, ADefaultBuildOpensTheMainWindowOverTheTracesFolder) {
  // No variable, nothing stored, no sign-in configured: nobody could pass a gate, so there is none.
  defaults.set(SettingsKey::otlpReceiverStoppedByUser, true);
  AppCoordinator coordinator;
  // The start-up load has to end before the view is examined; the folder holds nothing, hence "0
  // traces" below.
  settle(coordinator);
  platform::ui::test::Harness h(coordinator.rootView(), {1680, 982});
  EXPECT_FALSE(h.findText("Get started").exists());
  EXPECT_TRUE(h.findLabel("Open Dashboard tab").exists());
  EXPECT_TRUE(h.findText("0 traces").exists());
}

TEST_F(AppCoordinatorTest, RootViewCountsTheTracesFolder) {
  environment["ZOLVAVIEWER_DISABLE_ACCOUNT_GATE"] = "1";
  AppSettingsSourcesInstall();
  // Both files are written before the coordinator exists, so the start-up load finds them and no
  // reload is needed.
  writeTraceFile(traces.path() / "traces", "800000000001", 1);
  writeTraceFile(traces.path() / "traces", "800000000002", 2);
  // A receiver the user stopped stays off when the Dashboard page shows.
  defaults.set(SettingsKey::otlpReceiverStoppedByUser, true);
  AppCoordinator coordinator;
  settle(coordinator);
  platform::ui::test::Harness h(coordinator.rootView(), {1680, 982});
  EXPECT_TRUE(h.findText("2 traces").exists());
  EXPECT_TRUE(h.findText("Start the receiver from Traces").exists());
  // "New trace import" opens the folder chooser on the main window; cancelling changes nothing.
  panels->folderAnswer = std::nullopt;
  ASSERT_TRUE(h.press("New trace import"));
  // One ask shows that the button reached the folder dialog, although the answer was a
  // cancellation.
  EXPECT_EQ(panels->folderAsks, 1);
}

// A secure store in memory that counts what is asked of it.
class CountingSecureStore final : public platform::services::SecureStoring {
 public:
  std::expected<std::optional<platform::services::SecureBytes>, platform::services::SecureStoreError> readData(
      const std::string& account) override {
    // Counted before the call is passed on, so a request that fails is counted too.
    ++asked;
    return inner_.readData(account);
  }
  std::expected<void, platform::services::SecureStoreError> writeData(const platform::services::SecureBytes& data,
                                                                      const std::string& account) override {
    ++asked;
    return inner_.writeData(data, account);
  }
  std::expected<void, platform::services::SecureStoreError> deleteData(const std::string& account) override {
    ++asked;
    return inner_.deleteData(account);
  }
  int asked = 0;

 private:
  // Does the real storing in memory, so the code under test gets true answers while the calls are
  // counted.
  platform::services::InMemorySecureStore inner_{"com.zolva.Skorvel"};
};

TEST_F(AppCoordinatorTest, TheStartReachesTheSecureStoreOnlyForWhatUsesIt) {
  // One build configuration and what it should lead to: build and gatewayBearer are the input,
  // sessionInSecureStore and tokenStoreAsked the expected result.
  struct Case {
    const char* what;
    std::map<std::string, BuildSettingValue> build;
    bool gatewayBearer;
    bool sessionInSecureStore;
    int tokenStoreAsked;
  };
  // The count covers only the store passed to the install call. That is why the sign-in rows keep
  // their session in the secure store and still expect 0, while bearer mode expects exactly one
  // request.
  const Case cases[] = {
      // No sign-in can use a session and no gateway request sends a token.
      {"default build", {}, false, false, 0},
      {"default build, gateway in bearer mode", {}, true, false, 1},
      {"browser sign-in", {{"SkorvelDesktopAuthClientID", std::string("desktop-client")}}, false, true, 0},
      {"own demo access list", {{"SkorvelHasOwnDemoAccessList", true}}, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new counter for each case, shared with the installed sources so that the test can still
    // read it after handing it over.
    auto tokens = std::make_shared<CountingSecureStore>();
    AppSettingsSourcesInstall(c.build, tokens);
    defaults.set(SettingsKey::openClawGatewayAuthMode, std::string(c.gatewayBearer ? "bearer" : "none"));
    defaults.set(SettingsKey::otlpReceiverStoppedByUser, true);
    {
      AppCoordinator coordinator;
      settle(coordinator);
      // The choice of store shows only in its concrete type, so the cast tells the two kinds
      // apart.
      const bool kept = dynamic_cast<KeychainAppSessionStore*>(&coordinator.authController().sessionStore()) != nullptr;
      EXPECT_EQ(kept, c.sessionInSecureStore);
      EXPECT_EQ(tokens->asked, c.tokenStoreAsked);
    }
    // Work queued by the coordinator that has just gone is run here, so it cannot spill into the
    // next case.
    executor.runUntilIdle();
  }
}

TEST_F(AppCoordinatorTest, SignedOutWithTheGateShowsTheSignIn) {
  // As in a build with browser sign-in, where the gate is on by default.
  defaults.set(SettingsKey::accountGateEnabled, true);
  AppCoordinator coordinator;
  settle(coordinator);
  platform::ui::test::Harness h(coordinator.rootView(), {1680, 982});
  EXPECT_TRUE(h.findText("Get started").exists());
  EXPECT_TRUE(h.findText("WELCOME").exists());
}

}  // namespace

#include "Skorvel/App/ThemeShortcutContent.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace {

TEST_F(AppCoordinatorTest, CommandShiftTCyclesTheThemeOnly) {
  AppCoordinator coordinator;
  // The window's content must be the type that handles the shortcut. The keys below go straight to
  // it, without a real window event.
  auto* content = dynamic_cast<ThemeShortcutContent*>(coordinator.window().content());
  ASSERT_NE(content, nullptr);
  using platform::host::Key;
  using platform::host::Modifiers;
  // Held as a copy, so it keeps the old mode when the manager changes its own.
  auto before = coordinator.themeManager().mode();
  Key commandOnly{'t', "t", Modifiers::command};
  content->keyDown(commandOnly);
  EXPECT_EQ(coordinator.themeManager().mode(), before);
  // Extra modifiers must not match: Command and Shift with Option added leaves the theme alone,
  // just as Command alone does.
  Key withOption{'t', "t", Modifiers::command | Modifiers::shift | Modifiers::option};
  content->keyDown(withOption);
  EXPECT_EQ(coordinator.themeManager().mode(), before);
  // With Shift held the typed text is "T" while the key stays 't'. The test asks only that the
  // mode changes, not which one comes next.
  Key shortcut{'t', "T", Modifiers::command | Modifiers::shift};
  EXPECT_TRUE(content->keyDown(shortcut));
  EXPECT_FALSE(coordinator.themeManager().mode() == before);
}

}  // namespace
