/*
 * Gives AppState in-memory or temporary replacements for its settings, secure store, log and
 * service browser, so that a test can drive it step by step. A test stores settings and writes
 * trace files, builds the state with make() or from an adjusted environment(), then runs `manual`
 * until the awaited condition holds. Work queued on the main executor waits until the test runs
 * it. The state uses the fixture's members, so it must be destroyed before them.
 */
#pragma once
// A fresh settings domain, a temporary traces folder and a manual main executor per test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "tests/Skorvel/AppState/FakeDnsSdBrowser.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace skorvel::test {

namespace fs = std::filesystem;
namespace tk = zolva::tracekit;
using namespace std::chrono_literals;

inline tk::TelemetrySpan span(std::uint64_t traceLo, std::uint64_t spanID, double start, double end,
                              bool error = false, std::string name = "op") {
  tk::TelemetrySpan s;
  s.traceId = {0, traceLo};
  s.spanId = {spanID};
  s.name = std::move(name);
  s.startTime = start;
  s.endTime = end;
  s.hasEnded = true;
  s.status = error ? tk::TelemetryStatus::error("failed") : tk::TelemetryStatus::unset();
  return s;
}

// The span id is derived from `traceLo`, for example 7 gives 701, so traces with different numbers
// do not share span ids.
inline tk::Trace trace(std::string id, std::uint64_t traceLo, double start, double end, bool error = false,
                       std::string name = "op") {
  return *tk::Trace::make(std::move(id), {span(traceLo, traceLo * 100 + 1, start, end, error, std::move(name))});
}

class AppStateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::concurrency::setMainExecutor(&manual);
    // The process id separates parallel runs, the counter separates tests in one process, and the
    // random part avoids folders left by an earlier process with the same id.
    static std::atomic<int> counter{0};
    folder = fs::temp_directory_path() /
             fmt::format("appstate-test-{}-{}-{}", ::getpid(), counter++, std::random_device{}());
    fs::create_directories(folder / "traces");
    tracesFolder = folder / "traces";
    AppSettings::Sources sources;
    sources.defaults = &defaults;
    // Every lookup finds nothing, so variables set on the machine cannot change the settings under
    // test.
    sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    sources.arguments = {"skorvel"};
    sources.tokenStore = secureStore;
    AppSettings::overrideSourcesForTesting(std::move(sources));
    defaults.set(SettingsKey::tracesDirectoryPath, tracesFolder.string());
  }

  void TearDown() override {
    // The state goes first and its queued work runs while the settings sources still point at this
    // fixture. Only then are they reset.
    state.reset();
    manual.runUntilIdle();
    AppSettings::resetSourcesForTesting();
    std::error_code ignored;
    // A test may have removed access to the folder, which would stop its deletion. Errors are
    // ignored so that cleanup does not throw.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
  }

  AppStateEnvironment environment() {
    AppStateEnvironment env;
    env.secureStore = secureStore;
    env.writeLogLine = [this](std::string line) {
      // The lock lets lines arrive from other threads while a test reads them.
      std::lock_guard lock(logMutex);
      logLines.push_back(std::move(line));
    };
    env.ollamaLogsDirectory = folder / "ollama";
    env.watcherQueue = &manual;
    env.makeDnsSdBrowser = [hub = dnsSd] { return std::make_unique<FakeDnsSdBrowser>(hub); };
    return env;
  }

  // Does not wait for the initial load. An earlier state would be destroyed only after the new one
  // is built, so tests that restart reset `state` first.
  AppState& make() {
    state = std::make_unique<AppState>(environment());
    return *state;
  }

  // Runs the main executor until no load runs (worker results arrive in real time).
  void settle() {
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(manual.runUntil([&] { return !state->traceReloadCoordinator().isRunning(); }));
    manual.runUntilIdle();
  }

  std::vector<std::string> logs() {
    std::lock_guard lock(logMutex);
    return logLines;
  }

  std::size_t countLogs(std::string_view prefix) {
    std::size_t n = 0;
    for (const auto& line : logs()) n += line.starts_with(prefix) ? 1 : 0;
    return n;
  }

  void writeFile(const std::string& name, const std::vector<tk::TelemetrySpan>& spans) {
    std::ofstream(tracesFolder / name) << *tk::encodeTraceFileRun(spans);
  }

  void writeRaw(const std::string& name, const std::string& content) { std::ofstream(tracesFolder / name) << content; }

  platform::concurrency::ManualExecutor manual;
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  std::shared_ptr<platform::services::InMemorySecureStore> secureStore =
      std::make_shared<platform::services::InMemorySecureStore>("com.zolva.Skorvel");
  std::shared_ptr<FakeDnsSdHub> dnsSd = std::make_shared<FakeDnsSdHub>();
  fs::path folder;
  fs::path tracesFolder;
  std::mutex logMutex;
  std::vector<std::string> logLines;
  // Declared last so that it is destroyed first, before the executor, settings and log it uses.
  std::unique_ptr<AppState> state;
};

}  // namespace skorvel::test
