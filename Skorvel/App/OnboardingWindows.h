#pragma once

// The first-run window (where traces come from, four commands and Done) and the quickstart
// window (a read-only instrumentation snippet with a Copy button).

#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Platform/UI/View.h"
#include "Skorvel/App/MainWindowPlacement.h"

namespace platform::host {
class Window;
}

namespace skorvel {

class ZolvaThemeManager;

struct OnboardingActions {
  std::function<void()> openTracesFolder;
  std::function<void()> chooseTracesFolder;
  std::function<void()> toggleWatchFolder;
  std::function<void()> showQuickstart;
  std::function<void()> complete;
};

// Each button schedules its callback on the main executor, after the click has been handled. The
// colours are those of the theme's current look, and follow it.
platform::ui::View onboardingView(const OnboardingActions& actions, ZolvaThemeManager& theme);

// Where a window of `size` opens beside `main` on `screen`: to its right, else to its left, level
// with its top. Where neither has room, over `main` without reaching into any rectangle of
// `keepClear` (the parts of the main window that must stay in view) or a margin around it: as tall
// as it can be up to its own height and no shorter than `minimumHeight` (0: its own height), then
// as low and as far right as it goes; in the screen's lower right corner at its own size when no
// such place exists.
PlacementRect besideFrame(const PlacementRect& main, PlacementSize size, const PlacementRect& screen,
                          std::span<const PlacementRect> keepClear = {}, double minimumHeight = 0);

class OnboardingWindowController {
public:
  // Its content's own size, and the least height that content needs (Done included).
  static constexpr PlacementSize contentSize{560, 420};
  static constexpr double shortestContentHeight = 268;

  OnboardingWindowController(OnboardingActions actions, ZolvaThemeManager& theme);
  ~OnboardingWindowController();
  platform::host::Window& window() { return *window_; }
  // Opens beside `mainWindow` when one is given (leaving `keepClear` of it uncovered, screen
  // coordinates), and stays above it.
  void showWindow(const platform::host::Window* mainWindow = nullptr, std::span<const PlacementRect> keepClear = {});

private:
  // What the window is placed by: the main window's frame, its screen and the parts to keep clear.
  struct Placement {
    PlacementRect main;
    PlacementRect screen;
    std::vector<PlacementRect> keepClear;
  };
  void place(const Placement& placement);

  OnboardingActions actions_;
  std::unique_ptr<platform::host::Window> window_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);  // ends with the controller
};

// The snippet of the quickstart window, exactly as it is copied: the Swift package's calls on
// macOS; elsewhere the variables any OpenTelemetry SDK reads, for the receiver's port.
std::string quickstartSnippet();
std::string_view swiftQuickstartSnippet();
std::string openTelemetryQuickstartSnippet(std::uint16_t port);

// `copy` runs when the Copy button is pressed.
platform::ui::View quickstartView(std::function<void()> copy);

// Clears the clipboard and puts the snippet on it as plain text.
void copyQuickstartSnippet();

class QuickstartWindowController {
public:
  QuickstartWindowController();
  ~QuickstartWindowController();
  platform::host::Window& window() { return *window_; }
  void showWindow();

private:
  std::unique_ptr<platform::host::Window> window_;
};

}  // namespace skorvel
