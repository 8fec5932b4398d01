#pragma once

// Builds and owns every long-lived object of the application (model, sign-in, update model, theme,
// updater, main window, secondary windows, menu) in a fixed order and is the target of every menu
// command. One per process, main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"
#include "Skorvel/App/MainMenuCoordinating.h"

namespace platform::host {
class MainMenu;
class Window;
}  // namespace platform::host
namespace platform::ui {
struct ObservationSubscriber;
struct OpenURLAction;
}  // namespace platform::ui

namespace skorvel {

class AppAuthController;
class AppState;
class OnboardingWindowController;
class QuickstartWindowController;
class RelativeClock;
class UpdateCheckModel;
class UpdaterController;
class ZolvaThemeManager;
namespace shell {
struct ShellSettings;
}  // namespace shell

// What differs from the application's own start-up.
struct AppCoordinatorOptions {
  // The OTLP receiver and the folder watcher follow the settings; off, neither starts.
  bool startsLiveSources = true;
};

class AppCoordinator final : public MainMenuCoordinating {
public:
  static constexpr const char* mainWindowTitle = "Zolva Trace Viewer";

  explicit AppCoordinator(AppCoordinatorOptions options = {});
  ~AppCoordinator() override;
  AppCoordinator(const AppCoordinator&) = delete;
  AppCoordinator& operator=(const AppCoordinator&) = delete;

  void start();
  void showMainWindow();

  // Menu commands.
  void showAbout() override;
  void checkForUpdates() override;
  void showQuickstart() override;
  void chooseTracesFolder() override;
  void openTracesFolder() override;
  void exportDiagnostics() override;
  void reloadTraces() override;
  void toggleWatchTracesFolder() override;
  void openPrivacyPolicy() override;
  void openEULA() override;
  void toggleCrashReporting() override;
  void toggleAutomaticUpdateChecks() override;
  void revealCrashReports() override;
  bool isEnabled(Command command) const override;
  bool isChecked(Command command) const override;

  // For tests and the delegate.
  platform::host::Window& window() const { return *window_; }
  platform::host::MainMenu& mainMenu() const { return *menu_; }
  AppState& appState() const { return *appState_; }
  AppAuthController& authController() const { return *authController_; }
  RelativeClock& relativeClock() const { return *relativeClock_; }
  ZolvaThemeManager& themeManager() const { return *themeManager_; }
  UpdateCheckModel& updateCheckModel() const { return *updateCheckModel_; }
  OnboardingWindowController* onboardingWindowController() const { return onboardingWindowController_.get(); }
  QuickstartWindowController* quickstartWindowController() const { return quickstartWindowController_.get(); }
  bool hasSavedMainWindowFrame() const { return hasSavedMainWindowFrame_; }
  // The main window's root: CommandCenterView with the long-lived objects in its environment.
  platform::ui::View rootView() const;

private:
  void showOnboarding();
  // Records onboarding as done and closes the first-run window (Done, or the first trace).
  void completeOnboarding();
  // The setup is done once a trace is loaded: the first-run window then goes, as on Done, instead
  // of staying over the data.
  void watchForFirstTrace();
  void completeOnboardingOnceTraced();
  // Logged, then shown as a sheet on the main window; `buttons` empty: a single "OK".
  void presentErrorAlert(const std::string& message, const std::string& error, std::vector<std::string> buttons = {},
                         std::function<void(int)> done = {});

  std::unique_ptr<UpdaterController> updaterController_;
  std::unique_ptr<AppState> appState_;
  std::unique_ptr<AppAuthController> authController_;
  std::unique_ptr<UpdateCheckModel> updateCheckModel_;
  std::unique_ptr<RelativeClock> relativeClock_;
  std::unique_ptr<ZolvaThemeManager> themeManager_;
  // What the shell reads from the settings at drawing time, and its folder chooser.
  std::unique_ptr<shell::ShellSettings> shellSettings_;
  // Links of the pages open with the desktop's handler.
  std::unique_ptr<platform::ui::OpenURLAction> openURL_;
  bool hasSavedMainWindowFrame_ = false;
  std::shared_ptr<platform::host::Window> window_;
  std::unique_ptr<platform::host::MainMenu> menu_;
  std::unique_ptr<OnboardingWindowController> onboardingWindowController_;
  std::shared_ptr<OnboardingWindowController> closingOnboardingWindow_;  // until its window has closed
  std::unique_ptr<QuickstartWindowController> quickstartWindowController_;
  // Told of every change of the loaded traces while the first-run window waits for the first.
  std::shared_ptr<platform::ui::ObservationSubscriber> firstTraceWatch_;
  // Handed to callbacks that may outlive the coordinator; they check it before touching us.
  std::shared_ptr<AppCoordinator*> self_;
};

}  // namespace skorvel
