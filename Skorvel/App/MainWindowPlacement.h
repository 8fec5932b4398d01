#pragma once

// Where the main window opens and how it stays on screen: the saved frame when there is one,
// fitted into the screen's visible area, or a default size for the screen, centred; a frame that
// wandered off screen or grew too large is pulled back before the window is shown again.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Services/UserDefaults.h"

namespace platform::host {
class Window;
}

namespace skorvel {

struct PlacementRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  double midX() const { return x + width / 2; }
  double midY() const { return y + height / 2; }
  friend bool operator==(const PlacementRect&, const PlacementRect&) = default;
};

struct PlacementSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const PlacementSize&, const PlacementSize&) = default;
};

class MainWindowPlacement {
public:
  MainWindowPlacement() = delete;

  static constexpr double preferredContentWidth = 1680;
  static constexpr double preferredContentHeight = 982;
  static constexpr double screenMargin = 48;
  static constexpr double marginWidthFloor = 960;
  static constexpr double marginHeightFloor = 600;
  static constexpr const char* frameAutosaveName = "ZolvaViewer.MainWindow.LinearDefault";
  static constexpr const char* savedFrameKey = "NSWindow Frame ZolvaViewer.MainWindow.LinearDefault";
  static constexpr int launchRecheckDelayMs = 200;

  static PlacementSize defaultContentSize(const PlacementRect& visibleFrame);
  static PlacementRect defaultContentFrame(const PlacementRect& visibleFrame);
  static PlacementRect fittedFrame(const PlacementRect& frame, const PlacementRect& visibleFrame);

  // A frame was saved for the main window in an earlier run (persisted, non-blank text).
  static bool hasSavedFrame(const platform::services::UserDefaults& defaults,
                            const std::optional<std::string>& bundleIdentifier);

  // `screen` is the visible frame of the screen to use; nothing when there is no screen.
  static bool applyInitialPlacement(platform::host::Window& window, bool useSavedFrame,
                                    std::optional<PlacementRect> screen);
  static void finalizeLaunchPlacement(platform::host::Window& window, bool restoredSavedFrame,
                                      std::optional<PlacementRect> screen);
  // One more pass after the first layout: a main-thread job 200 ms later, skipped once the window is gone.
  static void finalizeLaunchPlacementAfterLayout(std::weak_ptr<platform::host::Window> window,
                                                 bool restoredSavedFrame);
  static void recoverCurrentFrameIfNeeded(platform::host::Window& window, std::optional<PlacementRect> screen);

  // The visible frame of the main screen, or of the screen that holds most of the window.
  static std::optional<PlacementRect> mainScreenVisibleFrame();
  static std::optional<PlacementRect> screenVisibleFrame(const platform::host::Window& window);

private:
  static void applyDefaultPlacement(platform::host::Window& window, std::optional<PlacementRect> screen);
};

}  // namespace skorvel
