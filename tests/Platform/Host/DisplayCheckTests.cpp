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

// Probes over the names that answer.
DisplayProbes answering(std::set<std::string> x, std::set<std::string> wayland) {
  return {[x](const std::string& name) { return x.contains(name); },
          [wayland](const std::string& name, const std::string&) { return wayland.contains(name); }};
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
      {"a list, none answers", {"wayland;xcb", ":99", "", ""}, Kind::xNotAnswering, ":99"},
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

TEST(DisplayCheck, SaysWhichDisplayOnOneLine) {
  EXPECT_EQ(DisplayUnavailable{}.description(),
            "no display: run it in a desktop session, or under xvfb-run for a headless machine");
  EXPECT_EQ((DisplayUnavailable{Kind::xNotAnswering, ":99"}.description()),
            "the display :99 does not answer: run it in a desktop session, or under xvfb-run for a headless machine");
  EXPECT_EQ((DisplayUnavailable{Kind::waylandNotAnswering, "wayland-9"}.description()),
            "the Wayland display wayland-9 does not answer: run it in a desktop session, or under xvfb-run for a "
            "headless machine");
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
  EXPECT_FALSE(real());
  ::close(fd);
  // The socket file stays, but nobody listens: a stale session's.
  EXPECT_TRUE(real());
}
#endif

}  // namespace
}  // namespace platform::host
