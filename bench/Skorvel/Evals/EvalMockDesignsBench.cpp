// One frame of each evaluation mock design at 1620x940 (the design built anew, reconciled by a
// host that stays, laid out and painted; the canvas grain is made once per size), each under
// 8 ms; and a pointer moving over an insights KPI card, each frame under 2 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/EvalVariantDesigns.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInsightsVariant.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

const ui::Size kWindow{1620, 940};
constexpr EvalVariant kDesigns[] = {EvalVariant::insights, EvalVariant::changes, EvalVariant::cycle};

void designFrame(benchmark::State& bench) {
  ui::test::ensureApplication();
  const auto variant = kDesigns[std::size_t(bench.range(0))];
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

// Moves across the first KPI card, 100 positions in turn, each followed by a frame that paints
// what the move damaged (the card's spotlight and outline).
void kpiCardHover(benchmark::State& bench) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearInsightsVariant{}), kWindow);
  const ui::Rect card = h.findText("PASS RATE").frame();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  double clock = 0;
  int i = 0;
  for (auto _ : bench) {
    h.host().mouseMoved({card.x + 2.0 * (i++ % 100), card.y + 40});
    clock += 1.0 / 60;
    h.host().advanceFrame(clock);
    QPainter q(&target);
    h.host().paintDirty(q);
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

}  // namespace

BENCHMARK(designFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(kpiCardHover)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
