// Frames of the Dashboard page at 1440×900 over a real application state: the observatory while a
// past session replays (snapshot cached), the frame after a new trace generation, and the
// first-trace setup screen.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Dashboard/Page/ZolvaDashboardView.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"
#include "bench/Skorvel/DashboardSessionModel/SyntheticTraces.h"

namespace {

namespace ui = platform::ui;
using namespace skorvel;

constexpr ui::Size kWindow{1440, 900};

struct Page {
  platform::concurrency::ManualExecutor manual;
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  std::unique_ptr<ZolvaThemeManager> theme;
  std::unique_ptr<AppState> app;
  std::unique_ptr<ui::test::Harness> harness;
  QImage target{int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied};
  double clock = 0;

  explicit Page(int traces) {
    ui::test::ensureApplication();
    platform::concurrency::setMainExecutor(&manual);
    AppSettings::Sources sources;
    sources.defaults = &defaults;
    sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    sources.tokenStore = std::make_shared<platform::services::InMemorySecureStore>("bench");
    AppSettings::overrideSourcesForTesting(std::move(sources));
    defaults.set(SettingsKey::tracesDirectoryPath, "/nonexistent-dashboard-bench");
    // The page would start a receiver: keep it off while timing frames.
    defaults.set(SettingsKey::otlpReceiverStoppedByUser, true);
    AppStateEnvironment env;
    env.writeLogLine = [](std::string) {};
    env.makeDnsSdBrowser = [] { return std::unique_ptr<platform::services::DnsSdBrowser>(); };
    theme = std::make_unique<ZolvaThemeManager>(defaults);
    app = std::make_unique<AppState>(env);
    manual.runUntil([&] { return !app->traceReloadCoordinator().isRunning(); });
    if (traces > 0) app->setTraces(bench::syntheticTraces(traces, 100, traces >= 3000 ? 0 : 10));
    app->showingMissionControl = false;
    harness = std::make_unique<ui::test::Harness>(ui::View(ZolvaDashboardView{}).environment(*theme).environment(*app), kWindow);
  }
  ~Page() {
    harness.reset();
    app.reset();
    manual.runUntilIdle();
    AppSettings::resetSourcesForTesting();
    platform::concurrency::setMainExecutor(nullptr);
  }
  void frame() {
    clock += 0.2;
    harness->host().advanceFrame(clock);
    QPainter q(&target);
    harness->host().paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
  // Selects the second-newest session, whose replay the steady frames play.
  void selectPastSession() {
    const auto snapshot = DashboardProductionSnapshot::from(app->dashboardSnapshotInputs());
    if (snapshot.sessions.size() > 1) app->selectDashboardSession(snapshot.sessions[1].id);
    harness->settle();
  }
};

void steady(benchmark::State& state, int traces) {
  Page page(traces);
  page.selectPastSession();
  page.harness->press("Replay");
  for (auto _ : state) {
    if (!page.harness->findText("Pause").exists()) {
      state.PauseTiming();
      page.harness->press("Replay");
      state.ResumeTiming();
    }
    page.manual.advanceBy(std::chrono::milliseconds(200));  // one ticker step
    page.frame();
  }
}

void rebuild(benchmark::State& state, int traces) {
  Page page(traces);
  page.selectPastSession();
  const auto loaded = page.app->traces();
  for (auto _ : state) {
    page.app->setTraces(loaded);  // a new generation
    page.frame();
  }
}

void BM_ObservatorySteadyFrame300(benchmark::State& s) { steady(s, 300); }
void BM_ObservatorySteadyFrame3000(benchmark::State& s) { steady(s, 3000); }
void BM_ObservatoryRebuildFrame300(benchmark::State& s) { rebuild(s, 300); }
void BM_ObservatoryRebuildFrame3000(benchmark::State& s) { rebuild(s, 3000); }

void BM_FirstTraceSetupFrame(benchmark::State& state) {
  Page page(0);
  for (auto _ : state) {
    page.harness->host().setRoot(ui::View(ZolvaDashboardView{}).environment(*page.theme).environment(*page.app));
    page.frame();
  }
}

BENCHMARK(BM_ObservatorySteadyFrame300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObservatorySteadyFrame3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObservatoryRebuildFrame300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObservatoryRebuildFrame3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstTraceSetupFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
