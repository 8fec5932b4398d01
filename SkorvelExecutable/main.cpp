// The skorvel executable: the application object, the main executor over its event loop and the
// delegate that builds everything else; or, with --playground NAME, that design playground.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Host/Application.h"
#include "Platform/Services/QtMainExecutor.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppRuntime.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundLauncher.h"
#include "SkorvelExecutable/SkorvelDelegate.h"

namespace {

// Without a display Qt aborts with a message of its own that names no cause a user can act on.
bool hasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (!hasDisplay()) {
    std::fputs("skorvel: no display: run it in a desktop session, or under xvfb-run for a headless machine\n", stderr);
    return 1;
  }
  skorvel::AppRuntime::setLaunchArguments(argc, argv);
  // A design playground makes its own application object, so it is looked for before ours.
  if (auto status = skorvel::playgrounds::runRequestedPlayground(argc, argv)) return *status;
  platform::host::ApplicationInfo info;
  info.name = "Skorvel";
  info.organization = "Skorvel";
  info.desktopFileName = "skorvel";
  platform::host::Application application(argc, argv, info);
  platform::services::QtMainExecutor mainExecutor;
  platform::concurrency::setMainExecutor(&mainExecutor);

  // Lives until the process ends: the coordinator and every window hang off it.
  static auto delegate = std::make_unique<skorvel::SkorvelDelegate>();
  application.onQuit = [] {
    delegate->applicationWillTerminate();
    skorvel::AppLog::shared().flush();
  };
  mainExecutor.post([] { delegate->applicationDidFinishLaunching(); });
  int status = application.run();
  // Background work runs dry here (a few seconds at most), while the statics it reads still exist.
  platform::concurrency::WorkerPool::settleShared(std::chrono::seconds(5));
  platform::concurrency::setMainExecutor(nullptr);
  return status;
}
