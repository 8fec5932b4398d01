// skorvel started where there is no display: one line that says what to do, and exit status 1
// instead of the toolkit's abort.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/ProcessRunner.h"
#include "tests/Platform/Services/TemporaryFolder.h"

using namespace std::chrono_literals;
using platform::concurrency::ManualExecutor;
using platform::services::ProcessOutcome;
using platform::services::ProcessRequest;
using platform::services::ProcessRunner;

namespace {

TEST(StartWithoutDisplay, SaysWhatToDoAndExitsWithOne) {
  TemporaryFolder home;
  const std::string homeSetting = "HOME=" + home.path().string();
  const std::vector<std::vector<std::string>> environments = {
      {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"},
      {"-u", "QT_QPA_PLATFORM", "DISPLAY=", "WAYLAND_DISPLAY="},
      {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
  };
  for (const auto& environment : environments) {
    std::vector<std::string> arguments = environment;
    arguments.push_back(homeSetting);
    arguments.push_back("XDG_CONFIG_HOME=" + (home.path() / ".config").string());
    arguments.push_back(SKORVEL_PROGRAM);
    ProcessRequest request{"/usr/bin/env", arguments};
    request.timeout = 60s;
    ManualExecutor executor;
    auto runner = ProcessRunner::make();
    std::optional<ProcessOutcome> outcome;
    runner->start(std::move(request), executor, [&](ProcessOutcome o) { outcome = std::move(o); });
    ASSERT_TRUE(executor.runUntil([&] { return outcome.has_value(); }, 90s));
    ASSERT_TRUE(*outcome) << environment[1];
    EXPECT_EQ((*outcome)->exitCode, 1) << (*outcome)->standardError;
    EXPECT_EQ((*outcome)->standardError,
              "skorvel: no display: run it in a desktop session, or under xvfb-run for a headless machine\n");
    EXPECT_EQ((*outcome)->standardOutput, "");
  }
}

}  // namespace
