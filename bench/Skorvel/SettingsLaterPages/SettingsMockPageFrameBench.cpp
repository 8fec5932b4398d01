// One frame of each later page of the settings mock at 1620x940 (the mock built anew on the page,
// reconciled by a host that stays, laid out and painted), and one with the save bar. Each should
// stay under 8 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Settings/SettingsVercelVariant.h"

using namespace skorvel;
namespace ui = platform::ui;
using Section = SettingsVercelVariant::Section;

namespace {

const ui::Size kWindow{1620, 940};

void pageFrame(benchmark::State& bench) {
  ui::test::ensureApplication();
  constexpr Section pages[] = {Section::security, Section::connectedAccounts, Section::privacy, Section::dangerZone};
  const Section section = pages[std::size_t(bench.range(0))];
  const std::int64_t pending = bench.range(1);
  bench.SetLabel(std::string(SettingsVercelVariant::rawValue(section)) + (pending ? " + save bar" : ""));
  auto mock = [&] { return ui::View(SettingsVercelVariant{.startSection = section, .startPendingChanges = pending}); };
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(mock(), kWindow);
  for (auto _ : bench) {
    host.setRoot(mock());
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

}  // namespace

BENCHMARK(pageFrame)->ArgsProduct({{0, 1, 2, 3}, {0}})->Args({3, 3})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
