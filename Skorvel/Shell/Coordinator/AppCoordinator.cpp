/*
 * Builds the application's long-lived objects, wires them into the main window and the menu, and
 * carries out the menu's commands. The constructor makes the state, account, theme and settings
 * objects first, because the root view takes references to them; start then places and shows the
 * window and may open onboarding. Onboarding ends either through its own action or when a first
 * trace arrives, and both ways meet in completeOnboarding. Callbacks that can outlive the
 * coordinator hold a weak pointer to a shared cell, which the destructor sets to null. Errors go
 * through one function that logs them and shows an alert on the main window.
 */
#include "Skorvel/Shell/Coordinator/AppCoordinator.h"

#include <fmt/format.h>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Host/Alert.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/MainMenu.h"
#include "Platform/Host/Panels.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/Host/Workspace.h"
#include "Platform/Services/StandardFolders.h"
#include "Platform/UI/Observable.h"
#include "Platform/UI/OpenURLAction.h"
#include "Skorvel/App/AboutPanel.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppRuntime.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/App/DefaultsFrameStore.h"
#include "Skorvel/App/DiagnosticsExporter.h"
#include "Skorvel/App/MainMenuBuilder.h"
#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"
#include "Skorvel/App/MainWindowPlacement.h"
#include "Skorvel/App/OnboardingWindows.h"
#include "Skorvel/App/ThemeShortcutContent.h"
#include "Skorvel/App/UpdateCheckModel.h"
#include "Skorvel/App/UpdaterController.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/RelativeClock.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/AppSessionStore.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Shell/Root/CommandCenterView.h"
#include "Skorvel/Shell/Root/SetupPageLandmarks.h"
#include "Skorvel/Shell/ShellSettings.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace fs = std::filesystem;

namespace {

// Log lines are handed to the log's queue; nobody waits for them.
void logInfo(std::string line) { AppLog::shared().info(std::move(line)); }

const char* flag(bool on) { return on ? "true" : "false"; }

// Neither an update feed nor an update back-end exists in this build.
bool updateFeedConfigured() { return false; }

// These are the detail texts under an alert's headline. The commands pass them by hand where there
// is no system error to quote.
constexpr const char* kNoSuchFile = "The file doesn't exist.";
constexpr const char* kFeatureUnsupported = "The operation is not supported.";
constexpr const char* kNoFileManager = "No file manager opened the traces folder. It is here:";

}  // namespace

