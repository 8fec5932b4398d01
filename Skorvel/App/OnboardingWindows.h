#pragma once

// The first-run window (where traces come from, four commands and Done) and the quickstart
// window (a read-only instrumentation snippet with a Copy button).

#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <string_view>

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

// Where a window of `size` opens beside `main` on `screen`: to its right, else to its left, else
// inside the screen's right edge, level with its top; so it never covers the main window's centre
// on a screen wider than twice its width.
PlacementRect besideFrame(const PlacementRect& main, PlacementSize size, const PlacementRect& screen);

class OnboardingWindowController {
public:
  OnboardingWindowController(OnboardingActions actions, ZolvaThemeManager& theme);
  ~OnboardingWindowController();
  platform::host::Window& window() { return *window_; }
  // Opens beside `mainWindow` when one is given.
  void showWindow(const platform::host::Window* mainWindow = nullptr);

private:
  OnboardingActions actions_;
  std::unique_ptr<platform::host::Window> window_;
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
