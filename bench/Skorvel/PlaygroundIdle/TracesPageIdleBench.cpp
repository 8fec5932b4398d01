// The Traces page left alone for 5 s over one agent run of 1,000 and of 100,000 spans, on each of
// its surfaces, at 1440x900 over a real application state: the frames it asks for, at the
// window's 60 Hz or when the next is due, each painting only what changed. The run is the
// large-trace benchmark's (a root, then agent steps of a chat call and three tool calls), with a
// failed tool call every 97 spans and its last step still running, so that the agent trace has
// glowing connectors, a pulsing dot and a live root; `agentTrace_still` is the same run with every
// span ended and none failed, where nothing moves; `agentTrace_marching` the live run with its
// second step's chat and first two tool calls still running too, so that dashed connectors march in view;
// `agentTrace_marchingUnderRoot` the live run with its first three steps running, whose connectors
// leave the running root's own run; `tree_fresh` and `timeline_fresh` the live run moved to end a
// second ago by the system clock and read against a clock that moves with the frames, so that its
// clock counts and its axes reach it. Counters as the playground idle benchmark's:
// `core` (the CPU time of those 5 s as a share of one core, worker threads included), `frames`
// and `painted` (the share of the window a frame paints on average). Target: at most 0.01 on every
// surface at both sizes; with nothing moving, no frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceWorkspace/TraceViewerSelectionSync.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceRouteView.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "bench/Skorvel/AgentTrace/AgentTraceFrames.h"
#include "bench/Skorvel/PageBenchApp.h"
#include "bench/Skorvel/TraceFolderFiles.h"

