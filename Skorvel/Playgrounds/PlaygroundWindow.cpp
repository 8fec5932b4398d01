#include "Skorvel/Playgrounds/PlaygroundWindow.h"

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

std::unique_ptr<host::ViewHostContent> makePlaygroundContent(const PlaygroundWindowSpec& spec, ui::View root) {
  ui::View filled = root.frame(ui::FrameBounds{.minWidth = spec.minimumSize.width,
                                                .maxWidth = ui::infinity,
                                                .minHeight = spec.minimumSize.height,
                                                .maxHeight = ui::infinity})
                        .background(ui::Color_(spec.background))
                        .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; })
                        .environment(playgroundThemeManager());
  return std::make_unique<host::ViewHostContent>(std::move(filled));
}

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
    if (auto* screen = QGuiApplication::primaryScreen()) {
      QRect frame = window.frame();
      frame.moveCenter(screen->availableGeometry().center());
      window.setFrame(frame);
    }
    window.show();
    window.raise();
    app.activate();
    status = app.run();
  }
  platform::concurrency::WorkerPool::settleShared(std::chrono::seconds(5));
  platform::concurrency::setMainExecutor(nullptr);
  return status;
}

}  // namespace skorvel::playgrounds
