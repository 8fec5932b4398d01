#pragma once

// Whether a window can open here at all, found before the toolkit starts: where the display it
// would use does not answer, the toolkit prints messages of its own and aborts.

#include <functional>
#include <optional>
#include <string>

namespace platform::host {

struct DisplayUnavailable {
  enum class Kind { noDisplay, xNotAnswering, waylandNotAnswering, platformPluginMissing };
  Kind kind = Kind::noDisplay;
  // The display the environment names for the two not-answering kinds; the toolkit's platform
  // for a missing plugin.
  std::string display;
  std::string description() const;
};

// What the environment says about the display: the toolkit's platform list, DISPLAY and
// WAYLAND_DISPLAY (empty when unset).
struct DisplayEnvironment {
  std::string platform;
  std::string xDisplay;
  std::string waylandDisplay;
  std::string runtimeFolder;  // XDG_RUNTIME_DIR, where a Wayland display's socket is
  std::string waylandSocket;  // WAYLAND_SOCKET: a connected socket handed down, by its number
};

// Whether a display answers a connection, by its name, and whether the toolkit's plugin for a
// platform loads.
struct DisplayProbes {
  std::function<bool(const std::string& xDisplay)> xAnswers;
  // A name as the Wayland library takes it: absolute, or a socket in the runtime folder.
  std::function<bool(const std::string& waylandDisplay, const std::string& runtimeFolder)> waylandAnswers;
  std::function<bool(const std::string& socketNumber)> waylandSocketOpen;  // absent: never
  std::function<bool(const std::string& platform)> pluginLoads;            // absent: always
};

// The display the Wayland library connects to without WAYLAND_SOCKET: WAYLAND_DISPLAY, else its
// default "wayland-0".
std::string waylandDisplayName(const DisplayEnvironment& environment);

// Nothing when a display the toolkit would try answers, or when the platform list names a
// back-end other than X and Wayland (it needs no display server, or reports for itself).
std::optional<DisplayUnavailable> displayUnavailable(const DisplayEnvironment& environment, const DisplayProbes& probes);

// The same for this process's environment, with real connections.
std::optional<DisplayUnavailable> displayUnavailable();

}  // namespace platform::host
