#pragma once
// A shell over the real application state and sign-in controller: settings in memory with the
// traces folder in a fresh temporary folder, a manual main executor, and the theme, state,
// sign-in controller and shell settings in the view's environment.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <fmt/format.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Host/Panels.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Shell/Root/CommandCenterView.h"
#include "Skorvel/Shell/ShellSettings.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "tests/support/FreeLoopbackPort.h"
#include "tests/support/OneSpanTraceFile.h"

namespace shelltest {

namespace fs = std::filesystem;

// Installed before anything that posts to the main executor, removed after everything else.
struct Scope {
  platform::concurrency::ManualExecutor manual;
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  std::shared_ptr<platform::services::InMemorySecureStore> secureStore =
      std::make_shared<platform::services::InMemorySecureStore>("com.zolva.Skorvel");
  fs::path folder;

  Scope() {
    platform::concurrency::setMainExecutor(&manual);
    static std::atomic<int> counter{0};
    folder = fs::temp_directory_path() / fmt::format("shell-test-{}-{}-{}", ::getpid(), counter++, std::random_device{}());
    fs::create_directories(folder / "traces");
    skorvel::AppSettings::Sources sources;
    sources.defaults = &defaults;
    sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    sources.arguments = {"skorvel"};
    sources.tokenStore = secureStore;
    skorvel::AppSettings::overrideSourcesForTesting(std::move(sources));
    defaults.set(skorvel::SettingsKey::tracesDirectoryPath, (folder / "traces").string());
    // The Dashboard page starts the receiver when it shows: never on the machine's default port.
    defaults.set(skorvel::SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
  }
  ~Scope() {
    manual.runUntilIdle();
    skorvel::AppSettings::resetSourcesForTesting();
    platform::concurrency::setMainExecutor(nullptr);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

struct Fixture {
  Scope scope;
  // What the folder chooser answers (none: cancelled) and how often it was asked.
  std::optional<fs::path> chosenFolder;
  int folderAsks = 0;
  platform::host::OpenFolderOptions lastFolderOptions;
  skorvel::ZolvaThemeManager theme{scope.defaults};
  std::unique_ptr<skorvel::AppState> state = std::make_unique<skorvel::AppState>(environment());
  skorvel::AppState& app = *state;
  skorvel::AppAuthController auth{std::make_shared<skorvel::MemoryAppSessionStore>()};
  skorvel::shell::ShellSettings settings;

  Fixture() { settle(); }
  ~Fixture() {
    state.reset();
    scope.manual.runUntilIdle();
  }

  skorvel::AppStateEnvironment environment() {
    skorvel::AppStateEnvironment env;
    env.secureStore = scope.secureStore;
    env.writeLogLine = [](std::string) {};
    env.ollamaLogsDirectory = scope.folder / "ollama";
    env.watcherQueue = &scope.manual;
    env.chooseFolder = [this](const platform::host::OpenFolderOptions& options, platform::host::PathCompletion done) {
      ++folderAsks;
      lastFolderOptions = options;
      done(chosenFolder);
    };
    return env;
  }

  platform::ui::View wrap(platform::ui::View v) {
    return v.environment(theme).environment(app).environment(auth).environment(settings);
  }

  fs::path tracesFolder() const { return scope.folder / "traces"; }

  // Runs the main executor until no trace load runs (loads finish on worker threads).
  void settle() {
    ASSERT_TRUE(scope.manual.runUntil([&] { return !app.traceReloadCoordinator().isRunning(); }));
    scope.manual.runUntilIdle();
  }

  // A trace file of one span in the traces folder (or `folder`).
  void writeTraceFile(const std::string& name, std::uint64_t traceLo, std::optional<fs::path> folder = std::nullopt) {
    skorvel::test::writeOneSpanTraceFile(folder.value_or(tracesFolder()), name, traceLo);
  }

  // Starts the real receiver on a free loopback port and waits until it listens.
  void startReceiver() {
    scope.defaults.set(skorvel::SettingsKey::otlpReceiverBindAll, false);
    scope.defaults.set(skorvel::SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
    app.startOTLPReceiver();
    ASSERT_TRUE(scope.manual.runUntil([&] { return app.otlpReceiver() && app.otlpReceiver()->isRunning(); }));
  }

  void applyDemoData() { app.applyDemoData(skorvel::ZolvaViewerDemoData::make(platform::foundation::currentDate())); }

  // Signs in without the demo access form.
  void signIn() {
    skorvel::AppSessionSnapshot s;
    s.userID = "u1";
    s.expiresAt = auth.now() + 3600;
    auth.persist(s);
  }
};

}  // namespace shelltest
