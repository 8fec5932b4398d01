#include "Platform/Host/DisplayCheck.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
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

struct Tried {
  Server server;
  std::string plugin;  // the toolkit's name for it
};

// The toolkit's platform list: names joined by ';', each possibly followed by ':' and options.
std::vector<Tried> serversTried(std::string_view platform, const DisplayEnvironment& environment) {
  std::vector<Tried> tried;
  if (platform.empty()) {
    // Without a list the toolkit tries Wayland where a Wayland display is named, then X.
    if (!environment.waylandDisplay.empty() || !environment.waylandSocket.empty())
      tried.push_back({Server::wayland, "wayland"});
    tried.push_back({Server::x, "xcb"});
    return tried;
  }
  while (!platform.empty()) {
    const std::size_t end = platform.find(';');
    std::string_view entry = platform.substr(0, end);
    entry = entry.substr(0, entry.find(':'));
    if (entry == "xcb") tried.push_back({Server::x, std::string(entry)});
    else if (entry.starts_with("wayland")) tried.push_back({Server::wayland, std::string(entry)});
    else if (!entry.empty()) tried.push_back({Server::other, std::string(entry)});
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

// The library takes the number as a connected socket of this process.
bool waylandSocketOpen(const std::string& number) {
  char* end = nullptr;
  const long fd = std::strtol(number.c_str(), &end, 10);
  if (number.empty() || *end != '\0' || fd < 0 || fd > INT_MAX) return false;
  struct stat status {};
  return ::fstat(static_cast<int>(fd), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Where the toolkit looks for its platform plugins.
std::vector<std::string> platformPluginFolders() {
  std::vector<std::string> folders;
  const auto addList = [&](const std::string& list, const char* under) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t end = rest.find(':');
      if (std::string_view folder = rest.substr(0, end); !folder.empty()) folders.push_back(std::string(folder) + under);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  };
  addList(environmentValue("QT_QPA_PLATFORM_PLUGIN_PATH"), "");
  addList(environmentValue("QT_PLUGIN_PATH"), "/platforms");
  folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
  return folders;
}

// Whether a platform plugin of that name is installed and loads (its libraries are there). Where
// no platform plugin is found at all the toolkit has them built in, and it is left to decide.
bool platformPluginLoads(const std::string& platform) {
  const QString wanted = QString::fromStdString(platform);
  bool anyFound = false;
  for (const std::string& folder : platformPluginFolders()) {
    const QDir dir(QString::fromStdString(folder));
    for (const QString& file : dir.entryList(QDir::Files)) {
      QPluginLoader loader(dir.filePath(file));
      const QJsonObject meta = loader.metaData();
      if (!meta.value("IID").toString().contains("QPlatformIntegrationFactoryInterface")) continue;
      anyFound = true;
      const QJsonArray keys = meta.value("MetaData").toObject().value("Keys").toArray();
      const bool named = std::any_of(keys.begin(), keys.end(), [&](const QJsonValue& key) {
        return key.toString().compare(wanted, Qt::CaseInsensitive) == 0;
      });
      if (named && loader.load()) return true;
    }
  }
  return !anyFound;
}
#endif

}  // namespace

std::string DisplayUnavailable::description() const {
  switch (kind) {
    case Kind::noDisplay: return "no display: " + std::string(whatToDo);
    case Kind::xNotAnswering: return "the display " + printable(display) + " does not answer: " + std::string(whatToDo);
    case Kind::waylandNotAnswering:
      return "the Wayland display " + printable(display) + " does not answer: " + std::string(whatToDo);
    case Kind::platformPluginMissing:
      return "the Qt platform plugin " + printable(display) +
             " is not installed or does not load: install it, or name another in QT_QPA_PLATFORM";
  }
  return "";
}

std::string waylandDisplayName(const DisplayEnvironment& environment) {
  return environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
}

std::optional<DisplayUnavailable> displayUnavailable(const DisplayEnvironment& environment, const DisplayProbes& probes) {
  using Kind = DisplayUnavailable::Kind;
  std::optional<DisplayUnavailable> first;
  const auto note = [&](Kind kind, const std::string& display) {
    if (!first) first = DisplayUnavailable{kind, display};
  };
  const auto pluginLoads = [&](const Tried& tried) {
    if (!probes.pluginLoads || probes.pluginLoads(tried.plugin)) return true;
    note(Kind::platformPluginMissing, tried.plugin);
    return false;
  };
  // The toolkit goes down its list and takes the first platform whose plugin loads and connects.
  for (const Tried& tried : serversTried(environment.platform, environment)) {
    if (tried.server == Server::other) {
      if (pluginLoads(tried)) return std::nullopt;
      continue;
    }
    if (tried.server == Server::x) {
      if (environment.xDisplay.empty()) continue;
      if (!probes.xAnswers(environment.xDisplay)) {
        note(Kind::xNotAnswering, environment.xDisplay);
        continue;
      }
    } else if (!environment.waylandSocket.empty()) {
      // A socket handed down is used as it is, whatever WAYLAND_DISPLAY says.
      if (!probes.waylandSocketOpen || !probes.waylandSocketOpen(environment.waylandSocket)) {
        note(Kind::waylandNotAnswering, "WAYLAND_SOCKET=" + environment.waylandSocket);
        continue;
      }
    } else if (const std::string name = waylandDisplayName(environment); !probes.waylandAnswers(name, environment.runtimeFolder)) {
      note(Kind::waylandNotAnswering, name);
      continue;
    }
    if (pluginLoads(tried)) return std::nullopt;
  }
  return first ? first : DisplayUnavailable{};
}

std::optional<DisplayUnavailable> displayUnavailable() {
  const DisplayEnvironment environment{environmentValue("QT_QPA_PLATFORM"), environmentValue("DISPLAY"),
                                       environmentValue("WAYLAND_DISPLAY"), environmentValue("XDG_RUNTIME_DIR"),
                                       environmentValue("WAYLAND_SOCKET")};
#if defined(__linux__)
  return displayUnavailable(environment, {xServerAnswers, waylandCompositorAnswers, waylandSocketOpen, platformPluginLoads});
#else
  // Elsewhere the window server is always there.
  (void)environment;
  return std::nullopt;
#endif
}

}  // namespace platform::host
