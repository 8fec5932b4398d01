// The span tree's scroll bar in the trace viewer at 1440x900 over an agent run of 100,000 spans:
// BM_TreeDragThumbTopToBottom holds the tree's thumb at the top and drags it past the foot of its
// track in 400 moves, a frame each; BM_TreeEndKey clicks the first row, presses End and times the
// frame after.
// The Diagnostics surface over the same run: BM_DiagnosticsOpen times its frames from the first
// (the page shown at once) until its Span Linkage table shows ("max frame ms": no stall over
// 100 ms while it opens), BM_DiagnosticsDragThumbTopToBottom drags its thumb as the tree's is
// dragged (the tree's frame targets).
// Counters: "max frame ms" (target 16), "p99 frame ms", "mean frame ms", "frames", "over 16 ms",
// and "at the end" (1 when the last row shows at the bottom after the drag, or after End's frame).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"
#include "Skorvel/Pages/TraceWorkspace/TraceDiagnosticsView.h"
#include "bench/Skorvel/FrameCounters.h"
#include "bench/Skorvel/PageBenchApp.h"
#include "bench/Skorvel/ScrollBarFrames.h"
#include "tests/Skorvel/TraceViewer/TraceViewerTestSupport.h"

namespace {

namespace tk = zolva::tracekit;
namespace ui = platform::ui;
using namespace skorvel;
using Clock = std::chrono::steady_clock;

constexpr ui::Size kWindow{1440, 900};
constexpr int kMoves = 400;

// 2,000 agent steps of one LLM call and 48 tool calls: 100,000 spans.
const tk::Trace& largeRun() {
  static const tk::Trace trace = test::agentRun(2000, 48);
  return trace;
}

// A page in a host of the window's size, each frame timed from its input to its paint.
struct FramedPage : bench::PageBenchApp {
  std::unique_ptr<ui::ViewHost> host;
  QImage target{int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied};
  std::vector<double> frames;

