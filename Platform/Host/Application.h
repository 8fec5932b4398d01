#pragma once
// The application object: owns the Qt application, knows the main window and the other windows,
// quits when the main window closes (there is no dock to reopen it from on Linux), and carries
// the reduce-motion setting.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QObject;

namespace platform::host {

class Window;

struct ApplicationInfo {
  std::string name = "Skorvel";          // also the settings file's name
  std::string organization = "Skorvel";
  std::string version = "0.1.0";
  std::string desktopFileName;           // optional, for the window manager
};

class Application {
 public:
  // Creates the QApplication unless one exists already (tests make their own).
  Application(int& argc, char** argv, ApplicationInfo info = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* shared();  // the one alive, or null

  int run();  // the event loop
  void quit();
  void activate();  // brings the main window to the front

  void setMainWindow(Window* window);  // not owned
  Window* mainWindow() const { return main_; }
  void addWindow(Window* window);  // extra windows, not owned; forgotten when they close
  void removeWindow(Window* window);
  const std::vector<Window*>& windows() const { return windows_; }

  bool quitsWhenMainWindowCloses = true;
  std::function<void()> onQuit;  // just before the event loop ends

  bool reduceMotion() const;

  // A parent for helper Qt objects that must end with the application, before Qt's own teardown.
  QObject* lifetimeContext() const { return context_.get(); }

 private:
  std::unique_ptr<QApplication> ownedApp_;
  std::unique_ptr<QObject> context_;  // receiver of our Qt connections
  Window* main_ = nullptr;
  std::vector<Window*> windows_;
};

}  // namespace platform::host
