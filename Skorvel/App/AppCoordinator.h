#pragma once

// Builds and owns every long-lived object of the application (model, sign-in, update model, theme,
// updater, main window, secondary windows, menu) in a fixed order and is the target of every menu
// command. One per process, main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/View.h"
#include "Skorvel/App/MainMenuCoordinating.h"

namespace platform::host {
class MainMenu;
class Window;
}  // namespace platform::host

namespace skorvel {

class OnboardingWindowController;
class QuickstartWindowController;
class UpdateCheckModel;
class UpdaterController;
class ZolvaThemeManager;
namespace standin {
class AppAuthController;
class AppState;
}  // namespace standin
namespace shell {
class AppAuthController;
class AppState;
struct ShellSettings;
}  // namespace shell

class AppCoordinator final : public MainMenuCoordinating {
public:
  static constexpr const char* mainWindowTitle = "Zolva Trace Viewer";
  static constexpr const char* demoWorkspaceName = "Demo Workspace";

  AppCoordinator();
  ~AppCoordinator() override;
  AppCoordinator(const AppCoordinator&) = delete;
  AppCoordinator& operator=(const AppCoordinator&) = delete;

  void start();
  void showMainWindow();

  // Menu commands.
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
  standin::AppState& appState() const { return *appState_; }
  standin::AppAuthController& authController() const { return *authController_; }
  ZolvaThemeManager& themeManager() const { return *themeManager_; }
  UpdateCheckModel& updateCheckModel() const { return *updateCheckModel_; }
  OnboardingWindowController* onboardingWindowController() const { return onboardingWindowController_.get(); }
  QuickstartWindowController* quickstartWindowController() const { return quickstartWindowController_.get(); }
  bool hasSavedMainWindowFrame() const { return hasSavedMainWindowFrame_; }

private:
  // The themed shell over its stand-in state and sign-in (demo mode signs in at once).
  platform::ui::View makeRootView();
  void showOnboarding();
  void presentErrorAlert(const std::string& message, const std::string& error);

  std::unique_ptr<UpdaterController> updaterController_;
  std::unique_ptr<standin::AppState> appState_;
  std::unique_ptr<standin::AppAuthController> authController_;
  // What the themed shell reads until the real application state and sign-in replace both sets.
  std::unique_ptr<shell::AppState> shellAppState_;
  std::unique_ptr<shell::AppAuthController> shellAuthController_;
  std::unique_ptr<shell::ShellSettings> shellSettings_;
  std::unique_ptr<UpdateCheckModel> updateCheckModel_;
  std::unique_ptr<ZolvaThemeManager> themeManager_;
  bool hasSavedMainWindowFrame_ = false;
  std::shared_ptr<platform::host::Window> window_;
  std::unique_ptr<platform::host::MainMenu> menu_;
  std::unique_ptr<OnboardingWindowController> onboardingWindowController_;
  std::unique_ptr<QuickstartWindowController> quickstartWindowController_;
  // Handed to callbacks that may outlive the coordinator; they check it before touching us.
  std::shared_ptr<AppCoordinator*> self_;
};

}  // namespace skorvel
