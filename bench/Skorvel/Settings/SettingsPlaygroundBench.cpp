// A frame of each settings design (host made, laid out and painted) at the window's 1620×940, the
// mock on each of its built pages.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Settings/SettingsPlaygroundRoot.h"

namespace {

namespace ui = platform::ui;
using namespace skorvel;
using Section = SettingsVercelVariant::Section;

constexpr ui::Size kWindow{1620, 940};

void frame(benchmark::State& state, ui::View root) {
  ui::test::ensureApplication();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    ui::ViewHost host(root, kWindow);
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    benchmark::DoNotOptimize(target.bits());
  }
}

void linearFrame(benchmark::State& state) { frame(state, ui::View(SettingsPlaygroundRoot{.initial = SettingsVariant::linear})); }

void vercelFrame(benchmark::State& state) {
  const Section section = SettingsVercelVariant::allSections[std::size_t(state.range(0))];
  state.SetLabel(std::string(SettingsVercelVariant::rawValue(section)));
  frame(state, ui::View(SettingsPlaygroundRoot{.initial = SettingsVariant::vercel, .vercel = {.startSection = section}}));
}

}  // namespace

BENCHMARK(linearFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(vercelFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
