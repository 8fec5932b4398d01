// The agent trace view's scroll bar over a run of 100,000 spans: BM_DragThumbTopToBottom holds the
// thumb at the top and drags it past the foot of its track in 400 moves, a frame each;
// BM_EndKey presses End at the top and times the frame after it.
// Counters: "max frame ms" (target 16), "p99 frame ms", "mean frame ms", "frames", "over 16 ms",
// and "at the end" (1 when the last row shows at the bottom after the drag, or after End's frame).
#include "bench/Skorvel/AgentTrace/AgentTraceFrames.h"
#include "bench/Skorvel/ScrollBarFrames.h"

namespace {

using namespace skorvel;
using namespace skorvel::bench::agenttrace;
using skorvel::bench::mainScrollView;

constexpr int kMoves = 400;

void BM_DragThumbTopToBottom(benchmark::State& state) {
  const tk::Trace& trace = largeRun();
  std::vector<double> all;
  bool atEnd = true;
  for (auto _ : state) {
    state.PauseTiming();
    Screen screen(trace);
    ui::Element* list = mainScrollView(screen.host());
    if (!list) std::abort();
    const ui::Point from = bench::thumbAtTop(*list), to = bench::pastTheFoot(*list);
    screen.host().mouseMoved(from);
    screen.host().mouseDown(from);
    state.ResumeTiming();
    for (int i = 1; i <= kMoves; ++i)
      screen.frame([&] { screen.host().mouseDragged({from.x, from.y + (to.y - from.y) * i / kMoves}); });
    state.PauseTiming();
    screen.host().mouseUp(to);
    list = mainScrollView(screen.host());
    atEnd = atEnd && list && bench::showsTheEnd(*list);
    all.insert(all.end(), screen.frames.begin(), screen.frames.end());
    state.ResumeTiming();
  }
  report(state, all);
  state.counters["at the end"] = atEnd ? 1 : 0;
}
BENCHMARK(BM_DragThumbTopToBottom)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EndKey(benchmark::State& state) {
  const tk::Trace& trace = largeRun();
  std::vector<double> all;
  bool atEnd = true;
  for (auto _ : state) {
    state.PauseTiming();
    Screen screen(trace);
    state.ResumeTiming();
    // One frame: the key, the layout it asks for and the paint; then where the list stands.
    const auto start = Clock::now();
    screen.key(ui::KeyEquivalent::end);
    screen.executor.runUntilIdle();
    screen.host().update();
    screen.paint();
    all.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    state.PauseTiming();
    ui::Element* list = mainScrollView(screen.host());
    atEnd = atEnd && list && bench::showsTheEnd(*list);
    state.ResumeTiming();
  }
  report(state, all);
  state.counters["at the end"] = atEnd ? 1 : 0;
}
BENCHMARK(BM_EndKey)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