// self_ is a shared cell holding this pointer, not ownership of the coordinator. A callback locks
// its weak copy and then also checks the pointer inside, because the lock can succeed while the
// destructor has already cleared the cell.
AppCoordinator::AppCoordinator(AppCoordinatorOptions startOptions) : self_(std::make_shared<AppCoordinator*>(this)) {
  updaterController_ = std::make_unique<UpdaterController>();
  // Demo mode: the built-in demo data instead of the traces folder, the receiver and the watcher.
  std::optional<ZolvaViewerDemoData> demoData;
  if (AppSettings::isDemoModeEnabled()) demoData = ZolvaViewerDemoData::make(platform::foundation::currentDate());
  // Counted now because demoData is moved into the environment a few lines further on, while the
  // demo entitlements need the number much later.
  const std::size_t demoTraceCount = demoData ? demoData->traces.size() : 0;
  std::weak_ptr<AppCoordinator*> weak = self_;
  AppStateEnvironment environment;
  environment.demoData = std::move(demoData);
  // Evaluation data lives on disk; demo mode never loads it and keeps its own in memory.
  environment.evalStore = std::make_shared<EvalStore>(EvalStore::defaultDirectoryURL(AppSettings::bundleIdentifier()));
  environment.evalRunner = std::make_shared<EvalRunner>();
  environment.startsLiveSources = startOptions.startsLiveSources;
  // The sidebar's folder chooser opens as a sheet on the main window, like the menu's.
  environment.chooseFolder = [weak](const platform::host::OpenFolderOptions& options, platform::host::PathCompletion done) {
    // Runs long after this constructor, so window_ is looked up at the time of the call; at this
    // point it does not exist yet. If the coordinator is gone, the chooser still opens, without a
    // parent window.
    auto alive = weak.lock();
    platform::host::panelPresenter().chooseFolder(options, alive && *alive ? (*alive)->window_.get() : nullptr,
                                                  std::move(done));
  };
  // The environment has to be complete here, since it is moved into the state and later changes to
  // the local variable would have no effect.
  appState_ = std::make_unique<AppState>(std::move(environment));
  if (AppSettings::isDemoModeEnabled()) {
    // Signed in at once, in memory only, so the account gate passes without a network.
    authController_ = std::make_unique<AppAuthController>(std::make_shared<MemoryAppSessionStore>());
    // The session is stored before the entitlements are set on top of it, and it takes its time
    // from the controller's own clock.
    authController_->persist(demoWorkspaceSession(authController_->now()));
    authController_->setCurrentEntitlements(demoWorkspaceEntitlements(demoTraceCount));
  } else if (!AppSettings::isSignInConfigured()) {
    // No sign-in of this build could have stored a session or use one: the secure store (the
    // Secret Service, which may start a bus and a keyring daemon) is left alone.
    authController_ = std::make_unique<AppAuthController>(std::make_shared<MemoryAppSessionStore>());
  } else {
    authController_ = std::make_unique<AppAuthController>();
  }
  updateCheckModel_ = std::make_unique<UpdateCheckModel>(std::make_shared<UpdateCheckService>());
  relativeClock_ = std::make_unique<RelativeClock>();
  themeManager_ = std::make_unique<ZolvaThemeManager>(AppSettings::defaults());
  // Asked before the window is created with its autosave name, so the answer speaks of a frame
  // left by an earlier run and not of one this window stores. start passes it on to the initial
  // placement.
  hasSavedMainWindowFrame_ = MainWindowPlacement::hasSavedFrame(AppSettings::defaults(), AppSettings::bundleIdentifier());

  shellSettings_ = std::make_unique<shell::ShellSettings>();
  // These are functions rather than values, so each call reads the current setting and a change
  // needs no rebuild of this object.
  shellSettings_->isAccountGateEnabled = [] { return AppSettings::isAccountGateEnabled(); };
  shellSettings_->receiverBindAll = [] { return AppSettings::defaults().boolForKey(SettingsKey::otlpReceiverBindAll); };
  shellSettings_->receiverPort = [] { return std::int64_t(AppSettings::otlpReceiverPort()); };

  // Links opened from inside the views go through the same Workspace call that the menu commands
  // use.
  openURL_ = std::make_unique<platform::ui::OpenURLAction>(
      platform::ui::OpenURLAction{[](const std::string& url) { return platform::host::Workspace::openURL(url); }});

  platform::host::WindowOptions options;
  options.title = mainWindowTitle;
  options.initialSize = QSize(int(MainWindowPlacement::preferredContentWidth),
                              int(MainWindowPlacement::preferredContentHeight));
  options.minimumSize = QSize(960, 600);
  options.frameAutosaveName = MainWindowPlacement::frameAutosaveName;
  options.isMain = true;
  window_ = std::make_shared<platform::host::Window>(options, std::make_shared<DefaultsFrameStore>(AppSettings::defaults()));
  // The window keeps the desktop's own (dark) frame; the theme decides the content's look.
  window_->setContent(std::make_unique<ThemeShortcutContent>(
      std::make_unique<platform::host::ViewHostContent>(rootView()),
      [theme = themeManager_.get()] { theme->cycle(); }));
  // The application keeps a raw pointer to the window, which is why the destructor takes it back.
  // There may be no application object, so every use of it here is guarded.
  if (auto* app = platform::host::Application::shared()) app->setMainWindow(window_.get());
  // Comes last because the menu is given this coordinator and the window, and both must be fully
  // set up by then.
  menu_ = MainMenuBuilder::install(*this, *window_);
}

