// The dashboard playground's designs at 1440x900 over its demo data. A first frame builds the
// design anew, reconciles it into a host that stays, lays it out and paints the window: Live Ops,
// Edge and Flow under 8 ms, Classic and Observatory under 16 ms. A steady frame advances the clock
// by one 30 Hz tick and paints only what changed (the Classic heartbeat, the Observatory
// starfield): under 2 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/LiveOperationsDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/ObservatoryDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/VercelEdgeDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/VercelFlowDashboardView.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/PlaygroundHarness.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

const ui::Size kWindow{1440, 900};
constexpr platform::foundation::Date kNow = 1'750'000'000;

enum Design { classicDesign, liveOpsDesign, observatoryDesign, edgeDesign, flowDesign };

// The host's application state, as the playground gives it (harness mode: nothing live).
struct Stage {
  platform::concurrency::ManualExecutor manual;
  playgrounds::FixedPlaygroundClock clock{kNow};
  std::unique_ptr<AppState> app;
  Stage() {
    ui::test::ensureApplication();
    platform::concurrency::setMainExecutor(&manual);
    app = std::make_unique<AppState>(playgrounds::harnessAppStateEnvironment(kNow));
    manual.runUntilIdle();
  }
  ~Stage() {
    app.reset();
    manual.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
  }
  ui::View design(Design d) const {
    const auto data = DashboardPlaygroundDemoData{makeDashboardDemoMetrics(), makeDashboardDemoSessions(kNow)};
    ui::View v;
    switch (d) {
      case classicDesign:
        v = LinearDashboardView{.demoMetrics = data.metrics, .demoSessions = data.sessions, .demoReceiverLive = true};
        break;
      case liveOpsDesign: v = LiveOperationsDashboardView{}; break;
      case observatoryDesign: v = ObservatoryDashboardView{.metrics = data.metrics, .sessions = data.sessions, .receiverLive = true}; break;
      case edgeDesign: v = VercelEdgeDashboardView{.metrics = data.metrics, .sessions = data.sessions, .receiverLive = true}; break;
      case flowDesign: v = VercelFlowDashboardView{.metrics = data.metrics, .sessions = data.sessions, .receiverLive = true}; break;
    }
    return v.environment(*app);
  }
};

void firstFrame(benchmark::State& state) {
  Stage stage;
  const Design d = Design(state.range(0));
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(stage.design(d), kWindow);
  for (auto _ : state) {
    host.setRoot(stage.design(d));
    host.update();
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

void steadyFrame(benchmark::State& state) {
  Stage stage;
  const Design d = Design(state.range(0));
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(stage.design(d), kWindow);
  double clock = 0;
  for (int i = 0; i < 10; ++i) {  // past the first appearance, the refresh and the entrance
    host.advanceFrame(clock += 0.5);
    stage.manual.runUntilIdle();
  }
  {
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
  }
  for (auto _ : state) {
    host.advanceFrame(clock += 1.0 / 30);
    QPainter q(&target);
    host.paintDirty(q);
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

}  // namespace

BENCHMARK(firstFrame)->ArgName("design")->Arg(classicDesign)->Arg(liveOpsDesign)->Arg(observatoryDesign)->Arg(edgeDesign)->Arg(flowDesign)->Unit(benchmark::kMillisecond);
BENCHMARK(steadyFrame)->ArgName("design")->Arg(classicDesign)->Arg(observatoryDesign)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
