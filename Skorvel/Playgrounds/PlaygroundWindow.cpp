#include "Skorvel/Playgrounds/PlaygroundWindow.h"

#include <algorithm>
#include <chrono>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Window.h"
#include "Platform/Services/QtMainExecutor.h"

namespace skorvel::playgrounds {

namespace ui = platform::ui;
namespace host = platform::host;

ZolvaThemeManager& playgroundThemeManager() {
  static ZolvaThemeManager manager;
  return manager;
}

ui::View playgroundContentView(const PlaygroundWindowSpec& spec, ui::View root) {
  return root
      .frame(ui::FrameBounds{.minWidth = spec.minimumSize.width,
                             .maxWidth = ui::infinity,
                             .minHeight = spec.minimumSize.height,
                             .maxHeight = ui::infinity})
      .background(ui::Color_(spec.background))
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; })
      .environment(playgroundThemeManager());
}

std::unique_ptr<host::ViewHostContent> makePlaygroundContent(const PlaygroundWindowSpec& spec, ui::View root) {
  return std::make_unique<host::ViewHostContent>(playgroundContentView(spec, std::move(root)));
}

ui::Size fittedContentSize(ui::Size wanted, ui::Size available) {
  return {std::clamp(available.width, 1.0, std::max(1.0, wanted.width)),
          std::clamp(available.height, 1.0, std::max(1.0, wanted.height))};
}

namespace {

// Sizes the window to fit the screen's available area with its frame, then centres it there.
void fitOnScreen(host::Window& window, ui::Size wanted) {
  auto* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect content = window.frame();
  const QRect outer = window.qtWindow()->frameGeometry();
  const QSize margins = outer.isValid() ? outer.size() - content.size() : QSize(0, 0);
  const ui::Size fitted = fittedContentSize(
      wanted, {double(area.width() - margins.width()), double(area.height() - margins.height())});
  QRect frame(content.topLeft(), QSize(int(fitted.width), int(fitted.height)));
  frame.moveCenter(area.center());
  window.setFrame(frame);
}

}  // namespace

int runPlaygroundApplication(int argc, char** argv, const PlaygroundWindowSpec& spec,
                             const std::function<ui::View()>& makeRoot) {
  // The application's own name and organisation, so settings a playground keeps (developer
  // mode, the theme) are the application's.
  host::ApplicationInfo info;
  info.name = "Skorvel";
  info.organization = "Skorvel";
  info.desktopFileName = "skorvel";
  host::Application app(argc, argv, info);
  platform::services::QtMainExecutor mainExecutor;
  platform::concurrency::setMainExecutor(&mainExecutor);
  int status = 0;
  {
    host::WindowOptions options;
    options.title = spec.title;
    options.initialSize = QSize(int(spec.contentSize.width), int(spec.contentSize.height));
    options.minimumSize = QSize(int(spec.minimumSize.width), int(spec.minimumSize.height));
    options.isMain = true;  // the playground ends with its window
    host::Window window(options);
    window.setContent(makePlaygroundContent(spec, makeRoot()));
    app.setMainWindow(&window);
    fitOnScreen(window, spec.contentSize);
    window.show();
    // Only a shown window knows its title bar: fit again with it.
    fitOnScreen(window, spec.contentSize);
    window.raise();
    app.activate();
    status = app.run();
  }
  // No job is left to run among the statics' destructors.
  platform::concurrency::WorkerPool::endShared(std::chrono::seconds(5));
  platform::concurrency::setMainExecutor(nullptr);
  return status;
}

}  // namespace skorvel::playgrounds
