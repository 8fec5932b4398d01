// The one place of the shell that asks the windowing system about screens.

#include <QGuiApplication>
#include <QScreen>

#include "Platform/Host/Window.h"
#include "Skorvel/App/MainWindowPlacement.h"

#include <QMainWindow>

namespace skorvel {

namespace {
PlacementRect fromQRect(const QRect& r) {
  return PlacementRect{double(r.x()), double(r.y()), double(r.width()), double(r.height())};
}
}  // namespace

std::optional<PlacementRect> MainWindowPlacement::mainScreenVisibleFrame() {
  if (QGuiApplication::instance() == nullptr) return std::nullopt;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  return fromQRect(screen->availableGeometry());
}

std::optional<PlacementRect> MainWindowPlacement::screenVisibleFrame(const platform::host::Window& window) {
  if (QGuiApplication::instance() == nullptr) return std::nullopt;
  // The screen holding the largest part of the frame; none when the frame is on no screen.
  QRect frame = window.frame();
  QScreen* best = nullptr;
  long long bestArea = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    QRect overlap = screen->geometry().intersected(frame);
    long long area = static_cast<long long>(overlap.width()) * overlap.height();
    if (area > bestArea) {
      bestArea = area;
      best = screen;
    }
  }
  if (best == nullptr) return std::nullopt;
  return fromQRect(best->availableGeometry());
}

}  // namespace skorvel
