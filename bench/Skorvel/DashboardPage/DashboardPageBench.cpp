// Frames of the Dashboard page at 1440×900 over a real application state: the observatory while a
// past session replays (snapshot cached), the frame after a new trace generation, and the
// first-trace setup screen; the rebuild frames hold the same traces (every session kept) or one
// trace made anew (its session built again).
#include <benchmark/benchmark.h>

#include <memory>

#include "Skorvel/Pages/Dashboard/ZolvaDashboardView.h"
#include "bench/Skorvel/DashboardSessionModel/SyntheticTraces.h"
#include "bench/Skorvel/PageBenchApp.h"

namespace {

namespace ui = platform::ui;
using namespace skorvel;

constexpr ui::Size kWindow{1440, 900};

struct Page : bench::PageBenchApp {
  explicit Page(int traces) : PageBenchApp(kWindow, "/nonexistent-dashboard-bench") {
    if (traces > 0) app->setTraces(bench::syntheticTraces(traces, 100, traces >= 3000 ? 0 : 10));
    app->showingMissionControl = false;
    show(ui::View(ZolvaDashboardView{}));
  }
  void frame() { PageBenchApp::frame(0.2); }
  // Selects the second-newest session, whose replay the steady frames play.
  void selectPastSession() {
    const auto snapshot = DashboardProductionSnapshot::from(app->dashboardSnapshotInputs());
    if (snapshot.sessions.size() > 1) app->selectDashboardSession(snapshot.sessions[1].id);
    harness->settle();
  }
};

void steady(benchmark::State& state, int traces) {
  Page page(traces);
  page.selectPastSession();
  page.harness->press("Replay");
  for (auto _ : state) {
    // Looking for the button walks the whole tree and settles the host: not part of a frame.
    state.PauseTiming();
    if (!page.harness->findText("Pause").exists()) page.harness->press("Replay");
    state.ResumeTiming();
    page.manual.advanceBy(std::chrono::milliseconds(200));  // one ticker step
    page.frame();
  }
  page.reportPainted(state);
}

void rebuild(benchmark::State& state, int traces) {
  Page page(traces);
  page.selectPastSession();
  const auto loaded = page.app->traces();
  for (auto _ : state) {
    page.app->setTraces(loaded);  // a new generation
    page.frame();
  }
  page.reportPainted(state);
}

// A trace of one session made anew, as a reload or the receiver brings it: that session is built
// again and the others are kept.
void arrival(benchmark::State& state, int traces) {
  Page page(traces);
  page.selectPastSession();
  const auto loaded = page.app->traces();
  for (auto _ : state) {
    state.PauseTiming();
    auto next = loaded;
    auto made = zolva::tracekit::Trace::make(next.back().id(), next.back().spans().toVector());
    if (made) next.back() = std::move(*made);
    state.ResumeTiming();
    page.app->setTraces(std::move(next));
    page.frame();
  }
}

void BM_ObservatorySteadyFrame300(benchmark::State& s) { steady(s, 300); }
void BM_ObservatorySteadyFrame3000(benchmark::State& s) { steady(s, 3000); }
void BM_ObservatoryRebuildFrame300(benchmark::State& s) { rebuild(s, 300); }
void BM_ObservatoryRebuildFrame3000(benchmark::State& s) { rebuild(s, 3000); }
void BM_ObservatoryTraceArrivalFrame300(benchmark::State& s) { arrival(s, 300); }
void BM_ObservatoryTraceArrivalFrame3000(benchmark::State& s) { arrival(s, 3000); }

void BM_FirstTraceSetupFrame(benchmark::State& state) {
  Page page(0);
  for (auto _ : state) {
    page.harness->host().setRoot(ui::View(ZolvaDashboardView{}).environment(*page.theme).environment(*page.app));
    page.frame();
  }
  page.reportPainted(state);
}

// The setup screen as it stands in the window: time moves, nothing else changes.
void BM_FirstTraceSetupIdleFrame(benchmark::State& state) {
  Page page(0);
  page.frame();
  page.painted = 0;
  page.frames = 0;
  for (auto _ : state) page.frame();
  page.reportPainted(state);
}
BENCHMARK(BM_ObservatorySteadyFrame300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObservatorySteadyFrame3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObservatoryRebuildFrame300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObservatoryRebuildFrame3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObservatoryTraceArrivalFrame300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObservatoryTraceArrivalFrame3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstTraceSetupFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstTraceSetupIdleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
