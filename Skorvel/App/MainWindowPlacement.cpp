/*
 * Chooses the main window's frame in doubles and hands it over in whole pixels. The size comes
 * from defaultContentSize, and fittedFrame uses that same size as its lower bound, so a fitted
 * frame is grown as well as shrunk and moved. At launch applyInitialPlacement either fits the
 * restored frame or centres a default one, and the finalize pair repeats that step once layout has
 * settled. Nothing is stored between calls; each reads the window's present frame and asks for the
 * screen again or takes the one passed in.
 */
#include "Skorvel/App/MainWindowPlacement.h"

#include <algorithm>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Host/Window.h"

namespace skorvel {

namespace {

QRect toQRect(const PlacementRect& r) {
  return QRect(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
               static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
}

PlacementRect fromQRect(const QRect& r) {
  return PlacementRect{double(r.x()), double(r.y()), double(r.width()), double(r.height())};
}

// std::clamp is undefined when low exceeds high, so an inverted range yields low, which favours
// the left or top edge.
double clampRange(double value, double low, double high) { return high < low ? low : std::clamp(value, low, high); }

// Compares after rounding, so a difference that rounds to the same pixels does not touch the
// window.
void setFrameIfChanged(platform::host::Window& window, const PlacementRect& fitted) {
  QRect target = toQRect(fitted);
  if (target != window.frame()) window.setFrame(target);
}

}  // namespace

// Each axis is settled on its own. A width of 1920 leaves 1872 after the margin and is capped at
// 1680; 1008 gives 960; 1007 would leave 959, below the floor, so the margin is dropped and all
// 1007 are used. An axis of zero or less falls back to the preferred length.
PlacementSize MainWindowPlacement::defaultContentSize(const PlacementRect& v) {
  auto axis = [](double available, double floor, double preferred) {
    if (available - screenMargin >= floor) return std::min(available - screenMargin, preferred);
    if (available > 0) return available;
    return preferred;
  };
  return PlacementSize{axis(v.width, marginWidthFloor, preferredContentWidth),
                       axis(v.height, marginHeightFloor, preferredContentHeight)};
}

PlacementRect MainWindowPlacement::defaultContentFrame(const PlacementRect& v) {
  PlacementSize size = defaultContentSize(v);
  return PlacementRect{v.midX() - size.width / 2, v.midY() - size.height / 2, size.width, size.height};
}

// On a 1920 by 1080 area at the origin, a frame at (1500, -20) of 800 by 600 becomes 1680 by 982
// at (240, 0). The size must be settled first, because the range for x and y depends on it.
PlacementRect MainWindowPlacement::fittedFrame(const PlacementRect& f, const PlacementRect& v) {
  // Written as negations so that a NaN size also leaves the frame as it is.
  if (!(v.width > 0) || !(v.height > 0)) return f;
  PlacementSize minimum = defaultContentSize(v);
  double width = std::min(v.width, std::max(f.width, minimum.width));
  double height = std::min(v.height, std::max(f.height, minimum.height));
  double x = clampRange(f.x, v.x, v.maxX() - width);
  double y = clampRange(f.y, v.y, v.maxY() - height);
  return PlacementRect{x, y, width, height};
}

// Only the presence of the bundle identifier matters here, not its value. The stored text is not
// parsed: a value of another type or a blank string counts as no frame, any other text as one.
bool MainWindowPlacement::hasSavedFrame(const platform::services::UserDefaults& defaults,
                                        const std::optional<std::string>& bundleIdentifier) {
  if (!bundleIdentifier) return false;
  if (!defaults.isPersisted(savedFrameKey)) return false;
  auto value = defaults.object(savedFrameKey);
  if (!value) return false;
  const auto* text = std::get_if<std::string>(&*value);
  if (text == nullptr) return false;
  return !platform::foundation::trimWhitespace(*text).empty();
}

// Returns true only when the saved frame was kept and fitted. Without any screen the window keeps
// its position, takes the preferred size and the result is false, even if a saved frame was asked
// for.
bool MainWindowPlacement::applyInitialPlacement(platform::host::Window& window, bool useSavedFrame,
                                                std::optional<PlacementRect> screen) {
  if (!screen) screen = screenVisibleFrame(window);
  if (!screen) {
    QRect frame = window.frame();
    window.setFrame(QRect(frame.x(), frame.y(), int(preferredContentWidth), int(preferredContentHeight)));
    return false;
  }
  // The window restored its saved frame itself when it was built; here it is only fitted.
  if (useSavedFrame) {
    setFrameIfChanged(window, fittedFrame(fromQRect(window.frame()), *screen));
    return true;
  }
  applyDefaultPlacement(window, screen);
  return false;
}

void MainWindowPlacement::applyDefaultPlacement(platform::host::Window& window, std::optional<PlacementRect> screen) {
  if (!screen) screen = screenVisibleFrame(window);
  if (!screen) {
    QRect frame = window.frame();
    window.setFrame(QRect(frame.x(), frame.y(), int(preferredContentWidth), int(preferredContentHeight)));
    return;
  }
  PlacementSize size = defaultContentSize(*screen);
  PlacementRect centred{screen->midX() - size.width / 2, screen->midY() - size.height / 2, size.width, size.height};
  window.setFrame(toQRect(fittedFrame(centred, *screen)));
}

void MainWindowPlacement::finalizeLaunchPlacement(platform::host::Window& window, bool restoredSavedFrame,
                                                  std::optional<PlacementRect> screen) {
  if (!restoredSavedFrame) {
    applyDefaultPlacement(window, screen);
    return;
  }
  // The window's own screen comes before the one passed in, so a window restored on a second
  // screen stays there. The passed screen serves when the frame touches no screen, and fitting
  // then pulls the window onto it.
  auto own = screenVisibleFrame(window);
  if (!own) own = screen;
  if (!own) return;
  setFrameIfChanged(window, fittedFrame(fromQRect(window.frame()), *own));
}

// Holds the window weakly, so waiting does not keep it alive. The main screen is looked up when
// the job runs, not when it is scheduled.
void MainWindowPlacement::finalizeLaunchPlacementAfterLayout(std::weak_ptr<platform::host::Window> window,
                                                             bool restoredSavedFrame) {
  using namespace std::chrono_literals;
  auto& executor = platform::concurrency::mainExecutor();
  // The first post lets pending layout work run; the delay gives the window manager time to settle.
  executor.post([&executor, window, restoredSavedFrame] {
    executor.postAfter(std::chrono::milliseconds(launchRecheckDelayMs), [window, restoredSavedFrame] {
      if (auto alive = window.lock()) {
        finalizeLaunchPlacement(*alive, restoredSavedFrame, mainScreenVisibleFrame());
      }
    });
  });
}

// Unlike finalizeLaunchPlacement this never centres the window; a frame already large enough and
// inside its screen is left alone.
void MainWindowPlacement::recoverCurrentFrameIfNeeded(platform::host::Window& window,
                                                      std::optional<PlacementRect> screen) {
  auto own = screenVisibleFrame(window);
  if (!own) own = screen;
  if (!own) return;
  setFrameIfChanged(window, fittedFrame(fromQRect(window.frame()), *own));
}

}  // namespace skorvel
