#include "Platform/Host/DisplayCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/Platform/Services/TemporaryFolder.h"

namespace platform::host {
namespace {

using Kind = DisplayUnavailable::Kind;

// Probes over the names that answer, the sockets handed down that are open and the platform
// plugins that load.
DisplayProbes answering(std::set<std::string> x, std::set<std::string> wayland, std::set<std::string> sockets = {},
                        std::set<std::string> plugins = {"xcb", "wayland", "offscreen", "vnc"}) {
  return {[x](const std::string& name) { return x.contains(name); },
          [wayland](const std::string& name, const std::string&) { return wayland.contains(name); },
          [sockets](const std::string& number) { return sockets.contains(number); },
          [plugins](const std::string& name) { return plugins.contains(name); }};
}

TEST(DisplayCheck, ADisplayTheToolkitWouldTryMustAnswer) {
  struct Case {
    const char* what;
    DisplayEnvironment environment;
    std::optional<Kind> expected;  // nothing: a window can open
    std::string display = "";
  };
  const Case cases[] = {
      {"nothing named", {}, Kind::noDisplay},
      {"a live X display", {"", ":5", "", ""}, std::nullopt},
      {"a dead X display", {"", ":99", "", ""}, Kind::xNotAnswering, ":99"},
      {"a dead Wayland display, no X", {"", "", "wayland-9", "/run/user/0"}, Kind::waylandNotAnswering, "wayland-9"},
      {"a dead Wayland display, a live X one", {"", ":5", "wayland-9", ""}, std::nullopt},
      {"a live Wayland display, a dead X one", {"", ":99", "wayland-0", ""}, std::nullopt},
      {"both dead: the first tried is named", {"", ":99", "wayland-9", ""}, Kind::waylandNotAnswering, "wayland-9"},
      {"xcb asked for, no DISPLAY", {"xcb", "", "wayland-0", ""}, Kind::noDisplay},
      {"xcb with options, a dead display", {"xcb:option=1", ":99", "", ""}, Kind::xNotAnswering, ":99"},
      {"a list, its second answers", {"wayland;xcb", ":5", "wayland-9", ""}, std::nullopt},
      {"a list, none answers", {"wayland;xcb", ":99", "wayland-9", ""}, Kind::waylandNotAnswering, "wayland-9"},
      {"offscreen needs no display", {"offscreen", "", "", ""}, std::nullopt},
      {"another back-end reports for itself", {"vnc", ":99", "", ""}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = displayUnavailable(c.environment, answering({":5"}, {"wayland-0"}));
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) continue;
    EXPECT_EQ(found->kind, *c.expected);
    EXPECT_EQ(found->display, c.display);
  }
}

// What the Wayland library would connect to, and whether the toolkit has a plugin for what it
// is asked to use: where it has none it aborts, as it does where no display answers.
TEST(DisplayCheck, TheWaylandLibrarysDefaultsAndTheToolkitsPluginsCount) {
  struct Case {
    const char* what;
    DisplayEnvironment environment;
    std::optional<Kind> expected;  // nothing: a window can open
    std::string display = "";
    std::set<std::string> plugins = {"xcb", "wayland"};  // those installed
  };
  const Case cases[] = {
      {"wayland asked for, WAYLAND_DISPLAY unset: its default answers", {"wayland", "", "", "/run/user/1"}, std::nullopt},
      {"wayland asked for, WAYLAND_DISPLAY unset: its default is dead", {"wayland", "", "", "/run/user/2"},
       Kind::waylandNotAnswering, "wayland-0"},
      {"an absolute WAYLAND_DISPLAY", {"wayland", "", "/tmp/compositor", ""}, std::nullopt},
      {"an open WAYLAND_SOCKET over a dead name", {"wayland", "", "wayland-9", "", "7"}, std::nullopt},
      {"a closed WAYLAND_SOCKET over a live name", {"wayland", "", "wayland-0", "/run/user/1", "12"},
       Kind::waylandNotAnswering, "WAYLAND_SOCKET=12"},
      {"no list, only WAYLAND_SOCKET", {"", "", "", "", "7"}, std::nullopt},
      {"a live socket, no plugin for it", {"wayland-egl", "", "wayland-0", "/run/user/1"}, Kind::platformPluginMissing,
       "wayland-egl"},
      {"a dead socket, no plugin for it: the socket is said", {"wayland-egl", "", "", "/run/user/2"},
       Kind::waylandNotAnswering, "wayland-0"},
      {"no list: a live Wayland display without its plugin, then X", {"", ":5", "wayland-0", "/run/user/1"}, std::nullopt,
       "", {"xcb"}},
      {"no list: a live Wayland display without its plugin, no X", {"", "", "wayland-0", "/run/user/1"},
       Kind::platformPluginMissing, "wayland", {"xcb"}},
      {"no plugin for the first, the second answers", {"wayland-egl;xcb", ":5", "", ""}, std::nullopt},
      {"no plugin for the first, nothing for the second", {"wayland-egl;xcb", "", "", "/run/user/1"},
       Kind::platformPluginMissing, "wayland-egl"},
      {"another back-end without its plugin", {"eglfs", "", "", ""}, Kind::platformPluginMissing, "eglfs"},
      {"no plugin for X at all", {"", ":5", "", ""}, Kind::platformPluginMissing, "xcb", {"wayland"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayProbes probes = answering({":5"}, {}, {"7"}, c.plugins);
    // The default socket is in the first runtime folder only.
    probes.waylandAnswers = [](const std::string& name, const std::string& folder) {
      return (name == "wayland-0" && folder == "/run/user/1") || name == "/tmp/compositor";
    };
    const auto found = displayUnavailable(c.environment, probes);
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) continue;
    EXPECT_EQ(found->kind, *c.expected);
    EXPECT_EQ(found->display, c.display);
  }
}

TEST(DisplayCheck, SaysWhichDisplayOnOneLine) {
  EXPECT_EQ(DisplayUnavailable{}.description(),
            "no display: run it in a desktop session, or under xvfb-run for a headless machine");
  EXPECT_EQ((DisplayUnavailable{Kind::xNotAnswering, ":99"}.description()),
            "the display :99 does not answer: run it in a desktop session, or under xvfb-run for a headless machine");
  EXPECT_EQ((DisplayUnavailable{Kind::waylandNotAnswering, "wayland-9"}.description()),
            "the Wayland display wayland-9 does not answer: run it in a desktop session, or under xvfb-run for a "
            "headless machine");
  EXPECT_EQ((DisplayUnavailable{Kind::platformPluginMissing, "wayland"}.description()),
            "the Qt platform plugin wayland is not installed or does not load: install it, or name another in "
            "QT_QPA_PLATFORM");
  // A name from the environment cannot break the line.
  EXPECT_EQ((DisplayUnavailable{Kind::xNotAnswering, ":9\n\x1b[2J"}.description()).find_first_of("\n\x1b"),
            std::string::npos);
}

#if defined(__linux__)
// Sets an environment variable for a scope, then puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The real probe: a Wayland display is a socket someone listens on.
TEST(DisplayCheck, AWaylandSocketAnswersOnlyWhileListenedOn) {
  TemporaryFolder runtime;
  const std::string folder = runtime.path().string();
  const ScopedVariable platform("QT_QPA_PLATFORM", "wayland"), wayland("WAYLAND_DISPLAY", "wayland-test"),
      runtimeFolder("XDG_RUNTIME_DIR", folder);
  const auto real = [] { return displayUnavailable(); };
  auto before = real();
  ASSERT_TRUE(before);
  EXPECT_EQ(before->kind, Kind::waylandNotAnswering);

  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = folder + "/wayland-test";
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  // It answers; where the toolkit has no Wayland plugin that is said instead.
  const auto listenedOn = real();
  EXPECT_TRUE(!listenedOn || listenedOn->kind == Kind::platformPluginMissing);
  ::close(fd);
  // The socket file stays, but nobody listens: a stale session's.
  EXPECT_TRUE(real());
}
#endif

}  // namespace
}  // namespace platform::host
