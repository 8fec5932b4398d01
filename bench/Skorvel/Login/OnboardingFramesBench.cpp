// Frames (layout and paint) of the onboarding designs at 1040×680, pixel ratio 1 and 2: the
// animated ones with time moving 1/60 s a frame, the steady production flow, and a hover on one of
// its sign-in chips. The budget of a frame is 16 ms; a steady frame should cost a fraction of the
// first one after the effect caches were emptied. The animated frames are painted with and without
// the window's smooth picture scaling (a second argument of 1: the render hints the window sets).
#include <benchmark/benchmark.h>

#include <memory>

#include <QImage>
#include <QPainter>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/Login/OnboardingFlowFleetView.h"
#include "Skorvel/Pages/Login/OnboardingFlowV2View.h"
#include "Skorvel/Pages/Login/OnboardingFlowView.h"

namespace ui = platform::ui;
using namespace skorvel;
using namespace skorvel::onboarding;

namespace {

constexpr ui::Size kWindow{1040, 680};

struct Screen {
  platform::concurrency::ManualExecutor main;
  std::shared_ptr<OnboardingUIState> state = std::make_shared<OnboardingUIState>();
  std::unique_ptr<ui::test::Harness> harness;
  double ratio;
  QImage target;
  double clock = 0;
  bool windowHints = false;
  double painted = 0;  // what the frames painted, as a share of the window
  int frames = 0;

  Screen(ui::View view, double pixelRatio, bool asTheWindowPaints = false)
      : ratio(pixelRatio),
        windowHints(asTheWindowPaints),
        target(int(kWindow.width * pixelRatio), int(kWindow.height * pixelRatio), QImage::Format_ARGB32_Premultiplied) {
    platform::concurrency::setMainExecutor(&main);
    ui::test::ensureApplication();
    harness = std::make_unique<ui::test::Harness>(std::move(view), kWindow);
    target.fill(Qt::black);
  }
  ~Screen() {
    harness.reset();
    main.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
  }
  void frame(double step) {
    clock += step;
    harness->host().advanceFrame(clock);
    QPainter q(&target);
    if (windowHints) {
      q.setRenderHint(QPainter::Antialiasing);
      q.setRenderHint(QPainter::TextAntialiasing);
      q.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    q.scale(ratio, ratio);
    // As the window paints: what the frame changed, over the previous frame.
    for (const ui::Rect& r : harness->host().dirtyRegion()) painted += r.width * r.height / (kWindow.width * kWindow.height);
    ++frames;
    harness->host().paintDirty(q);
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
};

void BM_FluxFrame(benchmark::State& st) {
  auto state = std::make_shared<OnboardingUIState>();
  Screen s(ui::View(OnboardingFlowView{state}), double(st.range(0)), st.range(1) != 0);
  s.frame(0);
  for (auto _ : st) s.frame(1.0 / 60);
  if (st.range(1)) st.SetLabel("smooth");
}
BENCHMARK(BM_FluxFrame)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_ObservatoryFrame(benchmark::State& st) {
  auto state = std::make_shared<OnboardingUIState>();
  const OrbitStyle style = allOrbitStyles[st.range(1)];
  Screen s(ui::View(OnboardingFlowV2View{state, style}), double(st.range(0)), st.range(2) != 0);
  s.frame(0);
  for (auto _ : st) s.frame(1.0 / 60);
  st.SetLabel(std::string(rawValue(style)) + (st.range(2) ? " smooth" : ""));
}
BENCHMARK(BM_ObservatoryFrame)->ArgsProduct({{1, 2}, {0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

// The first frame of the production flow with empty effect caches, then the steady frames.
void BM_FleetFirstFrame(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    ui::effects::clearCaches();
    auto state = std::make_shared<OnboardingUIState>();
    Screen s(ui::View(OnboardingFlowFleetView{.ui = state}), double(st.range(0)));
    st.ResumeTiming();
    s.frame(0);
  }
}
BENCHMARK(BM_FleetFirstFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FleetSteadyFrame(benchmark::State& st) {
  auto state = std::make_shared<OnboardingUIState>();
  Screen s(ui::View(OnboardingFlowFleetView{.ui = state}), double(st.range(0)));
  s.frame(1);  // past the entrance
  s.painted = s.frames = 0;
  for (auto _ : st) s.frame(0);
  st.counters["painted"] = s.painted / s.frames;
}
BENCHMARK(BM_FleetSteadyFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// The same with the clock moving 1/60 s a frame: what animates is painted again.
void BM_FleetSteadyFrameClockMoving(benchmark::State& st) {
  auto state = std::make_shared<OnboardingUIState>();
  Screen s(ui::View(OnboardingFlowFleetView{.ui = state}), double(st.range(0)));
  s.frame(1);
  s.painted = s.frames = 0;
  for (auto _ : st) s.frame(1.0 / 60);
  st.counters["painted"] = s.painted / s.frames;
}
BENCHMARK(BM_FleetSteadyFrameClockMoving)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Pointer onto a sign-in chip and off again, each followed by a frame.
void BM_FleetChipHover(benchmark::State& st) {
  auto state = std::make_shared<OnboardingUIState>();
  state->step.set(OnboardingStep::identify);
  Screen s(ui::View(OnboardingFlowFleetView{.ui = state}), 1);
  s.frame(1);
  const ui::Point on = s.harness->findText("Continue with GitHub").frame().center();
  bool inside = false;
  for (auto _ : st) {
    inside = !inside;
    s.harness->host().mouseMoved(inside ? on : ui::Point{5, 5});
    s.frame(0.2);  // the 0.14 s hover animation has ended
  }
  st.counters["painted"] = s.painted / s.frames;
}
BENCHMARK(BM_FleetChipHover)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
