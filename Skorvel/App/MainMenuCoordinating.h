#pragma once

// The commands the main menu needs from its target; each ignores its sender.

namespace skorvel {

class MainMenuCoordinating {
public:
  virtual ~MainMenuCoordinating() = default;
  virtual void showAbout() = 0;
  virtual void checkForUpdates() = 0;
  virtual void showQuickstart() = 0;
  virtual void chooseTracesFolder() = 0;
  virtual void openTracesFolder() = 0;
  virtual void exportDiagnostics() = 0;
  virtual void reloadTraces() = 0;
  virtual void toggleWatchTracesFolder() = 0;
  virtual void openPrivacyPolicy() = 0;
  virtual void openEULA() = 0;
  virtual void toggleCrashReporting() = 0;
  virtual void toggleAutomaticUpdateChecks() = 0;
  virtual void revealCrashReports() = 0;

  // Enabling and check marks, asked each time a menu opens or a key equivalent fires.
  enum class Command {
    showAbout, checkForUpdates, showQuickstart, chooseTracesFolder, openTracesFolder, exportDiagnostics, reloadTraces,
    toggleWatchTracesFolder, openPrivacyPolicy, openEULA, toggleCrashReporting, toggleAutomaticUpdateChecks,
    revealCrashReports
  };
  virtual bool isEnabled(Command command) const = 0;
  virtual bool isChecked(Command command) const = 0;
};

}  // namespace skorvel
