#pragma once

// The first-run window (where traces come from, four commands and Done) and the quickstart
// window (a read-only instrumentation snippet with a Copy button).

#include <functional>
#include <memory>
#include <string_view>

#include "Platform/UI/View.h"

namespace platform::host {
class Window;
}

namespace skorvel {

struct OnboardingActions {
  std::function<void()> openTracesFolder;
  std::function<void()> chooseTracesFolder;
  std::function<void()> toggleWatchFolder;
  std::function<void()> showQuickstart;
  std::function<void()> complete;
};

// Each button schedules its callback on the main executor, after the click has been handled.
platform::ui::View onboardingView(const OnboardingActions& actions);

class OnboardingWindowController {
public:
  explicit OnboardingWindowController(OnboardingActions actions);
  ~OnboardingWindowController();
  platform::host::Window& window() { return *window_; }
  void showWindow();

private:
  OnboardingActions actions_;
  std::unique_ptr<platform::host::Window> window_;
};

// The snippet of the quickstart window, exactly as it is copied.
std::string_view quickstartSnippet();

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
