// The timeline at the size the workspace gives its canvas in a 1440×900 window: opening a trace
// (lanes, layouts, markers, first frame), a scroll step, a zoom step and a hover, for agent-shaped
// traces of 10,000 and 100,000 spans (about 40 lanes, one event per span) and a 10,000-span
// trace with 500 spans open at once; and the event stream's rows of 30,000 events.
#include <benchmark/benchmark.h>

#include <QPainter>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/TraceWorkspace/TraceWorkspaceEventItems.h"
#include "Skorvel/Pages/TraceWorkspace/TraceTimelineCanvasView.h"

namespace {

namespace ui = platform::ui;
using zolva::tracekit::TelemetrySpan;

// The canvas adds its event markers in batches on the main executor: the benchmarks run them
// where the application would, as part of opening a trace.
platform::concurrency::ManualExecutor& mainQueue() {
  static platform::concurrency::ManualExecutor queue;
  return queue;
}
using zolva::tracekit::Trace;

constexpr double kStart = 800'000'000;
// The canvas's share of a 1440×900 window: minus the two side panels, dividers and the runway's
// header, legend and ruler.
constexpr ui::Size kCanvas{680, 560};

TelemetrySpan makeSpan(std::uint64_t id, double start, double end, std::string name, std::optional<std::uint64_t> parent) {
  TelemetrySpan s;
  s.traceId = {0, 42};
  s.spanId = {id};
  if (parent) s.parentSpanId = zolva::tracekit::TelemetrySpanId{*parent};
  s.name = std::move(name);
  s.startTime = kStart + start;
  s.endTime = kStart + end;
  s.hasEnded = true;
  TelemetrySpan::Event e;
  e.timestamp = kStart + (start + end) / 2;
  e.name = id % 7 == 0 ? "zolva.hw.thermal" : id % 3 == 0 ? "zolva.stage.decode" : "zolva.first_token";
  s.events.push_back(std::move(e));
  return s;
}

// A root and `workers` agents doing back-to-back steps, one lane each; `overlapping` spans all
// open at the same moment push as many extra lanes.
Trace agentTrace(std::size_t spans, std::size_t workers = 39, std::size_t overlapping = 0) {
  std::vector<TelemetrySpan> out;
  out.reserve(spans);
  const std::size_t steps = (spans - 1 - overlapping) / workers + 1;
  out.push_back(makeSpan(1, 0, double(steps) * 0.01 + 0.01, "agent.run", std::nullopt));
  std::uint64_t id = 2;
  for (std::size_t i = 0; out.size() < spans - overlapping; ++i) {
    const std::size_t w = i % workers, k = i / workers;
    const double start = double(k) * 0.01 + double(w) * 1e-5;
    out.push_back(makeSpan(id++, start, start + 0.0095, "worker." + std::to_string(w) + ".step", 1));
  }
  for (std::size_t i = 0; i < overlapping; ++i) out.push_back(makeSpan(id++, 0.5, 0.9, "parallel.call", 1));
  return *Trace::make("1000-bench.json", std::move(out));
}

struct Rig {
  double zoom = 1;
  std::shared_ptr<const skorvel::TimelineViewModel> model;
  std::unique_ptr<ui::ViewHost> host;
  QImage image{int(kCanvas.width), int(kCanvas.height), QImage::Format_ARGB32_Premultiplied};

  ui::View view() {
    return ui::View(skorvel::TraceTimelineCanvasView{model, std::nullopt, [](const TelemetrySpan&) {}, 1200, ui::Binding<double>::of(zoom),
                                                     skorvel::TimelineCanvasMetrics{}});
  }
  void frame() {
    host->update();
    QPainter p(&image);
    host->paint(p, ui::Rect(0, 0, kCanvas.width, kCanvas.height));
  }
  void open(const Trace& t) {
    model = std::make_shared<const skorvel::TimelineViewModel>(t);
    host = std::make_unique<ui::ViewHost>(view(), kCanvas);
    frame();
    mainQueue().runUntilIdle();
    frame();
  }
};

const Trace& traceOf(benchmark::State& state) {
  static std::map<std::pair<std::int64_t, std::int64_t>, Trace> traces;
  auto key = std::pair{state.range(0), state.range(1)};
  auto it = traces.find(key);
  if (it == traces.end()) it = traces.emplace(key, agentTrace(std::size_t(key.first), 39, std::size_t(key.second))).first;
  return it->second;
}

void BM_TimelineOpen(benchmark::State& state) {
  ui::test::ensureApplication();
  const Trace& t = traceOf(state);
  for (auto _ : state) {
    Rig r;
    r.open(t);
    benchmark::DoNotOptimize(r.image.bits());
  }
  state.SetLabel(std::to_string(skorvel::TimelineViewModel(t).lanes().size()) + " lanes");
}

void BM_TimelineScrollStep(benchmark::State& state) {
  ui::test::ensureApplication();
  Rig r;
  r.open(traceOf(state));
  r.zoom = 5;  // wide enough to scroll right for a while
  r.host->setRoot(r.view());
  r.frame();
  // Every step moves 300 across and 200 down or back, turning before an edge (the 40 lanes
  // leave about three steps of height, zoom 5 about nine of width), so each frame brings new
  // strips into view instead of resting against the corner.
  int step = 0;
  for (auto _ : state) {
    const double across = (step / 8) % 2 == 0 ? 300 : -300;
    const double down = (step / 3) % 2 == 0 ? 200 : -200;
    ++step;
    r.host->scrollWheel({300, 300}, across, down);
    r.frame();
  }
}

void BM_TimelineZoomStep(benchmark::State& state) {
  ui::test::ensureApplication();
  Rig r;
  r.open(traceOf(state));
  r.host->mouseDown({200, 100});
  r.host->mouseUp({200, 100});  // focuses the canvas
  for (auto _ : state) {
    if (r.zoom >= 5) r.zoom = 1;
    r.host->keyDown({ui::KeyEquivalent('='), "=", ui::EventModifiers::command});
    r.host->setRoot(r.view());
    r.frame();
  }
}

void BM_TimelineHover(benchmark::State& state) {
  ui::test::ensureApplication();
  Rig r;
  r.open(traceOf(state));
  double x = 20;
  for (auto _ : state) {
    x = x > 600 ? 20 : x + 7;
    r.host->mouseMoved({x, 16 + 32 * 3 + 13});
    r.frame();
  }
}

void BM_EventStreamMakeItems(benchmark::State& state) {
  static const Trace t = agentTrace(30'000);
  for (auto _ : state) benchmark::DoNotOptimize(skorvel::TraceWorkspaceEventItem::makeItems(t));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({10'000, 0})->Args({100'000, 0})->Args({10'000, 500})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TimelineOpen)->Apply(sizes);
BENCHMARK(BM_TimelineScrollStep)->Apply(sizes);
BENCHMARK(BM_TimelineZoomStep)->Apply(sizes);
BENCHMARK(BM_TimelineHover)->Apply(sizes);
BENCHMARK(BM_EventStreamMakeItems)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::concurrency::setMainExecutor(&mainQueue());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mainQueue().runUntilIdle();
  platform::concurrency::setMainExecutor(nullptr);
  return 0;
}
