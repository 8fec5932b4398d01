// The real skorvel on an X display (ctest runs this under xvfb-run) with a window manager
// (openbox), driven as a user would with xdotool: a menu opened and closed, then the program quit
// by its key or its menu, with and without the first-run window; and, with and without the window
// manager, its menu, a tooltip and a dialog on the screen as they drew themselves. Each run has a
// home of its own and must end with status 0 and nothing from the sanitizers on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <csignal>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/ProcessRunner.h"
#include "tests/Platform/Host/ScreenPictures.h"
#include "tests/Platform/Services/TemporaryFolder.h"
#include "tests/support/LoopbackClient.h"
#include "tests/support/FreeLoopbackPort.h"
#include "tests/support/RunToEnd.h"

using namespace std::chrono_literals;
using platform::concurrency::ManualExecutor;
using platform::services::ProcessHandle;
using platform::services::ProcessOutcome;
using platform::services::ProcessRequest;
using platform::services::ProcessRunner;

namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A program running beside the test; killed with its process group when dropped.
class Running {
 public:
  Running(ManualExecutor& executor, ProcessRequest request) : executor_(executor), runner_(ProcessRunner::make()) {
    handle_ = runner_->start(std::move(request), executor_, [this](ProcessOutcome o) { outcome_ = std::move(o); });
  }
  ~Running() {
    handle_.cancel();
    (void)executor_.runUntil([&] { return outcome_.has_value(); }, 10s);
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  // The outcome once it has ended within `wait`, else nothing.
  const ProcessOutcome* waitForEnd(std::chrono::seconds wait) {
    return executor_.runUntil([&] { return outcome_.has_value(); }, wait) ? &*outcome_ : nullptr;
  }

 private:
  ManualExecutor& executor_;
  std::unique_ptr<ProcessRunner> runner_;
  ProcessHandle handle_;
  std::optional<ProcessOutcome> outcome_;
};

class QuitUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display: Xvfb did not start (is xvfb-run installed?)";
    for (const char* tool : {"openbox", "xdotool"}) {
      if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/packages.d/host.txt lists it)";
    }
    if (withWindowManager_) windowManager_.emplace(executor_, ProcessRequest{"openbox", {"--sm-disable"}});
  }

  // xdotool's standard output, or nothing when it failed.
  static std::optional<std::string> xdotool(std::vector<std::string> arguments, std::chrono::seconds wait = 20s) {
    auto outcome = skorvel::test::runToEnd(ProcessRequest{"xdotool", std::move(arguments)}, wait);
    if (!outcome || !*outcome || (*outcome)->exitCode != 0) return std::nullopt;
    return (*outcome)->standardOutput;
  }

  // The process's windows on show.
  std::vector<std::string> windowsOnShow(const std::string& pid) {
    std::vector<std::string> found;
    std::stringstream lines(xdotool({"search", "--onlyvisible", "--pid", pid}).value_or(""));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) found.push_back(line);
    }
    return found;
  }

  // How many windows of the process are on show (a menu that opens is one more).
  int visibleWindows(const std::string& pid) { return static_cast<int>(windowsOnShow(pid).size()); }

  bool eventually(const std::function<bool()>& holds) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (holds()) return true;
      (void)executor_.runUntil([] { return false; }, 100ms);
    }
    return false;
  }

  // Sends one OTLP/JSON span to the receiver of the running program and returns its answer's
  // first line, or what went wrong. The receiver binds on a worker, maybe after the window shows.
  std::string sendOneSpan() const {
    const int fd = skorvel::test::connectLoopbackOnceListening(port_, 20s);
    if (fd < 0) return "nothing listened on port " + std::to_string(port_) + " within 20 s";
    const std::string body =
        R"({"resourceSpans":[{"resource":{"attributes":[{"key":"service.name","value":{"stringValue":"quit-check"}}]},)"
        R"("scopeSpans":[{"spans":[{"traceId":"5b8efff798038103d269b633813fc60c","spanId":"eee19b7ec3c1b174",)"
        R"("name":"chat gpt-4o-mini","kind":3,"startTimeUnixNano":"1700000000000000000","endTimeUnixNano":"1700000000500000000"}]}]}]})";
    const std::string request = "POST /v1/traces HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
      ::close(fd);
      return "the request could not be sent";
    }
    char answer[512] = {};
    const ssize_t received = ::recv(fd, answer, sizeof answer - 1, 0);
    ::close(fd);
    if (received <= 0) return "no answer";
    const std::string_view text(answer, static_cast<std::size_t>(received));
    return std::string(text.substr(0, text.find("\r\n")));
  }

  // Starts skorvel over a fresh home (the first-run window open unless `onboarded`), runs
  // `drive` with the main window's id and the process id, and checks how the program ended.
  // `environment` adds to (or, as "-u NAME", takes from) the program's environment; `afterEnd`
  // is called with its home folder once it has ended.
  void runSkorvel(bool onboarded, const std::function<void(const std::string& window, const std::string& pid)>& drive,
                  const std::vector<std::string>& environment = {},
                  const std::function<void(const std::string& home)>& afterEnd = {}) {
    TemporaryFolder home;
    fs::create_directories(home / ".config" / "Skorvel");
    fs::permissions(home.path(), fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(home / ".config" / "Skorvel" / "UserDefaults.ini")
        << "[General]\nskorvel.otlpReceiverPort=\"i:" << (port_ = skorvel::test::freeLoopbackPort()) << "\"\n"
        << (onboarded ? "skorvel.didCompleteOnboarding=\"b:1\"\n" : "");
    const std::string h = home.path().string();
    std::vector<std::string> arguments = {"-u",
                                          "ZOLVAVIEWER_RUNNING_TESTS",
                                          "HOME=" + h,
                                          "XDG_CONFIG_HOME=" + h + "/.config",
                                          "XDG_CACHE_HOME=" + h + "/.cache",
                                          "XDG_DATA_HOME=" + h + "/.local/share",
                                          "XDG_STATE_HOME=" + h + "/.local/state",
                                          "XDG_RUNTIME_DIR=" + h,
                                          "QT_QPA_PLATFORM=xcb"};
    // env takes its -u options before any assignment.
    arguments.insert(arguments.begin(), environment.begin(), environment.end());
    // The sanitized build's leak check knows the third-party libraries' leaks only from this file.
    if (!std::getenv("LSAN_OPTIONS")) arguments.push_back("LSAN_OPTIONS=suppressions=" SKORVEL_LSAN_SUPPRESSIONS);
    arguments.push_back(SKORVEL_PROGRAM);
    ProcessRequest request{"/usr/bin/env", arguments};
    request.timeout = 120s;
    Running skorvel(executor_, std::move(request));

    auto found = xdotool({"search", "--sync", "--onlyvisible", "--name", "Zolva Trace Viewer"}, 60s);
    if (!found || found->empty()) {
      // Say whether the program ended meanwhile, and how.
      const ProcessOutcome* ended = skorvel.waitForEnd(0s);
      std::string how = "still running";
      if (ended && *ended)
        how = "ended with status " + std::to_string((*ended)->exitCode) + ", signal " +
              std::to_string((*ended)->terminationSignal.value_or(0)) + ":\n" + (*ended)->standardError;
      FAIL() << "the main window never showed; skorvel " << how;
    }
    const std::string window = found->substr(0, found->find('\n'));
    auto pid = xdotool({"getwindowpid", window});
    ASSERT_TRUE(pid);
    const std::string processID = pid->substr(0, pid->find('\n'));
    const int atRest = onboarded ? 1 : 2;
    ASSERT_TRUE(eventually([&] { return visibleWindows(processID) == atRest; }))
        << "expected " << atRest << " windows on show, found " << visibleWindows(processID);
    ASSERT_TRUE(focus(window));

    drive(window, processID);

    const ProcessOutcome* outcome = skorvel.waitForEnd(60s);
    ASSERT_NE(outcome, nullptr) << "skorvel did not quit";
    ASSERT_TRUE(*outcome);
    const std::string& errors = (*outcome)->standardError;
    EXPECT_EQ((*outcome)->exitCode, 0) << "signal " << (*outcome)->terminationSignal.value_or(0) << "\n" << errors;
    for (const char* mark : {"Sanitizer", "runtime error:", "SUMMARY:"}) {
      EXPECT_EQ(errors.find(mark), std::string::npos) << errors;
    }
    if (afterEnd) afterEnd(h);
  }

  // Opens the application menu (or the menu whose title is at `x`) by a click on its title, and
  // waits until it is on show.
  void openApplicationMenu(const std::string& window, const std::string& pid, const std::string& x = "25") {
    const int before = visibleWindows(pid);
    ASSERT_TRUE(xdotool({"mousemove", "--window", window, x, "10", "click", "1"}));
    ASSERT_TRUE(eventually([&] { return visibleWindows(pid) == before + 1; })) << "the menu never opened";
  }

  // Without a window manager nobody hands out the focus (nor answers _NET_ACTIVE_WINDOW).
  bool focus(const std::string& window) {
    return xdotool({withWindowManager_ ? "windowactivate" : "windowfocus", "--sync", window}).has_value();
  }

  // The File menu, a tooltip and the traces folder's dialog, each on the screen as it drew itself;
  // then the program quits by its key.
  void popupsStandOnTheScreenAsDrawn() {
    runSkorvel(true, [&](const std::string& window, const std::string& pid) {
      // The application menu's title, then the File menu's.
      for (const char* x : {"25", "79"}) {
        const std::vector<std::string> before = windowsOnShow(pid);
        openApplicationMenu(window, pid, x);
        if (auto menu = newWindow(pid, before)) {
          expectOnScreenAsDrawn(*menu, x == std::string_view("25") ? "the application menu" : "the File menu");
        } else {
          ADD_FAILURE() << "the menu's window was not found";
        }
        closeMenuWithEscape(pid, 1);
      }

      // The tab bar's "+" says what it does; the pointer comes to rest on it.
      const std::vector<std::string> before = windowsOnShow(pid);
      ASSERT_TRUE(xdotool({"mousemove", "--window", window, "538", "36"}));
      ASSERT_TRUE(xdotool({"mousemove", "--window", window, "543", "41"}));
      if (auto tooltip = newWindow(pid, before)) {
        expectOnScreenAsDrawn(*tooltip, "the tooltip of the new tab button");
      } else {
        ADD_FAILURE() << "no tooltip showed over the new tab button";
      }
      ASSERT_TRUE(xdotool({"mousemove", "--window", window, "600", "400"}));

      ASSERT_TRUE(focus(window));
      const std::vector<std::string> beforeDialog = windowsOnShow(pid);
      ASSERT_TRUE(xdotool({"key", "ctrl+o"}));
      const std::optional<std::string> opened = newWindow(pid, beforeDialog);
      ASSERT_TRUE(opened) << "the traces folder's dialog never showed";
      const std::string dialog = *opened;
      // Its title may follow its mapping by a moment.
      std::string title;
      EXPECT_TRUE(eventually([&] {
        title = xdotool({"getwindowname", dialog}).value_or("");
        return title.starts_with("Choose Traces Folder");
      })) << "the window that opened is titled \"" << title << "\"";
      expectOnScreenAsDrawn(dialog, "the traces folder's dialog");
      ASSERT_TRUE(focus(dialog));
      ASSERT_TRUE(xdotool({"key", "Escape"}));
      ASSERT_TRUE(eventually([&] { return visibleWindows(pid) == 1; })) << "the dialog never closed";
      ASSERT_TRUE(focus(window));
      ASSERT_TRUE(xdotool({"key", "ctrl+q"}));
    });
  }

  // A window of the process on show now that was not among `before`, once there is one.
  std::optional<std::string> newWindow(const std::string& pid, const std::vector<std::string>& before) {
    std::optional<std::string> found;
    (void)eventually([&] {
      for (const std::string& w : windowsOnShow(pid)) {
        if (std::find(before.begin(), before.end(), w) == before.end()) found = w;
      }
      return found.has_value();
    });
    return found;
  }

  // The screen where `window` stands shows what the window drew, pixel for pixel, once it has
  // drawn (a few tries: it may still be mapping or painting).
  void expectOnScreenAsDrawn(const std::string& window, const char* what) {
    std::optional<skorvel::test::WindowPictures> last;
    const bool shown = eventually([&] {
      last = skorvel::test::windowPictures(window);
      return last && last->ownHasContent() && last->differing() == 0;
    });
    if (shown) return;
    if (!last) {
      ADD_FAILURE() << what << " (window " << window << ") is not on show";
    } else {
      const auto brightest = [](const std::vector<std::uint32_t>& pixels) {
        std::uint32_t most = 0;
        for (std::uint32_t p : pixels) most = std::max({most, p >> 16 & 0xff, p >> 8 & 0xff, p & 0xff});
        return most;
      };
      ADD_FAILURE() << what << " (window " << window << ", " << last->width << "x" << last->height << "+" << last->x
                    << "+" << last->y << "): " << last->differing() << " pixels of the screen differ from its own picture"
                    << (last->ownHasContent() ? "" : ", which is of one colour") << "; brightest on the screen "
                    << brightest(last->screen) << ", in its own picture " << brightest(last->own);
    }
  }

  void closeMenuWithEscape(const std::string& pid, int windowsAfter) {
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(eventually([&] { return visibleWindows(pid) == windowsAfter; })) << "the menu never closed";
  }

  ManualExecutor executor_;
  bool withWindowManager_ = true;
  std::optional<Running> windowManager_;
  std::uint16_t port_ = 0;
};