// Dereferences the owned objects, so it may be called only once all of them exist; in the
// constructor that is just before the window gets its content. The follow-up store is the one
// entry that is shared rather than owned here.
platform::ui::View AppCoordinator::rootView() const {
  return platform::ui::View(shell::CommandCenterView{})
      .environment(*appState_)
      .environment(*authController_)
      .environment(*updateCheckModel_)
      .environment(*relativeClock_)
      .environment(*themeManager_)
      .environment(*shellSettings_)
      .environment(*openURL_)
      .environment(SessionFollowUpStore::shared());
}

// The cell is cleared before any member is destroyed, so a callback that fires during or after the
// teardown finds null and returns.
AppCoordinator::~AppCoordinator() {
  *self_ = nullptr;
  // Unregisters the window only while it is still the registered one, so a main window set by
  // someone else stays in place.
  if (auto* app = platform::host::Application::shared(); app && app->mainWindow() == window_.get()) {
    app->setMainWindow(nullptr);
  }
}

void AppCoordinator::start() {
  relativeClock_->start();
  // Placement takes three steps: a first position before the window is visible, a correction right
  // after it is shown, and another once layout has run. The result of the first step is handed to
  // the other two so that they treat the window the same way.
  bool used = MainWindowPlacement::applyInitialPlacement(*window_, hasSavedMainWindowFrame_,
                                                         MainWindowPlacement::mainScreenVisibleFrame());
  window_->show();
  MainWindowPlacement::finalizeLaunchPlacement(*window_, used, MainWindowPlacement::mainScreenVisibleFrame());
  MainWindowPlacement::finalizeLaunchPlacementAfterLayout(window_, used);
  if (auto* app = platform::host::Application::shared()) app->activate();
  logInfo("app.start");
  // Demo mode runs no receiver and already holds its traces: there is nothing to set up, and
  // its traces are not the user's first.
  if (!AppSettings::defaults().boolForKey(SettingsKey::didCompleteOnboarding) && !appState_->isDemoMode())
    showOnboarding();
}

void AppCoordinator::showMainWindow() {
  // A frame is recovered only for a hidden window; one that is on screen stays where the user put
  // it.
  if (!window_->isVisible()) {
    MainWindowPlacement::recoverCurrentFrameIfNeeded(*window_, MainWindowPlacement::mainScreenVisibleFrame());
  }
  window_->show();
  window_->raise();
  if (auto* app = platform::host::Application::shared()) app->activate();
}

void AppCoordinator::showOnboarding() {
  // While an onboarding window is up, a second call does nothing, so neither the window nor the
  // trace watch is set up twice. After completion the pointer is empty and onboarding can be
  // opened again.
  if (onboardingWindowController_) return;
  std::weak_ptr<AppCoordinator*> weak = self_;
  // Turns a member function into a callback that does nothing once the coordinator is gone. Used
  // for the actions that have no meaning without it.
  auto with = [weak](void (AppCoordinator::*action)()) {
    return [weak, action] {
      if (auto alive = weak.lock(); alive && *alive) ((*alive)->*action)();
    };
  };
  OnboardingActions actions;
  actions.openTracesFolder = with(&AppCoordinator::openTracesFolder);
  actions.chooseTracesFolder = with(&AppCoordinator::chooseTracesFolder);
  actions.toggleWatchFolder = with(&AppCoordinator::toggleWatchTracesFolder);
  actions.showQuickstart = with(&AppCoordinator::showQuickstart);
  actions.complete = [weak] {
    if (auto alive = weak.lock(); alive && *alive) {
      (*alive)->completeOnboarding();
    } else {
      // Even without a coordinator the completion is recorded; otherwise the next launch would
      // show onboarding again.
      AppSettings::defaults().set(SettingsKey::didCompleteOnboarding, true);
    }
  };
  onboardingWindowController_ = std::make_unique<OnboardingWindowController>(std::move(actions), *themeManager_);
  // Stays empty without a main window. Otherwise it lists the areas of the setup page the
  // onboarding window should not cover, worked out from the content frame, the sidebar state and
  // whether an error is showing.
  std::vector<PlacementRect> keepClear;
  if (window_) {
    const QRect content = window_->contentFrame();
    keepClear = shell::setupPageLandmarks(
        {double(content.x()), double(content.y()), double(content.width()), double(content.height())},
        appState_->sidebarCollapsed.peek(), appState_->errorMessage.peek().has_value());
  }
  onboardingWindowController_->showWindow(window_.get(), keepClear);
  // Must follow the creation of the controller: if traces are already loaded, this completes
  // onboarding at once, and completeOnboarding needs the controller to close its window.
  watchForFirstTrace();
}

