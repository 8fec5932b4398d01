// One frame of each intelligence design at 1440x900 over the sample (the root built anew,
// reconciled by a host that stays, laid out and painted). Each should stay under 8 ms; the
// canvas grain is made once per size and composited after that.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundHost.h"

using namespace skorvel;
using namespace skorvel::intelligenceplayground;
namespace ui = platform::ui;

namespace {

const ui::Size kWindow{1440, 900};

void designFrame(benchmark::State& bench) {
  ui::test::ensureApplication();
  const auto variant = allPlaygroundVariants[std::size_t(bench.range(0))];
  bench.SetLabel(std::string(rawValue(variant)));
  auto state = makePlaygroundState();
  auto root = [&] { return ui::View(IntelligencePlaygroundRootView{.state = state, .initial = variant}); };
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(root(), kWindow);
  for (auto _ : bench) {
    host.setRoot(root());
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

}  // namespace

BENCHMARK(designFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
