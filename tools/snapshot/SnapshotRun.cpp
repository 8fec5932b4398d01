#include "tools/snapshot/SnapshotRun.h"

#include <QCoreApplication>
#include <QImage>
#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/Services/AtomicFile.h"
#include "Platform/Services/QtMainExecutor.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/ViewHost.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppRuntime.h"
#include "Skorvel/Shell/Coordinator/AppCoordinator.h"
#include "Skorvel/App/ThemeShortcutContent.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/RelativeClock.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"
#include "tools/snapshot/SnapshotKeepRunning.h"
#include "tools/snapshot/SnapshotPlayground.h"
#include "tools/snapshot/SnapshotPng.h"
#include "tools/snapshot/SnapshotLayoutCheck.h"
#include "tools/snapshot/SnapshotReport.h"
#include "tools/snapshot/SnapshotSelection.h"
#include "tools/snapshot/SnapshotTimings.h"
#include "tools/snapshot/SnapshotWork.h"

namespace skorvel::snapshot {

namespace {

namespace pc = platform::concurrency;
namespace ui = platform::ui;
using namespace std::chrono_literals;

constexpr auto kPollInterval = 2ms;
constexpr const char* kStepsLaidOut = "steps laid out";

// Whether the run frees all it made before it ends: always in a sanitized build, so that its runs
// are checked for leaks, and when SKORVEL_SNAPSHOT_FULL_TEARDOWN=1 asks for it.
bool endsWithFullTeardown() {
#ifdef SKORVEL_SNAPSHOT_SANITIZED
  return true;
#else
  const char* asked = std::getenv("SKORVEL_SNAPSHOT_FULL_TEARDOWN");
  return asked && std::string_view(asked) == "1";
#endif
}

// Lets the work the application left running see that it is gone (its tasks resume, find their
// owner cancelled and end), so nothing is still in flight when the process ends. Bounded.
void drain(const ObservedMainExecutor& observed) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (observed.readyJobCount() == 0 && pc::WorkerPool::sharedPendingJobCount() == 0) {
      QCoreApplication::processEvents();
      if (observed.readyJobCount() == 0) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The view host behind the main window's content (the theme shortcut wraps it).
ui::ViewHost* rootViewHost(platform::host::Content* content) {
  if (auto* themed = dynamic_cast<ThemeShortcutContent*>(content)) content = &themed->inner();
  auto* hosted = dynamic_cast<platform::host::ViewHostContent*>(content);
  return hosted ? &hosted->viewHost() : nullptr;
}

std::expected<void, std::string> writeFile(const std::string& path, std::string_view bytes) {
  auto written = platform::services::AtomicFile::write(path, bytes);
  if (!written) return std::unexpected("could not write " + path + ": " + std::string(description(written.error())));
  return {};
}

class Driver {
 public:
  Driver(const SnapshotOptions& options, AppCoordinator& coordinator, ObservedMainExecutor& observed,
         pc::Executor& ownExecutor)
      : options_(options),
        coordinator_(coordinator),
        observed_(observed),
        own_(ownExecutor),
        deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(options.waitMs)) {}

  ~Driver() {
    if (host_) host_->onNeedsRepaint = windowRepaint_;
  }

  int status() const { return status_; }

  // Whatever happens, the run ends with a status and the event loop stops.
  pc::Task<void> run() {
    try {
      co_await drive();
    } catch (const pc::TaskCancelled&) {
      throw;
    } catch (...) {
      finish(notWritten, "the snapshot ended with an unexpected error");
    }
  }

 private:
  pc::Task<void> drive() {
    platform::host::Content* content = coordinator_.window().content();
    ui::ViewHost* host = rootViewHost(content);
    if (!content || !host) {
      finish(notWritten, "the main window shows no view");
      co_return;
    }
    content_ = content;
    host_ = host;
    // The window draws the frame a change asks for on its next turn of the event loop; the steps
    // are looked for right after it, on the run's own executor (never counted as the application's).
    windowRepaint_ = host->onNeedsRepaint;
    // Repaints asked for before the look has run need no look of their own.
    host->onNeedsRepaint = [this] {
      if (windowRepaint_) windowRepaint_();
      if (!stepsLookPosted_ && looksForSteps() && !timings_.has(kStepsLaidOut) && !timings_.has("background work done")) {
        stepsLookPosted_ = true;
        own_.post([self = std::weak_ptr<Driver*>(self_)] {
          if (auto driver = self.lock()) {
            (*driver)->stepsLookPosted_ = false;
            (*driver)->markStepsIfLaidOut();
          }
        });
      }
    };
    content->resize(QSizeF(options_.size.width, options_.size.height));
    if (options_.theme) coordinator_.themeManager().setMode(*options_.theme);

    // The page is shown as soon as the traces are in, as the window shows it; its first frame
    // comes before the work that frame starts, which is then waited for once.
    if (!co_await traceLoadFinished()) co_return;
    SnapshotTarget target{coordinator_, coordinator_.appState()};
    if (auto applied = applySnapshotSteps(options_, target); !applied) {
      finish(badArguments, applied.error());
      co_return;
    }
    // One frame lays the page out, which builds its model.
    drawFrame();
    timings_.mark("page model built");
    markStepsIfLaidOut();
    if (!co_await settle()) co_return;
    timings_.mark("background work done");
    for (const auto& action : options_.actions) {
      if (action.key) {
        content->keyDown(*action.key);
        content->keyUp(*action.key);
      } else if (!clickText(*content, *host, action.click)) {
        finish(badArguments, nothingToClick(action.click));
        co_return;
      }
      if (!co_await settle()) co_return;
    }
    if (options_.afterMs > 0) co_await keepRunning(*content, frameClock_, options_.afterMs);
    write(*host);
  }

  // Waits until the traces folder has been read.
  pc::Task<bool> traceLoadFinished() {
    for (;;) {
      co_await pc::sleepFor(kPollInterval);
      if (!pendingWork(coordinator_.appState(), observed_).traceLoad) {
        timings_.mark("traces loaded");
        co_return true;
      }
      if (std::chrono::steady_clock::now() >= deadline_) {
        finish(timedOut, "timed out waiting for the trace load (--wait-ms " + std::to_string(options_.waitMs) + ")");
        co_return false;
      }
    }
  }

  // One frame of the window, on the run's own clock.
  void drawFrame() {
    frameClock_ += kFrameSeconds;
    content_->advanceFrame(frameClock_);
  }
  // Only the Tree and the Agent Trace lay out steps: on another surface the look would walk the
  // whole view tree after every change, in the time the picture is timed by, and find nothing.
  bool looksForSteps() const {
    return !options_.surface || *options_.surface == TraceWorkspaceSurface::tree ||
           *options_.surface == TraceWorkspaceSurface::agentTrace;
  }
  // The first frame that lays out the selected trace's steps: the span tree's rows, or the agent
  // trace's steps (drawn before their entrance, which starts a moment later by design), looked for
  // until the page's first work is done.
  void markStepsIfLaidOut() {
    if (looksForSteps() && !timings_.has(kStepsLaidOut) && !timings_.has("background work done") && host_ &&
        ui::laysOutAnyIdentifier(*host_, {"spanTreeRows", "agentTraceSteps"}))
      timings_.mark(kStepsLaidOut);
  }

  // Waits until the application has nothing running and the window's frames have settled.
  pc::Task<bool> settle() {
    double animationStart = frameClock_;
    int quietPolls = 0;
    for (;;) {
      co_await pc::sleepFor(kPollInterval);
      PendingWork work = pendingWork(coordinator_.appState(), observed_);
      if (!work.traceLoad) timings_.mark("traces loaded");
      if (work.isIdle()) {
        // Frames may start tasks of their own: the work is looked at again after them.
        bool advanced = false;
        while (content_->needsFrame() && frameClock_ - animationStart < kMaxAnimationSeconds) {
          drawFrame();
          markStepsIfLaidOut();
          advanced = true;
        }
        quietPolls = advanced ? 0 : quietPolls + 1;
        if (quietPolls >= 2) co_return true;
        continue;
      }
      quietPolls = 0;
      if (std::chrono::steady_clock::now() >= deadline_) {
        work.frames = content_->needsFrame();
        finish(timedOut, "timed out waiting for " + work.description() + " (--wait-ms " +
                             std::to_string(options_.waitMs) + ")");
        co_return false;
      }
    }
  }

  void write(ui::ViewHost& host) {
    if (!options_.png.empty()) {
      const auto png = encodePng(host.renderImage(options_.scale, ui::Color::black()));
      if (!png) {
        finish(notWritten, "could not encode the PNG");
        return;
      }
      if (auto written = writeFile(options_.png, *png); !written) {
        finish(notWritten, written.error());
        return;
      }
      timings_.mark("PNG written");
    }
    if (options_.text) {
      std::string lines;
      // Marked as the layout check sees them: a text under an opaque panel is "covered".
      for (const auto& entry : ui::laidOutWindow(host).shown) lines += ui::textDumpLine(entry) + "\n";
      if (auto written = writeFile(*options_.text, lines); !written) {
        finish(notWritten, written.error());
        return;
      }
    }
    std::printf("%s\n", summary().c_str());
    if (options_.timings) report(timings_.line());
    if (options_.checkLayout && !reportLayoutFindings(host)) return finish(ExitStatus::layoutFaults, {});
    finish(ExitStatus::written, {});
  }

  // What was written and the state it shows, as AppState has it.
  std::string summary() {
    AppState& app = coordinator_.appState();
    std::string written = options_.png.empty() ? std::string() : options_.png;
    if (options_.text) written += (written.empty() ? "" : " and ") + *options_.text;
    std::string line = "wrote " + written + ": page " +
                       std::string(rawValue(app.activePage.peek())) + ", " + std::to_string(app.traces().size()) +
                       " traces, trace ";
    const auto& trace = app.selectedTrace();
    line += trace ? trace->id() + " (" + trace->traceID().text() + ")" : std::string("none");
    line += " selected, span ";
    const auto& span = app.selectedSpan();
    line += span ? span->spanId.text() : std::string("none");
    return line + " selected";
  }

  void finish(int status, const std::string& message) {
    status_ = status;
    if (!message.empty()) report(message);
    if (auto* app = platform::host::Application::shared()) app->quit();
  }

  const SnapshotOptions& options_;
  AppCoordinator& coordinator_;
  ObservedMainExecutor& observed_;
  pc::Executor& own_;
  std::chrono::steady_clock::time_point deadline_;
  platform::host::Content* content_ = nullptr;
  ui::ViewHost* host_ = nullptr;
  double frameClock_ = 0;
  std::function<void()> windowRepaint_;
  bool stepsLookPosted_ = false;
  // The look-ups the window's repaints post may run after the driver has gone.
  std::shared_ptr<Driver*> self_ = std::make_shared<Driver*>(this);
  int status_ = notWritten;
  SnapshotTimings timings_ = SnapshotTimings::sinceProcessStart();
};

}  // namespace

int runSnapshot(const char* programPath, const SnapshotOptions& options) {
  if (options.playground) return runPlaygroundSnapshot(programPath, options);
  // Offscreen whatever the desktop: the window is never shown.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  quietQtMessages();
  std::vector<const char*> launch{programPath};
  if (options.demo) launch.push_back("--zolva-demo-mode");
  AppRuntime::setLaunchArguments(int(launch.size()), launch.data());
  // The real preferences are read; what the run changes (theme, page, selection) stays here.
  platform::services::UserDefaults::standard().keepChangesInMemory();

  int argc = 1;
  char* argv[] = {const_cast<char*>(programPath), nullptr};
  platform::host::ApplicationInfo info;
  info.name = "Skorvel";
  info.organization = "Skorvel";
  platform::host::Application application(argc, argv, info);
  platform::services::QtMainExecutor qtMain;
  ObservedMainExecutor observed(qtMain);
  pc::setMainExecutor(&observed);

  int status = notWritten;
  {
    AppCoordinator coordinator(AppCoordinatorOptions{.startsLiveSources = options.receiver});
    coordinator.relativeClock().start();
    Driver driver(options, coordinator, observed, qtMain);
    // The driver's own polling runs on the real executor, so it never counts as the application's work.
    auto handle = pc::spawn(qtMain, driver.run());
    application.run();
    handle.cancel();
    status = driver.status();
    // Freeing a large trace's state takes longer than drawing it did. Once everything is written,
    // with no receiver that could be storing a request and no background job running, the
    // process ends without it, unless the teardown itself is to be checked.
    if (status == ExitStatus::written && !options.receiver && !endsWithFullTeardown() &&
        pc::WorkerPool::sharedPendingJobCount() == 0) {
      AppLog::shared().flush();
      std::fflush(nullptr);
      std::_Exit(status);
    }
  }
  drain(observed);
  AppLog::shared().flush();
  pc::setMainExecutor(nullptr);
  return status;
}

}  // namespace skorvel::snapshot
