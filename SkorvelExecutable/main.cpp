// The skorvel executable: the application object, the main executor over its event loop and the
// delegate that builds everything else; or, with --playground NAME, that design playground.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Concurrency/DelayedDispatcher.h"
#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/DisplayCheck.h"
#include "Platform/Services/QtMainExecutor.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppRuntime.h"
#include "Skorvel/App/BuildSettings.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundLauncher.h"
#include "SkorvelExecutable/CommandLine.h"
#include "SkorvelExecutable/SkorvelDelegate.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (auto answered = skorvel::answerCommandLine(arguments)) return *answered;
  // Where no display answers Qt aborts with messages of its own that name no cause a user can act on.
  if (auto unavailable = platform::host::displayUnavailable()) {
    std::fputs(("skorvel: " + unavailable->description() + "\n").c_str(), stderr);
    return 1;
  }
  skorvel::AppRuntime::setLaunchArguments(argc, argv);
  // A design playground makes its own application object, so it is looked for before ours.
  if (auto status = skorvel::playgrounds::runRequestedPlayground(argc, argv)) return *status;
  platform::host::ApplicationInfo info;
  info.name = "Skorvel";
  info.organization = "Skorvel";
  info.version = skorvel::buildsettings::appVersion;
  info.desktopFileName = "skorvel";
  platform::host::Application application(argc, argv, info);
  platform::services::QtMainExecutor mainExecutor;
  platform::concurrency::setMainExecutor(&mainExecutor);
  int status = 0;
  {
    // The coordinator, its windows, menus and models hang off the delegate, which ends here,
    // before the application object: no Qt object outlives it, whatever was opened.
    skorvel::SkorvelDelegate delegate;
    application.onQuit = [&delegate] {
      delegate.applicationWillTerminate();
      skorvel::AppLog::shared().flush();
    };
    mainExecutor.post([&delegate] { delegate.applicationDidFinishLaunching(); });
    status = application.run();
    application.onQuit = nullptr;
    // Timed work still waiting (a page's sleeping refresh task) goes now, while the views and state
    // its frames refer to exist; left to the end of the process it would be destroyed after them.
    platform::concurrency::DelayedDispatcher::shared().dropAll();
    // Background work runs dry while the state it reads still exists, and the pools stop: no job
    // is left to run among the statics' destructors.
    platform::concurrency::WorkerPool::endShared(std::chrono::seconds(5));
  }
  platform::concurrency::setMainExecutor(nullptr);
  return status;
}
