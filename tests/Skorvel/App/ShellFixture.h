#pragma once

// Runs shell code as the application does, without a display: the offscreen Qt platform, a manual
// main executor, user defaults in memory, the caches folder (and so the log) in a fresh folder,
// and recording alert and panel presenters.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Host/Alert.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Panels.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppSettings.h"
#include "TempFolder.h"

struct RecordingAlerts final : platform::host::AlertPresenter {
  std::vector<platform::host::Alert> shown;
  int answer = 0;  // the index of the button every alert is answered with
  void present(const platform::host::Alert& alert, platform::host::Window*, platform::host::AlertCompletion done) override {
    shown.push_back(alert);
    if (done) done(answer);
  }
};

struct ScriptedPanels final : platform::host::PanelPresenter {
  std::optional<std::filesystem::path> folderAnswer;
  std::optional<std::filesystem::path> saveAnswer;
  int folderAsks = 0;
  int saveAsks = 0;
  platform::host::SaveOptions lastSave;
  platform::host::OpenFolderOptions lastFolder;
  bool lastFolderStartExisted = false;  // the folder it was to start in was there when asked
  void chooseFolder(const platform::host::OpenFolderOptions& options, platform::host::Window*,
                    platform::host::PathCompletion done) override {
    ++folderAsks;
    lastFolder = options;
    lastFolderStartExisted = options.directory && std::filesystem::is_directory(*options.directory);
    done(folderAnswer);
  }
  void chooseSaveLocation(const platform::host::SaveOptions& options, platform::host::Window*,
                          platform::host::PathCompletion done) override {
    ++saveAsks;
    lastSave = options;
    done(saveAnswer);
  }
};

// One process-wide application object and caches folder for the whole test program. The folder is
// made first, so that it is removed at exit after the application object and what it made.
inline platform::host::Application& testApplication() {
  static TempFolder caches;
  static const bool configured = [] {
    setenv("XDG_CACHE_HOME", caches.path().c_str(), 1);
    setenv("XDG_DATA_HOME", caches.path().c_str(), 1);  // the evaluation store
    setenv("ZOLVAVIEWER_RUNNING_TESTS", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
  }();
  (void)configured;
  static int argc = 1;
  static char name[] = "skorvel-tests";
  static char* argv[] = {name, nullptr};
  static platform::host::Application app(argc, argv);
  return app;
}

class ShellFixture : public ::testing::Test {
protected:
  void SetUp() override {
    testApplication();
    platform::concurrency::setMainExecutor(&executor);
    platform::host::setAlertPresenter(alerts);
    platform::host::setPanelPresenter(panels);
    AppSettingsSourcesInstall();
  }
  void TearDown() override {
    executor.runUntilIdle();
    platform::host::setAlertPresenter(nullptr);
    platform::host::setPanelPresenter(nullptr);
    skorvel::AppSettings::resetSourcesForTesting();
    platform::concurrency::setMainExecutor(nullptr);
  }

  void AppSettingsSourcesInstall(std::map<std::string, skorvel::BuildSettingValue> buildSettings = {},
                                 std::shared_ptr<platform::services::SecureStoring> tokenStore = nullptr,
                                 std::vector<std::string> arguments = {"skorvel"}) {
    skorvel::AppSettings::Sources sources;
    sources.defaults = &defaults;
    sources.environment = [this](const std::string& name) -> std::optional<std::string> {
      auto it = environment.find(name);
      return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    sources.arguments = std::move(arguments);
    sources.buildSettings = std::move(buildSettings);
    sources.tokenStore = tokenStore ? std::move(tokenStore)
                                    : std::make_shared<platform::services::InMemorySecureStore>("com.zolva.Skorvel");
    skorvel::AppSettings::overrideSourcesForTesting(std::move(sources));
  }

  // The log's lines so far.
  static std::vector<std::string> logLines() {
    skorvel::AppLog::shared().flush();
    std::ifstream in(skorvel::AppLog::shared().fileURL());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static bool logHas(std::string_view part) {
    for (const auto& line : logLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  platform::concurrency::ManualExecutor executor;
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  std::map<std::string, std::string> environment;
  std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
  std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
};
