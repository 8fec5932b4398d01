#include "Platform/Host/DisplayCheck.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace platform::host {

namespace {

constexpr std::string_view whatToDo = "run it in a desktop session, or under xvfb-run for a headless machine";

// A name from the environment, as it may be shown on one line.
std::string printable(std::string_view name) {
  std::string out;
  for (char c : name.substr(0, 200))
    if (c >= ' ' && c != 0x7f) out += c;
  return out;
}

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

enum class Server { x, wayland, other };

// The toolkit's platform list: names joined by ';', each possibly followed by ':' and options.
std::vector<Server> serversTried(std::string_view platform, const DisplayEnvironment& environment) {
  std::vector<Server> tried;
  if (platform.empty()) {
    // Without a list the toolkit tries Wayland where a Wayland display is named, then X.
    if (!environment.waylandDisplay.empty()) tried.push_back(Server::wayland);
    tried.push_back(Server::x);
    return tried;
  }
  while (!platform.empty()) {
    const std::size_t end = platform.find(';');
    std::string_view entry = platform.substr(0, end);
    entry = entry.substr(0, entry.find(':'));
    if (entry == "xcb") tried.push_back(Server::x);
    else if (entry.starts_with("wayland")) tried.push_back(Server::wayland);
    else if (!entry.empty()) tried.push_back(Server::other);
    platform = end == std::string_view::npos ? std::string_view() : platform.substr(end + 1);
  }
  return tried;
}

#if defined(__linux__)
bool xServerAnswers(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

bool waylandCompositorAnswers(const std::string& display, const std::string& runtimeFolder) {
  // A relative name is a socket in the runtime folder.
  std::string path = display;
  if (!display.starts_with('/')) {
    if (runtimeFolder.empty()) return false;
    path = runtimeFolder + "/" + display;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}
#endif

}  // namespace

std::string DisplayUnavailable::description() const {
  switch (kind) {
    case Kind::noDisplay: return "no display: " + std::string(whatToDo);
    case Kind::xNotAnswering: return "the display " + printable(display) + " does not answer: " + std::string(whatToDo);
    case Kind::waylandNotAnswering:
      return "the Wayland display " + printable(display) + " does not answer: " + std::string(whatToDo);
  }
  return "";
}

std::optional<DisplayUnavailable> displayUnavailable(const DisplayEnvironment& environment, const DisplayProbes& probes) {
  const std::vector<Server> tried = serversTried(environment.platform, environment);
  std::optional<DisplayUnavailable> first;
  for (Server server : tried) {
    if (server == Server::other) return std::nullopt;
    const bool isX = server == Server::x;
    const std::string& name = isX ? environment.xDisplay : environment.waylandDisplay;
    if (name.empty()) continue;
    if (isX ? probes.xAnswers(name) : probes.waylandAnswers(name, environment.runtimeFolder)) return std::nullopt;
    if (!first)
      first = DisplayUnavailable{isX ? DisplayUnavailable::Kind::xNotAnswering : DisplayUnavailable::Kind::waylandNotAnswering,
                                 name};
  }
  return first ? first : DisplayUnavailable{};
}

std::optional<DisplayUnavailable> displayUnavailable() {
  const DisplayEnvironment environment{environmentValue("QT_QPA_PLATFORM"), environmentValue("DISPLAY"),
                                       environmentValue("WAYLAND_DISPLAY"), environmentValue("XDG_RUNTIME_DIR")};
#if defined(__linux__)
  return displayUnavailable(environment, {xServerAnswers, waylandCompositorAnswers});
#else
  // Elsewhere the window server is always there.
  (void)environment;
  return std::nullopt;
#endif
}

}  // namespace platform::host
