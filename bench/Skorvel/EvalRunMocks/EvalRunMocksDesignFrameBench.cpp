// One frame of each run-centric evaluation mock (list, board, triage, inbox) at 1620x940: the
// design built anew, reconciled by a host that stays, laid out and painted. Each should stay
// under 8 ms; the canvas grain is made once per size and composited after that.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/EvalVariantDesigns.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

const ui::Size kWindow{1620, 940};
constexpr EvalVariant kRunMocks[] = {EvalVariant::list, EvalVariant::board, EvalVariant::triage, EvalVariant::inbox};

void runMockFrame(benchmark::State& bench) {
  ui::test::ensureApplication();
  const EvalVariant variant = kRunMocks[std::size_t(bench.range(0))];
  bench.SetLabel(std::string(rawValue(variant)));
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(evalDesignView(variant), kWindow);
  for (auto _ : bench) {
    host.setRoot(evalDesignView(variant));
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

}  // namespace

BENCHMARK(runMockFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