void AppCoordinator::completeOnboarding() {
  // The flag is stored and the watch dropped before the early return, so a call without an open
  // window still ends onboarding, and a repeated call is harmless.
  AppSettings::defaults().set(SettingsKey::didCompleteOnboarding, true);
  firstTraceWatch_.reset();
  if (!onboardingWindowController_) return;
  // Kept until the window has closed (it may first hand the keyboard focus to the main window),
  // and dropped in a job after that: a callback running then may belong to the window's view.
  closingOnboardingWindow_ = std::move(onboardingWindowController_);
  std::weak_ptr<AppCoordinator*> weak = self_;
  // Registered before close is called, so the notice is not missed if the window closes within
  // that call.
  closingOnboardingWindow_->window().observeClose([weak] {
    auto alive = weak.lock();
    if (!alive || !*alive || !(*alive)->closingOnboardingWindow_) return;
    // Taking the controller out of the member makes a second close notice return early. It becomes
    // a shared pointer so that the lambda holding it can be copied.
    std::shared_ptr<OnboardingWindowController> closed(std::move((*alive)->closingOnboardingWindow_));
    // The job's body is empty on purpose: it holds the last reference, and dropping the job
    // destroys the controller after this callback has returned.
    platform::concurrency::mainExecutor().post([closed] {});
  });
  closingOnboardingWindow_->window().close();
}

void AppCoordinator::watchForFirstTrace() {
  std::weak_ptr<AppCoordinator*> weak = self_;
  // Assigning a new subscriber releases the previous one, so at most one watch is held.
  firstTraceWatch_ = std::make_shared<platform::ui::ObservationSubscriber>();
  // Told while the traces are being assigned: looked at in a job of its own, once they are in.
  firstTraceWatch_->onChange = [weak] {
    platform::concurrency::mainExecutor().post([weak] {
      if (auto alive = weak.lock(); alive && *alive) (*alive)->completeOnboardingOnceTraced();
    });
  };
  {
    // Reading the traces inside this scope is what subscribes to them; the value itself is not
    // needed. The braces end the scope before the check that follows, so reads made there are not
    // recorded by it.
    platform::ui::ObservationRegistrar::Scope reads(firstTraceWatch_);
    (void)appState_->traces();
  }
  // Traces that were there before the watch began cause no change notice, so they are checked for
  // directly.
  completeOnboardingOnceTraced();
}

void AppCoordinator::completeOnboardingOnceTraced() {
  // A job posted before onboarding was completed may still run afterwards; the empty watch tells
  // it that there is nothing left to do.
  if (!firstTraceWatch_ || appState_->traces().empty()) return;
  logInfo("onboarding.complete reason=first_trace");
  completeOnboarding();
}

void AppCoordinator::showQuickstart() {
  // Created on first use and then kept, so later calls show the same window again.
  if (!quickstartWindowController_) quickstartWindowController_ = std::make_unique<QuickstartWindowController>();
  quickstartWindowController_->showWindow();
}

