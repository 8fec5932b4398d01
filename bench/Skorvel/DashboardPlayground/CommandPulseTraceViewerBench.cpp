// Frames of the Command and Pulse designs over the demo data at 1440x900 and of the trace viewer
// playground's screen at 1660x940: a first frame (a host built, laid out and painted), a steady
// heartbeat frame (the clock moves 16 ms and the damage is painted) and a hover move over the
// Command latency chart. Targets: first frames under 16 ms (trace viewer 8 ms), heartbeat and
// hover frames under 2 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/Pulse/LinearPulseDashboardView.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/TraceViewer/TraceViewerEventsPlaygroundView.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

const ui::Size kDashboard{1440, 900};
const ui::Size kTraceViewer{1660, 940};

ui::View command() {
  return CommandDashboardView{.demoMetrics = makeDashboardDemoMetrics(),
                              .demoSessions = makeDashboardDemoSessions(1'750'000'000),
                              .demoReceiverLive = true};
}
ui::View pulse() {
  return LinearPulseDashboardView{.metrics = makeDashboardDemoMetrics(), .sessions = makeDashboardDemoSessions(1'750'000'000),
                                  .receiverLive = true};
}
ui::View traceViewer() { return TraceViewerEventsPlaygroundView{}; }

// The screens' tasks (the trace list's clock) need a main executor; nothing here runs it.
struct Executor {
  platform::concurrency::ManualExecutor manual;
  Executor() { platform::concurrency::setMainExecutor(&manual); }
  ~Executor() { platform::concurrency::setMainExecutor(nullptr); }
};

void paintAll(ui::ViewHost& host, QImage& target, ui::Size size) {
  QPainter q(&target);
  host.paint(q, ui::Rect(0, 0, size.width, size.height));
  q.end();
  benchmark::DoNotOptimize(target.bits());
}

void firstFrame(benchmark::State& state, ui::View (*make)(), ui::Size size) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(1'750'000'000);
  Executor executor;
  QImage target(int(size.width), int(size.height), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    ui::ViewHost host(make(), size);
    host.update();
    paintAll(host, target, size);
  }
}

void heartbeatFrame(benchmark::State& state, ui::View (*make)()) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(1'750'000'000);
  Executor executor;
  QImage target(int(kDashboard.width), int(kDashboard.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(make(), kDashboard);
  host.update();
  paintAll(host, target, kDashboard);
  double now = 1.0;
  host.advanceFrame(now);  // past the entrance
  paintAll(host, target, kDashboard);
  for (auto _ : state) {
    now += 0.016;
    host.advanceFrame(now);
    QPainter q(&target);
    host.paintDirty(q);
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

void commandHover(benchmark::State& state) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(1'750'000'000);
  Executor executor;
  QImage target(int(kDashboard.width), int(kDashboard.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(command(), kDashboard, [] {
    ui::EnvironmentValues e;
    e.reduceMotion = true;  // the heartbeat would repaint too; measure the hover alone
    return e;
  }());
  host.update();
  paintAll(host, target, kDashboard);
  // Over the latency chart (second row, left card).
  double x = 400;
  for (auto _ : state) {
    x = x > 600 ? 400 : x + 7;
    host.mouseMoved({x, 420});
    host.update();
    QPainter q(&target);
    host.paintDirty(q);
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

void commandFirst(benchmark::State& s) { firstFrame(s, command, kDashboard); }
void pulseFirst(benchmark::State& s) { firstFrame(s, pulse, kDashboard); }
void traceViewerFirst(benchmark::State& s) { firstFrame(s, traceViewer, kTraceViewer); }
void commandHeartbeat(benchmark::State& s) { heartbeatFrame(s, command); }
void pulseHeartbeat(benchmark::State& s) { heartbeatFrame(s, pulse); }

}  // namespace

BENCHMARK(commandFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(pulseFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(traceViewerFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(commandHeartbeat)->Unit(benchmark::kMillisecond);
BENCHMARK(pulseHeartbeat)->Unit(benchmark::kMillisecond);
BENCHMARK(commandHover)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
