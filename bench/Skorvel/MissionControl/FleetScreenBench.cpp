// Frames of the fleet screen at 1440×900 in a host that stays (render, layout and paint, metrics
// precomputed), plain and with a search and a runtime chip on; and the session list's filter and
// sort alone, with a query, at two fleet sizes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryFleetMissionControlView.h"

namespace {

namespace ui = platform::ui;
using namespace skorvel;

// Builds a made-up metrics value of a chosen size, then measures two separate things over it:
// whole frames driven through Screen, and the session model's filter and sort with no UI at all.
// Screen does its setup and its first frame in the constructor, so the timed loops hold only
// repeat frames. The filtered case first works the screen's own text field and chip through the
// harness, and so depends on their role and label.
constexpr ui::Size kWindow{1440, 900};

std::shared_ptr<const MissionControlMetrics> fleet(int count) {
  static const char* const devices[] = {"Lab Mac", "Bench Phone", "Studio Rack", "iPad Pro M4", "Pixel Lab"};
  static const TraceRuntimeFilter runtimes[] = {TraceRuntimeFilter::mlx, TraceRuntimeFilter::coreML, TraceRuntimeFilter::ollama,
                                                TraceRuntimeFilter::llamaCpp, TraceRuntimeFilter::other};
  auto m = std::make_shared<MissionControlMetrics>();
  const Date now = platform::foundation::currentDate();
  for (int i = 0; i < count; ++i) {
    zolva::tracekit::TelemetrySpan span;
    span.traceId = {0, std::uint64_t(i + 1)};
    span.spanId = {1};
    span.name = "agent.run " + std::to_string(i);
    // Sessions start one second apart with the newest first, so 10,000 of them reach back a little
    // under three hours.
    span.startTime = now - i;
    span.endTime = now - i + 1;
    span.hasEnded = true;
    // The suffix keeps each key distinct along with the growing number in front: i = 2 gives
    // "1700000000002-s2".
    auto trace = zolva::tracekit::Trace::make(std::to_string(1700000000000 + i) + "-s" + std::to_string(i), {span});
    SessionSummary s{*trace};
    // Device and runtime share the index i % 5, so each "Lab Mac" session is also an mlx one. The
    // filtered benchmark relies on this overlap: "lab" and the MLX chip together still leave rows
    // to draw.
    s.deviceName = std::string(devices[i % 5]) + " " + std::to_string(i % 37);
    s.runtime = runtimes[i % 5];
    // Every third session has no model and every fourth no ttft (i = 12 lacks both), so absent
    // values are part of the measured work.
    s.modelName = i % 3 ? std::optional<std::string>("qwen2.5-7b") : std::nullopt;
    s.spanCount = i % 17;
    s.ttft = i % 4 ? std::optional<double>(0.05 + (i % 11) * 0.01) : std::nullopt;
    s.e2e = 0.4 + (i % 13) * 0.05;
    s.errorCount = i % 9 == 0 ? 1 : 0;
    s.timestamp = now - i;
    m->allSessions.push_back(std::move(s));
  }
  m->runtimeBreakdown = {{TraceRuntimeFilter::mlx, count / 5}, {TraceRuntimeFilter::coreML, count / 5}, {TraceRuntimeFilter::ollama, count / 5}};
  m->trends.errorRates = {0, 1, 0, 0, 1};
  m->trends.ttftP50Milliseconds = {120, 140, 90, 160};
  return m;
}

// A host that stays; each frame hands it a fresh (equal) metrics value so the screen renders anew.
struct Screen {
  // Equal contents at two addresses: b is a copy of *a, so swapping them changes the pointer the
  // view gets but not what it shows. a must stay declared before b, which is built from it.
  std::shared_ptr<const MissionControlMetrics> a, b;
  std::unique_ptr<ui::test::Harness> harness;
  QImage target{int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied};
  double clock = 0;
  bool flip = false;

  explicit Screen(int count) : a(fleet(count)), b(std::make_shared<const MissionControlMetrics>(*a)) {
    ui::test::ensureApplication();
    harness = std::make_unique<ui::test::Harness>(ObservatoryFleetMissionControlView::make(a, false), kWindow);
    frame();
  }
  void frame() {
    // The harness is built with a and flip starts false, so the first call passes b, and each
    // later call passes the pointer the previous one did not.
    flip = !flip;
    harness->host().setRoot(ObservatoryFleetMissionControlView::make(flip ? b : a, false));
    // A counter of its own, not wall time: frame n is at n × 0.2 however fast the machine is.
    clock += 0.2;
    harness->host().advanceFrame(clock);
    QPainter q(&target);
    harness->host().paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    // Painting ends before the pixels are touched, so the finished image is what the optimiser is
    // told to keep.
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
};

void BM_FleetScreenFrame(benchmark::State& state) {
  Screen screen(int(state.range(0)));
  for (auto _ : state) screen.frame();
}
BENCHMARK(BM_FleetScreenFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FleetScreenFrameFiltered(benchmark::State& state) {
  Screen screen(int(state.range(0)));
  // The click comes first to put the focus in the field that then receives the typing. All of this
  // happens once, before timing, and the frames measure it only because the host, and the screen
  // state in it, stays across setRoot.
  screen.harness->click(screen.harness->find(ui::test::role::textField).frame().center());
  screen.harness->type("lab");
  screen.harness->press("Runtime MLX");
  for (auto _ : state) screen.frame();
}
BENCHMARK(BM_FleetScreenFrameFiltered)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FilteredSortedWithQuery(benchmark::State& state) {
  const auto m = fleet(int(state.range(0)));
  PulseSessionsModel model;
  model.searchText = "lab";
  // The empty notable set and the single now are fixed outside the loop, so each iteration filters
  // and sorts the same input.
  const std::set<std::string> notable;
  const Date now = platform::foundation::currentDate();
  for (auto _ : state) benchmark::DoNotOptimize(model.filteredSortedIndices(m->allSessions, notable, now));
}
BENCHMARK(BM_FilteredSortedWithQuery)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
