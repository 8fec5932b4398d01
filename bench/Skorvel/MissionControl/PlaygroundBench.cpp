// The Mission Control playground: the demo fleet's build (twelve traces, 518 spans) should stay
// under 5 ms; one frame (built anew, reconciled by a host that stays, laid out and painted) of the
// Atlas Press, Board and Split at 1360x860 under 8 ms each; the Inbox's first frame (a new host,
// its list fading in) under 16 ms; the evaluation playground's project and roadmap pages at
// 1620x940 under 8 ms. The Linear canvas alone, at 1620x940, is the floor of those two pages.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearProjectVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearRoadmapVariant.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/LinearBoard/LinearBoardMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearInbox/LinearInboxMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitMissionControlView.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Theme/LinearControls.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

const ui::Size kMissionControl{1360, 860};
const ui::Size kEvaluation{1620, 940};
const platform::foundation::Date kNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

const std::shared_ptr<const MissionControlDemoFleet>& fleet() {
  static const auto built = std::make_shared<const MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kNow));
  return built;
}

template <class Design>
ui::View design() {
  const auto& f = fleet();
  return ui::View(Design{.metrics = {f, &f->metrics}, .sessions = {f, &f->sessions}, .notable = {f, &f->notable},
                         .receiverLive = true});
}

void frames(benchmark::State& state, const std::function<ui::View()>& page, ui::Size size) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(kNow);
  QImage target(int(size.width), int(size.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(page(), size);
  for (auto _ : state) {
    host.setRoot(page());
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, size.width, size.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

void fleetBuild(benchmark::State& state) {
  for (auto _ : state) {
    auto built = MissionControlPlaygroundData::makeFleet(kNow);
    benchmark::DoNotOptimize(built.sessions.data());
  }
}

void atlasPressFrame(benchmark::State& state) { frames(state, design<AtlasPressMissionControlView>, kMissionControl); }
void boardFrame(benchmark::State& state) { frames(state, design<LinearBoardMissionControlView>, kMissionControl); }
void splitFrame(benchmark::State& state) { frames(state, design<LinearSplitMissionControlView>, kMissionControl); }
void projectFrame(benchmark::State& state) {
  frames(state, [] { return ui::View(EvalLinearProjectVariant{}); }, kEvaluation);
}
void roadmapFrame(benchmark::State& state) {
  frames(state, [] { return ui::View(EvalLinearRoadmapVariant{}); }, kEvaluation);
}

// The first frame of a fresh Inbox: a new host each time, its rows still transparent.
void inboxFirstFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(kNow);
  QImage target(int(kMissionControl.width), int(kMissionControl.height), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    ui::ViewHost host(design<LinearInboxMissionControlView>(), kMissionControl);
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kMissionControl.width, kMissionControl.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

void canvasFrame(benchmark::State& state) {
  frames(state, [] { return ui::View(LinearCanvas{}); }, kEvaluation);
}

}  // namespace

BENCHMARK(canvasFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(fleetBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(atlasPressFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(boardFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(splitFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(inboxFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(projectFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(roadmapFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
