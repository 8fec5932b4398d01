#include "Platform/Host/Application.h"

#include <algorithm>

#include <QApplication>
#include <QMainWindow>

#include "Platform/Concurrency/ApplicationEnd.h"
#include "Platform/Host/ReduceMotion.h"
#include "Platform/Host/Window.h"

namespace platform::host {
namespace {
Application* gShared = nullptr;
}

Application::Application(int& argc, char** argv, ApplicationInfo info) {
  if (!QApplication::instance()) ownedApp_ = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(info.name));
  QApplication::setOrganizationName(QString::fromStdString(info.organization));
  QApplication::setApplicationVersion(QString::fromStdString(info.version));
  if (!info.desktopFileName.empty()) QGuiApplication::setDesktopFileName(QString::fromStdString(info.desktopFileName));
  // The main window decides when to quit, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  context_ = std::make_unique<QObject>();
  // The running application may be one its host made, a QGuiApplication rather than a QApplication
  // (qApp would then be a wrong downcast).
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, context_.get(), [this] {
    if (onQuit) onQuit();
  });
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(gui, &QGuiApplication::applicationStateChanged, context_.get(), [](Qt::ApplicationState s) {
      if (s == Qt::ApplicationActive) ReduceMotion::refresh();
    });
  }
  gShared = this;
}

Application::~Application() {
  if (gShared == this) gShared = nullptr;
  context_.reset();
  // Caches of Qt values and open settings files end here, before the QApplication does.
  platform::concurrency::runApplicationEndSteps();
}

Application* Application::shared() { return gShared; }

int Application::run() { return QApplication::exec(); }

void Application::quit() { QCoreApplication::quit(); }

void Application::activate() {
  if (main_) main_->raise();
}

void Application::setMainWindow(Window* window) {
  if (main_ == window) return;
  main_ = window;
  if (!window) return;
  window->observeClose([this, window] {
    if (main_ == window) {
      main_ = nullptr;
      if (quitsWhenMainWindowCloses) quit();
    }
  });
}

void Application::addWindow(Window* window) {
  if (!window || std::find(windows_.begin(), windows_.end(), window) != windows_.end()) return;
  windows_.push_back(window);
  window->observeClose([this, window] { removeWindow(window); });
}

void Application::removeWindow(Window* window) { std::erase(windows_, window); }

bool Application::reduceMotion() const { return ReduceMotion::isOn(); }

}  // namespace platform::host
