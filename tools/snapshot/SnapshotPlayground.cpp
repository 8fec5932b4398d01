#include "tools/snapshot/SnapshotPlayground.h"
#include "tools/snapshot/SnapshotPng.h"

#include <algorithm>

#include <QCoreApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "Platform/Concurrency/Task.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Host/Application.h"
#include "Platform/Services/AtomicFile.h"
#include "Platform/Services/QtMainExecutor.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/PlaygroundWindow.h"
#include "tools/snapshot/SnapshotKeepRunning.h"
#include "tools/snapshot/SnapshotLayoutCheck.h"
#include "tools/snapshot/SnapshotReport.h"
#include "tools/snapshot/SnapshotRun.h"
#include "tools/snapshot/SnapshotWork.h"

namespace skorvel::snapshot {

namespace {

namespace pc = platform::concurrency;
namespace ui = platform::ui;
using namespace std::chrono_literals;


class PlaygroundDriver {
 public:
  PlaygroundDriver(const SnapshotOptions& options, ui::Size contentSize, platform::host::ViewHostContent& content,
                   ObservedMainExecutor& observed)
      : options_(options),
        contentSize_(contentSize),
        content_(content),
        observed_(observed),
        deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(options.waitMs)) {}

  int status() const { return status_; }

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
    const ui::Size size = options_.sizeGiven ? options_.size : contentSize_;
    content_.resize(QSizeF(size.width, size.height));
    if (!co_await settle()) co_return;
    for (const auto& action : options_.actions) {
      if (action.key) {
        content_.keyDown(*action.key);
        content_.keyUp(*action.key);
      } else if (!clickText(content_, content_.viewHost(), action.click)) {
        finish(badArguments, nothingToClick(action.click));
        co_return;
      }
      if (!co_await settle()) co_return;
    }
    if (options_.afterMs > 0) co_await keepRunning(content_, frameClock_, options_.afterMs);
    write();
  }

  // Waits until nothing runs on the main executor or the workers and the frames have settled.
  pc::Task<bool> settle() {
    const double animationStart = frameClock_;
    int quietPolls = 0;
    for (;;) {
      co_await pc::sleepFor(2ms);
      const bool idle = observed_.readyJobCount() == 0 && observed_.soonTimerCount() == 0 &&
                        pc::WorkerPool::sharedPendingJobCount() == 0;
      if (idle) {
        bool advanced = false;
        while (content_.needsFrame() && frameClock_ - animationStart < kMaxAnimationSeconds) {
          frameClock_ += kFrameSeconds;
          content_.advanceFrame(frameClock_);
          advanced = true;
        }
        quietPolls = advanced ? 0 : quietPolls + 1;
        if (quietPolls >= 2) co_return true;
        continue;
      }
      quietPolls = 0;
      if (std::chrono::steady_clock::now() >= deadline_) {
        finish(timedOut, "timed out waiting for the playground " + *options_.playground + " (--wait-ms " +
                             std::to_string(options_.waitMs) + ")");
        co_return false;
      }
    }
  }

  void write() {
    ui::ViewHost& host = content_.viewHost();
    if (!options_.png.empty()) {
      const auto png = encodePng(host.renderImage(options_.scale, ui::Color::black()));
      if (!png) return finish(notWritten, "could not encode the PNG");
      auto written = platform::services::AtomicFile::write(options_.png, *png);
      if (!written) return finish(notWritten, "could not write " + options_.png + ": " + std::string(description(written.error())));
    }
    if (options_.text) {
      std::string lines;
      // Marked as the layout check sees them: a text under an opaque panel is "covered".
      for (const auto& entry : ui::laidOutWindow(host).shown) lines += ui::textDumpLine(entry) + "\n";
      auto written = platform::services::AtomicFile::write(*options_.text, lines);
      if (!written) return finish(notWritten, "could not write " + *options_.text + ": " + std::string(description(written.error())));
    }
    std::string what = options_.png;
    if (options_.text) what += (what.empty() ? "" : " and ") + *options_.text;
    std::printf("wrote %s: playground %s, variant %s\n", what.c_str(), options_.playground->c_str(),
                options_.variant ? options_.variant->c_str() : "(first)");
    if (options_.checkLayout && !reportLayoutFindings(host)) return finish(ExitStatus::layoutFaults, {});
    finish(ExitStatus::written, {});
  }

  void finish(int status, const std::string& message) {
    status_ = status;
    if (!message.empty()) report(message);
    if (auto* app = platform::host::Application::shared()) app->quit();
  }

  const SnapshotOptions& options_;
  ui::Size contentSize_;
  platform::host::ViewHostContent& content_;
  ObservedMainExecutor& observed_;
  std::chrono::steady_clock::time_point deadline_;
  double frameClock_ = 0;
  int status_ = notWritten;
};

// A playground's window keeps its minimum size: a smaller --size renders at that minimum.
SnapshotOptions withinMinimumSize(SnapshotOptions options, ui::Size minimum) {
  if (options.sizeGiven)
    options.size = {std::max(options.size.width, minimum.width), std::max(options.size.height, minimum.height)};
  return options;
}

}  // namespace

std::string nothingToClick(const std::string& text) {
  return "nothing to click shows \"" + text + "\" (--click takes a visible text or accessibility label)";
}

bool clickText(platform::host::Content& content, ui::ViewHost& host, const std::string& text) {
  auto point = ui::clickPointOf(host, text);
  if (!point) return false;
  const QPointF at(point->x, point->y);
  content.mouseMoved(at);
  content.mouseDown(at, platform::host::MouseButton::left, platform::host::Modifiers::none, 1);
  content.mouseUp(at);
  return true;
}


int runPlaygroundSnapshot(const char* programPath, const SnapshotOptions& options) {
  auto found = playgrounds::findPlayground(*options.playground);
  if (!found) {
    report(found.error().description());
    return badArguments;
  }
  const playgrounds::PlaygroundDescriptor& playground = **found;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  quietQtMessages();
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
    if (options.theme) playgrounds::playgroundThemeManager().setMode(*options.theme);
    const auto* start = options.section ? playgrounds::findStartOption(playground, "--section") : nullptr;
    auto content = playgrounds::makePlaygroundContent(
        playground.window, start ? start->makeRoot(*options.section) : playground.makeRoot(options.variant));
    const SnapshotOptions sized = withinMinimumSize(options, playground.window.minimumSize);  // the driver keeps a reference
    PlaygroundDriver driver(sized, playground.window.contentSize, *content, observed);
    auto handle = pc::spawn(qtMain, driver.run());
    application.run();
    handle.cancel();
    status = driver.status();
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until &&
         (observed.readyJobCount() != 0 || pc::WorkerPool::sharedPendingJobCount() != 0)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  pc::setMainExecutor(nullptr);
  return status;
}

}  // namespace skorvel::snapshot
