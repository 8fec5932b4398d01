#include "Platform/Host/Application.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QMainWindow>

#include "Platform/Concurrency/ApplicationEnd.h"
#include "Platform/Host/ReduceMotion.h"
#include "Platform/Host/Window.h"

namespace platform::host {
namespace {
Application* gShared = nullptr;

// Without a session bus (a plain X session, xvfb-run) every D-Bus client of the process (Qt's
// accessibility bridge and menus, the secure store) and of its children would "autolaunch" one: a
// bus daemon, and the services it wakes, that outlive the program. An address nobody serves makes
// them find no bus instead.
void keepDBusFromAutolaunching() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && address[0] != '\0') return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] != '\0') {
    std::error_code ec;
    if (std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec)) return;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
}  // namespace

Application::Application(int& argc, char** argv, ApplicationInfo info) {
  if (!QApplication::instance()) {
    keepDBusFromAutolaunching();
    ownedApp_ = std::make_unique<QApplication>(argc, argv);
  }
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