// What the user does before quitting, and how they quit.
enum class Before { menuOpenedAndClosed, watchingToggled, menuOpened, traceReceived };
enum class Quit { controlQ, menuItem };

TEST_F(QuitUnderWindowManager, EndsCleanlyWhateverWasOpened) {
  struct Case {
    const char* label;
    bool onboarded;
    Before before;
    Quit quit;
  };
  const Case cases[] = {
      {"menu, Escape, Ctrl+Q", true, Before::menuOpenedAndClosed, Quit::controlQ},
      {"menu, Quit", true, Before::menuOpened, Quit::menuItem},
      {"View > Watch Traces Folder, Ctrl+Q", true, Before::watchingToggled, Quit::controlQ},
      {"first-run window: menu, Escape, Ctrl+Q", false, Before::menuOpenedAndClosed, Quit::controlQ},
      {"first-run window: menu, Quit", false, Before::menuOpened, Quit::menuItem},
      // Mission Control then keeps a timed refresh waiting for the receiver to go quiet.
      {"a trace received, Ctrl+Q", true, Before::traceReceived, Quit::controlQ},
      // The first trace closes the first-run window while it has the focus; the main window takes
      // the keys then, without being clicked.
      {"first-run window focused, closed by a trace, Ctrl+Q", false, Before::traceReceived, Quit::controlQ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    runSkorvel(c.onboarded, [&](const std::string& window, const std::string& pid) {
      const int atRest = visibleWindows(pid);
      if (c.before == Before::watchingToggled) {
        ASSERT_TRUE(xdotool({"key", "ctrl+shift+w"}));
      } else if (c.before == Before::traceReceived) {
        if (!c.onboarded) {
          auto welcome = xdotool({"search", "--onlyvisible", "--name", "Welcome to Skorvel"});
          ASSERT_TRUE(welcome && !welcome->empty()) << "the first-run window is not on show";
          ASSERT_TRUE(xdotool({"windowactivate", "--sync", welcome->substr(0, welcome->find('\n'))}));
        }
        ASSERT_EQ(sendOneSpan(), "HTTP/1.1 200 OK");
        std::this_thread::sleep_for(2s);  // the dashboard turns to Mission Control and starts its refresh
        ASSERT_TRUE(eventually([&] { return visibleWindows(pid) == 1; })) << "the first-run window stayed";
      } else {
        openApplicationMenu(window, pid);
      }
      if (c.before == Before::menuOpenedAndClosed) closeMenuWithEscape(pid, atRest);
      if (c.quit == Quit::controlQ) {
        ASSERT_TRUE(xdotool({"key", "ctrl+q"}));
      } else {
        // Up from no selection picks the menu's last item, "Quit Skorvel".
        ASSERT_TRUE(xdotool({"key", "Up"}));
        ASSERT_TRUE(xdotool({"key", "Return"}));
      }
    });
    if (HasFatalFailure()) return;
  }
}

// The processes whose environment has HOME set to `home`: the program's own and whatever it started.
std::vector<std::pair<int, std::string>> processesWithHome(const std::string& home) {
  std::vector<std::pair<int, std::string>> found;
  const std::string wanted = "HOME=" + home;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    bool carries = false;
    for (std::string variable; std::getline(environ, variable, '\0');) carries = carries || variable == wanted;
    if (!carries) continue;
    std::ifstream commandLine(entry.path() / "cmdline", std::ios::binary);
    std::string command((std::istreambuf_iterator<char>(commandLine)), std::istreambuf_iterator<char>());
    for (char& c : command) c = c == '\0' ? ' ' : c;
    found.emplace_back(std::stoi(name), command);
  }
  return found;
}

