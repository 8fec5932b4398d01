#pragma once

// The application delegate: logs launch and termination, installs the handler that logs an
// uncaught exception, and either builds the coordinator or, with ZOLVA_ONBOARDING_PREVIEW=1,
// opens only the onboarding preview. It owns every window, menu and model it builds, so main()
// ends them all, by ending the delegate, while the application object still stands.

#include <memory>

namespace platform::host {
class Window;
}  // namespace platform::host

namespace skorvel {

class AppCoordinator;

class SkorvelDelegate {
public:
  SkorvelDelegate();
  ~SkorvelDelegate();

  void applicationDidFinishLaunching();
  void applicationWillTerminate();
  // Re-activation: brings the main window back when nothing is visible. Always true.
  bool applicationShouldHandleReopen(bool hasVisibleWindows);

  AppCoordinator* coordinator() const { return coordinator_.get(); }
  bool isPreviewOnly() const { return previewOnly_; }

  // The line for an exception that ends the process, written before the process dies.
  static void logUncaughtException(const char* name, const char* reason);

private:
  std::unique_ptr<AppCoordinator> coordinator_;
  std::unique_ptr<platform::host::Window> previewWindow_;
  bool previewOnly_ = false;
};

}  // namespace skorvel