// Logs the error before showing it, so the log has a record whatever the user does with the alert.
// The callback receives the index of the pressed button, counted from 0 in the order given, and
// may be left empty.
void AppCoordinator::presentErrorAlert(const std::string& message, const std::string& error,
                                       std::vector<std::string> buttons, std::function<void(int)> done) {
  AppLog::shared().error("ui.alert message=" + message + " error=" + AppLog::field(error));
  platform::host::presentAlert(
      platform::host::Alert{message, error, platform::host::AlertStyle::warning, std::move(buttons)}, window_.get(),
      [done = std::move(done)](int button) {
        if (done) done(button);
      });
}

void AppCoordinator::reloadTraces() { appState_->requestReload(); }

void AppCoordinator::showAbout() {
  platform::host::presentAlert(aboutAlert(AboutDetails::current()), window_.get(), [](int) {});
}

void AppCoordinator::openTracesFolder() {
  fs::path folder = AppSettings::tracesDirectoryURL();
  logInfo("traces.open_folder path=" + AppLog::field(folder.string()));
  // With an error code, create_directories reports failure without throwing, and a folder that
  // already exists is not an error.
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    presentErrorAlert("Could not create traces folder.", ec.message());
    return;
  }
  // Where no file manager takes it, the path is shown to be copied and opened by hand.
  std::weak_ptr<AppCoordinator*> weak = self_;
  // Made absolute because it goes into a file URL and may be shown to the user. It is captured by
  // value, since the answer can arrive after this function has returned.
  const std::string path = fs::absolute(folder).string();
  platform::host::Workspace::openURL(platform::host::Workspace::fileURL(path), [weak, path](bool opened) {
    auto alive = weak.lock();
    if (opened || !alive || !*alive) return;
    (*alive)->presentErrorAlert(kNoFileManager, path, {"OK", "Copy Path"}, [path](int button) {
      // Index 1 is "Copy Path" in the list {"OK", "Copy Path"}; reordering the buttons means
      // changing this number.
      if (button == 1) platform::host::Pasteboard::setString(path);
    });
  });
}

void AppCoordinator::chooseTracesFolder() {
  platform::host::OpenFolderOptions options;
  options.title = "Choose Traces Folder";
  options.prompt = "Use This Folder";
  options.directory = AppSettings::tracesDirectoryURL();
  // Made first where nothing was written to it yet (demo mode writes nothing): the dialog would
  // start in the nearest folder above it. Should it fail, the dialog starts there all the same.
  std::error_code ignored;
  fs::create_directories(*options.directory, ignored);
  std::weak_ptr<AppCoordinator*> weak = self_;
  platform::host::panelPresenter().chooseFolder(options, window_.get(), [weak](std::optional<fs::path> chosen) {
    auto alive = weak.lock();
    // An empty choice means the dialog was cancelled, and the current folder stays in use.
    if (!alive || !*alive || !chosen) return;
    AppLog::shared().info("traces.choose_folder path=" + AppLog::field(chosen->string()));
    // The line goes first, then the model changes folder.
    AppLog::shared().flush();
    (*alive)->appState_->configureTracesDirectory(*chosen);
  });
}

void AppCoordinator::toggleWatchTracesFolder() {
  // The stored setting decides the direction. The log line reads it again after the call, so it
  // reports the resulting state and not the intended one.
  if (AppSettings::defaults().boolForKey(SettingsKey::watchTracesDirectory)) {
    appState_->stopWatching();
  } else {
    appState_->startWatching();
  }
  logInfo(std::string("traces.toggle_watch enabled=") +
          flag(AppSettings::defaults().boolForKey(SettingsKey::watchTracesDirectory)));
}