namespace {

namespace fs = std::filesystem;
namespace tk = zolva::tracekit;
namespace ui = platform::ui;
using namespace skorvel;

constexpr ui::Size kWindow{1440, 900};
constexpr double kIdleSeconds = 5;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr std::size_t kSpansPerFile = 5000;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The traces folder of one run, written once per size and kept for the whole program.
enum class Run { still, live, marching, marchingUnderRoot, fresh };

struct Corpus {
  fs::path folder;
  Corpus(std::size_t spans, Run kind) {
    std::string pattern = (fs::temp_directory_path() / "traces-page-idle-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    const tk::Trace trace = bench::agenttrace::agentRun(spans);
    std::vector<tk::TelemetrySpan> run(trace.spans().begin(), trace.spans().end());
    if (kind != Run::still) {
      for (std::size_t i = 4; i < run.size(); i += 97) run[i].status = tk::TelemetryStatus::error("tool failed");
      run.front().hasEnded = false;
      run.back().hasEnded = false;
    }
    // Its latest time a second ago: the run is live while the benchmark looks at it.
    if (kind == Run::fresh) {
      // The root spans the run.
      double latest = run.front().endTime;
      for (const auto& s : run) latest = std::max(latest, s.startTime);
      const double shift = platform::foundation::currentDate() - 1 - latest;
      for (auto& s : run) {
        s.startTime += shift;
        s.endTime += shift;
        for (auto& e : s.events) e.timestamp += shift;
      }
    }
    if (kind == Run::marching)
      for (std::size_t i = 7; i < std::min<std::size_t>(run.size(), 10); ++i) run[i].hasEnded = false;
    // The first three steps, each of the root's children: their connectors leave the root's run.
    if (kind == Run::marchingUnderRoot)
      for (std::size_t i = 1; i < std::min<std::size_t>(run.size(), 12); i += 5) run[i].hasEnded = false;
    // A fresh run's files are named for when they were written, as the application names them.
    const std::int64_t firstName =
        kind == Run::fresh ? std::int64_t((platform::foundation::currentDate() - 1) * 1000) : 1'000'000'000'000;
    bench::writeRunInFiles(folder, run, kSpansPerFile, firstName);
  }
  ~Corpus() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const Corpus& corpus(std::size_t spans, Run kind) {
  static std::map<std::pair<std::size_t, Run>, std::unique_ptr<Corpus>> corpora;
  auto& slot = corpora[{spans, kind}];
  if (!slot) slot = std::make_unique<Corpus>(spans, kind);
  return *slot;
}

void configure(AppStateEnvironment& env) {
  env.startsLiveSources = false;
  env.ollamaLogsDirectory = fs::path("/nonexistent-traces-page-idle-ollama");
}

void idle(benchmark::State& state, TraceWorkspaceSurface surface, Run kind) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = corpus(spans, kind);
  bench::PageBenchApp page(kWindow, c.folder.string(), configure);
  if (page.app->traces().empty()) {
    state.SkipWithError("the run was not loaded");
    return;
  }
  page.app->selectTrace(page.app->traces().front());
  page.app->activePage = AppPage::traceTree;
  page.app->traceWorkspaceSurface = surface;
  auto viewer = std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(*page.app));
  syncTraceViewerSelection(*page.app, *viewer);
  page.show(ui::View(TraceWorkspaceRouteView{viewer, {}}));
  ui::ViewHost& host = page.harness->host();
  // A fresh run is read against a clock that moves with the frames, as the window's does.
  const double startedAt = platform::foundation::currentDate() - page.clock;
  std::optional<FixedSpanRunClock> runClock;
  if (kind == Run::fresh) runClock.emplace(startedAt + page.clock);
  auto followClock = [&] {
    if (runClock) SpanRunClock::fix(startedAt + page.clock);
  };
  auto frame = [&] {
    followClock();
    page.manual.advanceBy(std::chrono::duration_cast<platform::concurrency::Duration>(std::chrono::duration<double>(kFrameSeconds)));
    page.manual.runUntilIdle();
    page.frame(kFrameSeconds);
  };
  // Past the preparation on worker threads, the first appearance and the entrances.
  const auto settleUntil = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (int i = 0; i < 240 || std::chrono::steady_clock::now() < settleUntil; ++i) {
    frame();
    if (page.manual.readyJobCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (auto _ : state) {
    page.painted = 0;
    page.frames = 0;
    const double start = cpuSeconds();
    for (double t = 0; t < kIdleSeconds; t += kFrameSeconds) {
      // The window's timer stops, or sleeps until the next frame is due: nothing runs.
      if (!host.needsFrame() || host.nextFrameTime() > page.clock + kFrameSeconds + 1e-9) {
        page.clock += kFrameSeconds;
        followClock();
        page.manual.advanceBy(std::chrono::duration_cast<platform::concurrency::Duration>(std::chrono::duration<double>(kFrameSeconds)));
        page.manual.runUntilIdle();
        continue;
      }
      frame();
    }
    const double used = cpuSeconds() - start;
    state.SetIterationTime(used);
    state.counters["core"] = used / kIdleSeconds;
    state.counters["frames"] = page.frames;
    page.reportPainted(state);
  }
}

}  // namespace

#define SURFACE(name, surface, kind)                                                                               \
  BENCHMARK_CAPTURE(idle, name, TraceWorkspaceSurface::surface, kind)->Arg(1'000)->Arg(100'000)->UseManualTime()->Iterations(1) \
      ->Unit(benchmark::kMillisecond)

SURFACE(agentTrace, agentTrace, Run::live);
SURFACE(agentTrace_still, agentTrace, Run::still);
SURFACE(agentTrace_marching, agentTrace, Run::marching);
SURFACE(agentTrace_marchingUnderRoot, agentTrace, Run::marchingUnderRoot);
SURFACE(tree, tree, Run::live);
SURFACE(timeline, timeline, Run::live);
SURFACE(events, events, Run::live);
SURFACE(diagnostics, diagnostics, Run::live);
SURFACE(tree_fresh, tree, Run::fresh);
SURFACE(timeline_fresh, timeline, Run::fresh);

BENCHMARK_MAIN();
