// Frames of the agent trace view over one agent run of 100,000 spans (a root, then agent steps of
// a chat call and three tool calls, the shape of the large-trace benchmark's run), in its full
// mode at the size of the Traces page's middle column: each frame is the wall time from the input
// to the painted window (the view's own work, the layout of what comes into view and the paint).
// BM_ScrollToTheEnd scrolls from the top to the last step a page a frame; BM_ExpandOneStep opens
// the detail cards of an agent step in the middle of the run and of each of its four calls, one
// key a frame (Return opens the focused step, Down moves to the next), and closes them again;
// BM_KeysThroughTheSteps walks the run with the keys, scrolling the selection into view.
// The frames run on a virtual clock, and what a frame hands to the worker pool (the first card
// gathers the trace's tool calls there) is done before the next one, so the same inputs give the
// same frames in every run; the wait is not counted, as the window goes on drawing meanwhile.
// Counters: "max frame ms" (target 14), "p99 frame ms", "mean frame ms", "frames" and "over 16 ms"
// (how many frames took longer: on a loaded machine a frame can be descheduled).
#include "bench/Skorvel/AgentTrace/AgentTraceFrames.h"

namespace {

using namespace skorvel;
using namespace skorvel::bench::agenttrace;

void BM_ScrollToTheEnd(benchmark::State& state) {
  const tk::Trace& trace = largeRun();
  std::vector<double> all;
  for (auto _ : state) {
    state.PauseTiming();
    Screen screen(trace);
    state.ResumeTiming();
    // The content is 48 points a step; a page a frame until the scroll stops at the end.
    const std::size_t pages = trace.spanCount() * 48 / std::size_t(kColumn.height) + 2;
    for (std::size_t p = 0; p < pages; ++p) screen.frame([&] { screen.host().scrollWheel({354, 400}, 0, kColumn.height); });
    all.insert(all.end(), screen.frames.begin(), screen.frames.end());
  }
  report(state, all);
}
BENCHMARK(BM_ScrollToTheEnd)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ExpandOneStep(benchmark::State& state) {
  const tk::Trace& trace = largeRun();
  std::vector<double> all;
  for (auto _ : state) {
    state.PauseTiming();
    Screen screen(trace);
    // To an agent step in the middle of the run, selected (and so focused) by a click.
    screen.harness->scroll({354, 400}, 0, double(trace.spanCount() / 2) * 48);
    ui::test::Found step;
    for (auto& found : screen.harness->findAllText("agent.step"))
      if (found.frame().y > 150 && found.frame().y < 500) step = found;
    if (!step.exists()) std::abort();
    screen.harness->click(step.frame().origin() + ui::Point{2, 2});
    screen.harness->advance(std::chrono::milliseconds(500));
    screen.now = screen.host().now();
    screen.frames.clear();
    state.ResumeTiming();
    for (int open = 0; open < 2; ++open) {
      // Opens (then closes) the focused row's card, moves down, five rows in all, then back up.
      for (int row = 0; row < 5; ++row) {
        screen.frame([&] { screen.key(ui::KeyEquivalent::returnKey); });
        if (row < 4) screen.frame([&] { screen.key(ui::KeyEquivalent::downArrow); });
      }
      for (int row = 0; row < 4; ++row) screen.frame([&] { screen.key(ui::KeyEquivalent::upArrow); });
    }
    all.insert(all.end(), screen.frames.begin(), screen.frames.end());
  }
  report(state, all);
}
BENCHMARK(BM_ExpandOneStep)->Iterations(3)->Unit(benchmark::kMillisecond);

// Walking the run with the keys, a key a frame: each Down selects the next step and scrolls it
// into view once it reaches the bottom; End and Home jump to either end of 100,000 steps.
void BM_KeysThroughTheSteps(benchmark::State& state) {
  const tk::Trace& trace = largeRun();
  std::vector<double> all;
  for (auto _ : state) {
    state.PauseTiming();
    Screen screen(trace);
    screen.harness->click(screen.harness->findText("research-agent").frame().origin() + ui::Point{2, 2});
    screen.harness->advance(std::chrono::milliseconds(500));
    screen.now = screen.host().now();
    screen.frames.clear();
    state.ResumeTiming();
    for (int step = 0; step < 200; ++step) screen.frame([&] { screen.key(ui::KeyEquivalent::downArrow); });
    for (int jump = 0; jump < 5; ++jump) {
      screen.frame([&] { screen.key(ui::KeyEquivalent::end); });
      screen.frame([&] { screen.key(ui::KeyEquivalent::home); });
    }
    all.insert(all.end(), screen.frames.begin(), screen.frames.end());
  }
  report(state, all);
}
BENCHMARK(BM_KeysThroughTheSteps)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
