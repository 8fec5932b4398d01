// skorvel started where there is no display, or where the display it names does not answer (a
// stale session's): one line that says what to do, and exit status 1 instead of the toolkit's abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// Whether a Qt Wayland platform plugin is installed in one of the usual places.
bool waylandPluginInstalled() {
  namespace fs = std::filesystem;
  std::vector<fs::path> folders = {"/usr/lib/qt6/plugins/platforms"};
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib", ec))
    folders.push_back(entry.path() / "qt6" / "plugins" / "platforms");
  for (const auto& folder : folders)
    for (const auto& file : fs::directory_iterator(folder, ec))
      if (file.path().filename().string().starts_with("libqwayland")) return true;
  return false;
}

// The Wayland library connects to "wayland-0" in the runtime folder when WAYLAND_DISPLAY is
// unset; with a compositor listening there but no plugin for the toolkit to use it, the toolkit
// would abort.
TEST(StartWithoutDisplay, AWaylandSocketWithoutTheToolkitsPluginIsSaidInOneLine) {
  if (waylandPluginInstalled()) GTEST_SKIP() << "a Qt Wayland plugin is installed: it would connect to the socket";
  TemporaryFolder home;
  TemporaryFolder runtime;
  const std::string path = (runtime.path() / "wayland-0").string();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  expectOneLineAndStatusOne({"-u", "WAYLAND_DISPLAY", "-u", "WAYLAND_SOCKET", "-u", "DISPLAY", "QT_QPA_PLATFORM=wayland",
                             "XDG_RUNTIME_DIR=" + runtime.path().string()},
                            home,
                            "skorvel: the Qt platform plugin wayland is not installed or does not load: install it, or "
                            "name another in QT_QPA_PLATFORM\n");
  ::close(fd);
}

}  // namespace