void AppCoordinator::checkForUpdates() {
  logInfo("updates.check");
  // The two conditions are checked in turn, each with its own alert, and the updater is reached
  // only past both. isEnabled tests the same pair for the menu item.
  if (!updaterController_->updater()) {
    presentErrorAlert("Updates are not available in this build.", kFeatureUnsupported);
    return;
  }
  if (!updateFeedConfigured()) {
    presentErrorAlert("Updates are not configured.", kNoSuchFile);
    return;
  }
  updaterController_->checkForUpdates();
}

void AppCoordinator::exportDiagnostics() {
  logInfo("export.diagnostics");
  DiagnosticsExporter::exportFrom(window_.get(), AppSettings::tracesDirectoryURL());
}

void AppCoordinator::openPrivacyPolicy() {
  // The menu item is disabled under the same condition through isEnabled; the alert answers a call
  // that arrives some other way.
  auto url = LegalDocs::url(LegalDocs::privacyPolicyKey);
  if (!url) {
    presentErrorAlert("Privacy Policy URL is not configured.", kNoSuchFile);
    return;
  }
  platform::host::Workspace::openURL(*url);
}

void AppCoordinator::openEULA() {
  // Follows the same pattern as the privacy policy, with its own key, and isEnabled asks for this
  // key as well.
  auto url = LegalDocs::url(LegalDocs::eulaKey);
  if (!url) {
    presentErrorAlert("EULA URL is not configured.", kNoSuchFile);
    return;
  }
  platform::host::Workspace::openURL(*url);
}

void AppCoordinator::toggleCrashReporting() {
  auto& defaults = AppSettings::defaults();
  // Flips the stored value; the log line reads it back so that it shows what was actually saved.
  defaults.set(SettingsKey::crashReportingEnabled, !defaults.boolForKey(SettingsKey::crashReportingEnabled));
  logInfo(std::string("privacy.toggle_crash_reporting enabled=") +
          flag(defaults.boolForKey(SettingsKey::crashReportingEnabled)));
}

void AppCoordinator::toggleAutomaticUpdateChecks() {
  auto& defaults = AppSettings::defaults();
  bool on = !defaults.boolForKey(SettingsKey::automaticUpdateChecksEnabled);
  // The choice is stored even when there is no updater, so it is not lost; a present updater is
  // also told at once.
  defaults.set(SettingsKey::automaticUpdateChecksEnabled, on);
  logInfo(std::string("privacy.toggle_auto_update_checks enabled=") + flag(on));
  if (auto* updater = updaterController_->updater()) updater->setAutomaticallyChecksForUpdates(on);
}

void AppCoordinator::revealCrashReports() {
  // Core dumps and crash logs of the desktop live under the XDG state folder.
  fs::path folder = platform::services::StandardFolders::home() / ".local" / "state" / "Skorvel" / "crash-reports";
  platform::host::Workspace::openURL(platform::host::Workspace::fileURL(folder));
}

// Only commands with a precondition are listed. A new command is enabled by default, so one that
// can be unavailable needs its own case here.
bool AppCoordinator::isEnabled(Command command) const {
  switch (command) {
    case Command::checkForUpdates: return updateFeedConfigured() && updaterController_->updater() != nullptr;
    case Command::openPrivacyPolicy: return LegalDocs::url(LegalDocs::privacyPolicyKey).has_value();
    case Command::openEULA: return LegalDocs::url(LegalDocs::eulaKey).has_value();
    default: return true;
  }
}

// Reads the stored settings on every call, the same keys the toggle commands act on, so the marks
// need no separate state. Commands that are not toggles fall through to false.
bool AppCoordinator::isChecked(Command command) const {
  auto& defaults = AppSettings::defaults();
  switch (command) {
    case Command::toggleWatchTracesFolder: return defaults.boolForKey(SettingsKey::watchTracesDirectory);
    case Command::toggleCrashReporting: return defaults.boolForKey(SettingsKey::crashReportingEnabled);
    case Command::toggleAutomaticUpdateChecks: return defaults.boolForKey(SettingsKey::automaticUpdateChecksEnabled);
    default: return false;
  }
}

}  // namespace skorvel
