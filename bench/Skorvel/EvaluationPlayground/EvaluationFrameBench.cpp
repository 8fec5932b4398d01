// Frames of the evaluation playground's two own designs at 1620x940 (built, laid out and
// painted), at pixel ratio 1 and 2: the classic design's frame should stay under 8 ms; the
// refined design's first frame under 16 ms, and a tick of its live pulse 0.05 s later under a
// quarter of that.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/EvalRefinedClassicVariant.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundView.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

const ui::Size kWindow{1620, 940};

QImage targetAt(double ratio) {
  QImage image(int(kWindow.width * ratio), int(kWindow.height * ratio), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  return image;
}

void paintWhole(ui::ViewHost& host, QImage& target) {
  QPainter q(&target);
  host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
  q.end();
  benchmark::DoNotOptimize(target.bits());
}

// The design built anew and reconciled by a host that stays, laid out and painted whole.
void classicFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  const double ratio = double(state.range(0));
  auto design = [] { return ui::View(EvaluationPlaygroundView{.includesGlobalSidebar = true}); };
  QImage target = targetAt(ratio);
  ui::ViewHost host(design(), kWindow);
  for (auto _ : state) {
    host.setRoot(design());
    paintWhole(host, target);
  }
}

// A host made for the design and its first frame painted.
void refinedFirstFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  const double ratio = double(state.range(0));
  QImage target = targetAt(ratio);
  for (auto _ : state) {
    auto host = std::make_unique<ui::ViewHost>(ui::View(EvalRefinedClassicVariant{}), kWindow);
    paintWhole(*host, target);
    // Taking the tree down is not part of the first frame.
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}

// The frame clock moves on by 0.05 s: the pulse's halo is built again and only what it changed
// is painted over the previous frame.
void refinedPulseTick(benchmark::State& state) {
  ui::test::ensureApplication();
  const double ratio = double(state.range(0));
  QImage target = targetAt(ratio);
  ui::ViewHost host(ui::View(EvalRefinedClassicVariant{}), kWindow);
  paintWhole(host, target);
  double clock = 0;
  for (auto _ : state) {
    clock += 0.05;
    host.advanceFrame(clock);
    QPainter q(&target);
    host.paintDirty(q);
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

}  // namespace

BENCHMARK(classicFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(refinedFirstFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(refinedPulseTick)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
