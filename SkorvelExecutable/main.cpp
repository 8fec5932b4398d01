// The skorvel executable: the application object, the main executor over its event loop and the
// delegate that builds everything else; or, with --playground NAME, that design playground.

#include <chrono>
#include <memory>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Host/Application.h"
#include "Platform/Services/QtMainExecutor.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppRuntime.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundLauncher.h"
#include "SkorvelExecutable/SkorvelDelegate.h"

int main(int argc, char** argv) {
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
