// Every animated design of the playgrounds left alone for 5 s at its window's default size: the
// frames its animations ask for, at the window's 60 Hz or when the next is due, each painting only what changed. The
// counter `core` is the CPU time spent over those 5 s as a share of one core (`painted`: the share of
// the window a frame paints on average). Targets: 0.05 for a
// design whose motion is one ring or dot, 0.15 for the starfield and ring designs; a design with
// nothing moving asks for no frame at all.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <ctime>
#include <string>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/ViewHost.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/PlaygroundWindow.h"

namespace ui = platform::ui;
namespace pg = skorvel::playgrounds;

namespace {

constexpr double kIdleSeconds = 5;
constexpr double kFrameSeconds = 1.0 / 60;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void idle(benchmark::State& state, const char* playgroundName, const char* variant) {
  ui::test::ensureApplication();
  platform::concurrency::ManualExecutor manual;
  platform::concurrency::setMainExecutor(&manual);
  {
    const pg::PlaygroundDescriptor& playground = **pg::findPlayground(playgroundName);
    const ui::Size size = playground.window.contentSize;
    QImage target(int(size.width), int(size.height), QImage::Format_ARGB32_Premultiplied);
    ui::ViewHost host(pg::playgroundContentView(playground.window, playground.makeRoot(std::string(variant))), size);
    host.windowBackground = ui::Color::black();  // the window's host paints from its background
    double now = 0;
    double painted = 0;  // of the window's area, summed over frames
    auto frame = [&] {
      now += kFrameSeconds;
      manual.runUntilIdle();
      host.advanceFrame(now);
      for (const auto& r : host.dirtyRegion()) painted += r.width * r.height / (size.width * size.height);
      QPainter q(&target);
      host.paintDirty(q);
    };
    for (int i = 0; i < 120; ++i) frame();  // past the first appearance and the entrances
    for (auto _ : state) {
      const double start = cpuSeconds();
      painted = 0;
      int frames = 0;
      for (double t = 0; t < kIdleSeconds; t += kFrameSeconds) {
        // The window's timer stops, or sleeps until the next frame is due: nothing runs.
        if (!host.needsFrame() || host.nextFrameTime() > now + kFrameSeconds + 1e-9) {
          now += kFrameSeconds;
          continue;
        }
        frame();
        ++frames;
      }
      const double used = cpuSeconds() - start;
      state.SetIterationTime(used);
      state.counters["core"] = used / kIdleSeconds;
      state.counters["frames"] = frames;
      state.counters["painted"] = frames ? painted / frames : 0;  // the share of the window a frame paints
    }
  }
  manual.runUntilIdle();
  platform::concurrency::setMainExecutor(nullptr);
}

}  // namespace

#define IDLE(playground, variant) \
  BENCHMARK_CAPTURE(idle, playground##_##variant, #playground, #variant)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)

// One dot or ring: 0.05.
IDLE(dashboard, linear);
IDLE(evaluation, refined);
IDLE(sessionDetail, reel);
IDLE(sessionDetail, ledger);
IDLE(sessionDetail, reader);
IDLE(sessionDetail, atlas);
IDLE(workspace, vercelCLI);
// Starfields and rings: 0.15.
IDLE(dashboard, linearPulse);
IDLE(dashboard, command);
IDLE(dashboard, observatory);
// Nothing moves: no frames.
IDLE(missionControl, linearSplit);

BENCHMARK_MAIN();