  FramedPage(const char* home, const char* ollamaLogs)
      : PageBenchApp(kWindow, home, [ollamaLogs](AppStateEnvironment& env) { env.ollamaLogsDirectory = ollamaLogs; }) {}
  void paint() {
    QPainter q(&target);
    host->paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
  template <class Input>
  void frame(Input&& input) {
    const auto start = Clock::now();
    input();
    host->update();
    paint();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  ui::Element& list() {
    ui::Element* found = bench::mainScrollView(*host);
    if (!found) std::abort();
    return *found;
  }
  // Holds the list's thumb at the top and drags it past the foot of its track, a frame a move.
  template <class Timing>
  void dragThumbToTheFoot(Timing& timing) {
    const ui::Point from = bench::thumbAtTop(list()), to = bench::pastTheFoot(list());
    host->mouseMoved(from);
    host->mouseDown(from);
    timing.ResumeTiming();
    for (int i = 1; i <= kMoves; ++i) frame([&] { host->mouseDragged({from.x, from.y + (to.y - from.y) * i / kMoves}); });
    timing.PauseTiming();
    host->mouseUp(to);
  }
};

// The viewer over an application state that holds the run.
struct Tree : FramedPage {
  std::unique_ptr<TraceViewerPlaygroundState> viewer;

  Tree() : FramedPage("/nonexistent-tree-scroll-bench", "/nonexistent-tree-scroll-bench/none") {
    ui::test::ensureApplication();
    app->setTraces({largeRun()});
    viewer = std::make_unique<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(*app),
                                                          TraceViewerPlaygroundState::Environment{.timeZone = "UTC"});
    host = std::make_unique<ui::ViewHost>(ui::View(TraceViewerView{viewer.get()}), kWindow);
    paint();
  }
  ~Tree() {
    host.reset();
    viewer.reset();
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
};

void report(benchmark::State& state, std::vector<double> frames, bool atEnd) {
  bench::reportFrames(state, std::move(frames));
  state.counters["at the end"] = atEnd ? 1 : 0;
}

void BM_TreeDragThumbTopToBottom(benchmark::State& state) {
  std::vector<double> all;
  bool atEnd = true;
  for (auto _ : state) {
    state.PauseTiming();
    Tree tree;
    tree.dragThumbToTheFoot(state);
    atEnd = atEnd && bench::showsTheEnd(tree.list());
    all.insert(all.end(), tree.frames.begin(), tree.frames.end());
    state.ResumeTiming();
  }
  report(state, all, atEnd);
}
BENCHMARK(BM_TreeDragThumbTopToBottom)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TreeEndKey(benchmark::State& state) {
  std::vector<double> all;
  bool atEnd = true;
  for (auto _ : state) {
    state.PauseTiming();
    Tree tree;
    // A click on the first row gives the tree the keys, as a user's would.
    const ui::Rect list = tree.list().frame;
    const ui::Point firstRow{list.x + 40, list.y + 12};
    tree.host->mouseDown(firstRow);
    tree.host->mouseUp(firstRow);
    tree.host->update();
    tree.paint();
    state.ResumeTiming();
    tree.frame([&] { tree.host->keyDown(ui::KeyPress{.key = ui::KeyEquivalent::end}); });
    state.PauseTiming();
    atEnd = atEnd && bench::showsTheEnd(tree.list());
    all.insert(all.end(), tree.frames.begin(), tree.frames.end());
    state.ResumeTiming();
  }
  report(state, all, atEnd);
}
BENCHMARK(BM_TreeEndKey)->Iterations(3)->Unit(benchmark::kMillisecond);

// The Diagnostics surface over the run; open() makes its first frame.
struct Diagnostics : FramedPage {
  Diagnostics() : FramedPage("/nonexistent-diagnostics-scroll-bench", "/nonexistent-diagnostics-scroll-bench/none") {
    ui::test::ensureApplication();
    app->setTraces({largeRun()});
  }
  ~Diagnostics() {
    host.reset();
    // The snapshot still being made reads the traces.
    platform::concurrency::WorkerPool::belowFrames().waitUntilIdle(std::chrono::seconds(30));
    manual.runUntilIdle();
  }
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;
  void open() {
    frame([&] { host = std::make_unique<ui::ViewHost>(ui::View(TraceDiagnosticsView{}).environment(*theme).environment(*app), kWindow); });
  }
  bool showsLinkage() {
    bool found = false;
    host->rootElement()->visit([&](ui::Element& e) { found = found || (e.node && e.node->text() == "Span Linkage"); });
    return found;
  }
  // Frames, the main thread's jobs run before each, until the table shows: at most 3,000 of them
  // or 30 s, 2 ms apart.
  bool openWhole() {
    open();
    const auto until = Clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < 3000 && Clock::now() < until; ++i) {
      if (showsLinkage()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      frame([&] { manual.runUntilIdle(); });
    }
    return showsLinkage();
  }
};

void BM_DiagnosticsOpen(benchmark::State& state) {
  std::vector<double> all;
  double firstFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Diagnostics page;
    state.ResumeTiming();
    const bool shown = page.openWhole();
    state.PauseTiming();
    if (!shown) {
      state.SkipWithError("the Span Linkage table did not show");
      return;
    }
    firstFrame = std::max(firstFrame, page.frames.front());
    all.insert(all.end(), page.frames.begin(), page.frames.end());
    state.ResumeTiming();
  }
  bench::reportFrames(state, all);
  state.counters["first frame ms"] = firstFrame;
}
BENCHMARK(BM_DiagnosticsOpen)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DiagnosticsDragThumbTopToBottom(benchmark::State& state) {
  std::vector<double> all;
  bool atEnd = true;
  for (auto _ : state) {
    state.PauseTiming();
    Diagnostics page;
    if (!page.openWhole()) {
      state.SkipWithError("the Span Linkage table did not show");
      return;
    }
    page.frames.clear();
    page.dragThumbToTheFoot(state);
    atEnd = atEnd && bench::showsTheEnd(page.list());
    all.insert(all.end(), page.frames.begin(), page.frames.end());
    state.ResumeTiming();
  }
  report(state, all, atEnd);
}
BENCHMARK(BM_DiagnosticsDragThumbTopToBottom)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
