// One frame of each alternative workspace design at 1620x940 (built anew, reconciled by a host
// that stays, laid out and painted into an image) at pixel ratio 1 and 2. The six static designs
// should stay under 8 ms; the terminal's first frame (a fresh host) under 16 ms and a steady frame
// of its blinking cursor under a quarter of that.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Workspace/WorkspacePlaygroundRoot.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

const ui::Size kWindow{1620, 940};

void paintFrame(ui::ViewHost& host, QImage& target, double scale) {
  QPainter q(&target);
  q.scale(scale, scale);
  host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
  q.end();
  benchmark::DoNotOptimize(target.bits());
}

QImage imageAt(double scale) {
  return QImage(int(kWindow.width * scale), int(kWindow.height * scale), QImage::Format_ARGB32_Premultiplied);
}

void designFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  const auto variant = allWorkspaceVariants[std::size_t(state.range(0))];
  const double scale = double(state.range(1));
  state.SetLabel(std::string(rawValue(variant)) + " @" + std::to_string(state.range(1)) + "x");
  QImage target = imageAt(scale);
  ui::ViewHost host(workspaceDesignView(variant), kWindow);
  for (auto _ : state) {
    host.setRoot(workspaceDesignView(variant));
    paintFrame(host, target, scale);
  }
}

void terminalFirstFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  const double scale = double(state.range(0));
  QImage target = imageAt(scale);
  for (auto _ : state) {
    ui::ViewHost host(workspaceDesignView(WorkspaceVariant::vercelCLI), kWindow);
    paintFrame(host, target, scale);
  }
}

void terminalCursorFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  const double scale = double(state.range(0));
  QImage target = imageAt(scale);
  ui::ViewHost host(workspaceDesignView(WorkspaceVariant::vercelCLI), kWindow);
  paintFrame(host, target, scale);
  double now = 0;
  for (auto _ : state) {
    now += 1.0 / 60;
    host.advanceFrame(now);
    QPainter q(&target);
    q.scale(scale, scale);
    host.paintDirty(q);
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

void staticDesigns(benchmark::internal::Benchmark* b) {
  for (std::size_t i = 1; i < allWorkspaceVariants.size(); ++i) {
    if (allWorkspaceVariants[i] == WorkspaceVariant::vercelCLI) continue;
    for (int scale : {1, 2}) b->Args({int(i), scale});
  }
}

}  // namespace

BENCHMARK(designFrame)->Apply(staticDesigns)->Unit(benchmark::kMillisecond);
BENCHMARK(terminalFirstFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(terminalCursorFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
