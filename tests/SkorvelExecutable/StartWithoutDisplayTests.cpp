// skorvel started where there is no display, or where the display it names does not answer (a
// stale session's): one line that says what to do, and exit status 1 instead of the toolkit's abort.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

// Starts skorvel over `home` with `environment` (env's arguments) and checks that it printed
// `line` on standard error alone and ended with status 1.
void expectOneLineAndStatusOne(const std::vector<std::string>& environment, const TemporaryFolder& home,
                               const std::string& line) {
  std::vector<std::string> arguments = environment;
  arguments.push_back("HOME=" + home.path().string());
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
  EXPECT_EQ((*outcome)->exitCode, 1) << "signal " << (*outcome)->terminationSignal.value_or(0) << "\n"
                                     << (*outcome)->standardError;
  EXPECT_EQ((*outcome)->standardError, line);
  EXPECT_EQ((*outcome)->standardOutput, "");
}

TEST(StartWithoutDisplay, SaysWhatToDoAndExitsWithOne) {
  TemporaryFolder home;
  const std::vector<std::vector<std::string>> environments = {
      {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"},
      {"-u", "QT_QPA_PLATFORM", "DISPLAY=", "WAYLAND_DISPLAY="},
      {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
  };
  for (const auto& environment : environments) {
    SCOPED_TRACE(environment[1]);
    expectOneLineAndStatusOne(environment, home,
                              "skorvel: no display: run it in a desktop session, or under xvfb-run for a headless machine\n");
  }
}

// An X display number nothing serves here.
std::string deadXDisplay() {
  for (int n = 990; n < 1000; ++n) {
    const std::string number = std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::path("/tmp/.X11-unix") / ("X" + number))) return std::string(":").append(number);
  }
  return ":999";
}

TEST(StartWithoutDisplay, ADisplayThatDoesNotAnswerIsSaidInOneLine) {
  TemporaryFolder home;
  const std::string x = deadXDisplay();
  const std::string whatToDo = " does not answer: run it in a desktop session, or under xvfb-run for a headless machine\n";
  struct Case {
    std::vector<std::string> environment;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "DISPLAY=" + x}, "skorvel: the display " + x + whatToDo},
      {{"-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb", "DISPLAY=" + x}, "skorvel: the display " + x + whatToDo},
      // A Wayland socket nobody listens on, and no X display to fall back on.
      {{"-u", "DISPLAY", "-u", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY=wayland-gone", "XDG_RUNTIME_DIR=" + home.path().string()},
       "skorvel: the Wayland display wayland-gone" + whatToDo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    expectOneLineAndStatusOne(c.environment, home, c.line);
  }
}

}  // namespace
