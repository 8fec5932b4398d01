// The Edge and Pulse designs of the Mission Control playground over the demo fleet at 1360x860:
// one frame each (built anew, reconciled by a host that stays, laid out and painted) under 8 ms,
// and the Pulse frame after the pointer moves on to the next session row under 8 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseMissionControlView.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

const ui::Size kGallerySize{1360, 860};
const platform::foundation::Date kGalleryNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

const std::shared_ptr<const MissionControlDemoFleet>& galleryFleet() {
  static const auto built =
      std::make_shared<const MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kGalleryNow));
  return built;
}

template <class Design>
ui::View galleryDesign() {
  const auto& f = galleryFleet();
  return ui::View(Design{.metrics = {f, &f->metrics}, .sessions = {f, &f->sessions}, .notable = {f, &f->notable},
                         .receiverLive = true});
}

template <class Design>
void galleryFrames(benchmark::State& state) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(kGalleryNow);
  QImage target(int(kGallerySize.width), int(kGallerySize.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(galleryDesign<Design>(), kGallerySize);
  for (auto _ : state) {
    host.setRoot(galleryDesign<Design>());
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kGallerySize.width, kGallerySize.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

void edgeFrame(benchmark::State& state) { galleryFrames<VercelEdgeMissionControlView>(state); }
void pulseFrame(benchmark::State& state) { galleryFrames<VercelPulseMissionControlView>(state); }

// The sessions table scrolled into view; each step moves the pointer to the other of two rows.
void pulseHoverNextRow(benchmark::State& state) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock(kGalleryNow);
  ui::test::Harness h(galleryDesign<VercelPulseMissionControlView>(), kGallerySize);
  h.scroll({680, 430}, 0, 700);
  h.settle();
  std::vector<ui::Rect> rows;
  for (auto& f : h.findAll(ui::test::role::button))
    if (f.accessibilityHint() == "Open session detail") rows.push_back(f.frame());
  std::sort(rows.begin(), rows.end(), [](const ui::Rect& a, const ui::Rect& b) { return a.y < b.y; });
  std::erase_if(rows, [](const ui::Rect& r) { return r.midY() < 0 || r.midY() > kGallerySize.height; });
  if (rows.size() < 2) {
    state.SkipWithError("no two session rows on show");
    return;
  }
  QImage target(int(kGallerySize.width), int(kGallerySize.height), QImage::Format_ARGB32_Premultiplied);
  bool second = false;
  for (auto _ : state) {
    second = !second;
    h.host().mouseMoved(rows[second ? 1 : 0].center());
    QPainter q(&target);
    h.host().paintDirty(q);
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

}  // namespace

BENCHMARK(edgeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(pulseFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(pulseHoverNextRow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