// A plain X session: no session bus. Nothing the program started may outlive it (a bus daemon
// autolaunched for the secure store, a keyring daemon it woke).
TEST_F(QuitUnderWindowManager, LeavesNoProcessBehindWithoutASessionBus) {
  std::vector<std::pair<int, std::string>> left;
  runSkorvel(
      true, [&](const std::string&, const std::string&) { ASSERT_TRUE(xdotool({"key", "ctrl+q"})); },
      {"-u", "DBUS_SESSION_BUS_ADDRESS"},
      [&](const std::string& home) {
        // What the program started ends with it, or a moment after.
        (void)eventually([&] { return (left = processesWithHome(home)).empty(); });
        std::string listed;
        for (const auto& [pid, command] : left) listed += std::to_string(pid) + " " + command + "\n";
        EXPECT_TRUE(left.empty()) << listed;
        for (const auto& [pid, command] : left) ::kill(pid, SIGKILL);  // not to leave them running either
      });
}

TEST_F(QuitUnderWindowManager, PopupsStandOnTheScreenAsDrawn) { popupsStandOnTheScreenAsDrawn(); }

// A bare X server: what a CI screen or a remote desktop without a window manager has.
class WithoutWindowManager : public QuitUnderWindowManager {
 protected:
  void SetUp() override {
    withWindowManager_ = false;
    QuitUnderWindowManager::SetUp();
  }
};

TEST_F(WithoutWindowManager, PopupsStandOnTheScreenAsDrawn) { popupsStandOnTheScreenAsDrawn(); }

}  // namespace
