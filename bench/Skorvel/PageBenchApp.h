#pragma once
// A real application state for the page benchmarks: settings in memory, no traces folder, the
// receiver kept off (a page would start one), a manual main executor, and a harness that lays out
// and paints the page into an image of the window's size as the window does: the first frame whole,
// then only what each frame changed, over the previous frame.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel::bench {

struct PageBenchApp {
  platform::ui::Size window;
  platform::concurrency::ManualExecutor manual;
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  std::unique_ptr<ZolvaThemeManager> theme;
  std::unique_ptr<AppState> app;
  std::unique_ptr<platform::ui::test::Harness> harness;
  QImage target;
  double clock = 0;
  // What the frames painted, as a share of the window.
  double painted = 0;
  int frames = 0;

  // `configure` adds what the page reads beyond the defaults (an evaluation store).
  PageBenchApp(platform::ui::Size size, const std::string& tracesFolder,
               const std::function<void(AppStateEnvironment&)>& configure = {})
      : window(size), target(int(size.width), int(size.height), QImage::Format_ARGB32_Premultiplied) {
    platform::ui::test::ensureApplication();
    platform::concurrency::setMainExecutor(&manual);
    AppSettings::Sources sources;
    sources.defaults = &defaults;
    sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    sources.tokenStore = std::make_shared<platform::services::InMemorySecureStore>("bench");
    AppSettings::overrideSourcesForTesting(std::move(sources));
    defaults.set(SettingsKey::tracesDirectoryPath, tracesFolder);
    defaults.set(SettingsKey::otlpReceiverStoppedByUser, true);
    AppStateEnvironment env;
    env.writeLogLine = [](std::string) {};
    env.makeDnsSdBrowser = [] { return std::unique_ptr<platform::services::DnsSdBrowser>(); };
    if (configure) configure(env);
    theme = std::make_unique<ZolvaThemeManager>(defaults);
    app = std::make_unique<AppState>(env);
    manual.runUntil([&] { return !app->traceReloadCoordinator().isRunning(); });
  }
  ~PageBenchApp() {
    harness.reset();
    app.reset();
    manual.runUntilIdle();
    AppSettings::resetSourcesForTesting();
    platform::concurrency::setMainExecutor(nullptr);
  }
  void reportPainted(benchmark::State& state) const {
    state.counters["painted"] = frames ? painted / frames : 0;
  }
  PageBenchApp(const PageBenchApp&) = delete;
  PageBenchApp& operator=(const PageBenchApp&) = delete;

  void show(platform::ui::View page) {
    harness = std::make_unique<platform::ui::test::Harness>(std::move(page).environment(*theme).environment(*app), window);
    QPainter q(&target);
    harness->host().paint(q, platform::ui::Rect(0, 0, window.width, window.height));
  }
  // One frame `step` seconds after the last: advance, lay out, paint what changed.
  void frame(double step) {
    clock += step;
    harness->host().advanceFrame(clock);
    for (const platform::ui::Rect& r : harness->host().dirtyRegion()) painted += r.width * r.height / (window.width * window.height);
    ++frames;
    harness->host().paintDirty(target);
    benchmark::DoNotOptimize(target.bits());
  }
};

}  // namespace skorvel::bench
