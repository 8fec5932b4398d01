// The Observatory and Deploy designs of the Mission Control playground: one frame (built anew,
// reconciled by a host that stays, laid out and painted) at 1360x860 over the demo fleet, each
// under 8 ms.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryMissionControlView.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

// Both benchmarks go through one loop that takes the page as a function, so a design can be added
// with one line and is timed the same way. The demo fleet is built once and shared, and the first
// call to the page function, made for the host, happens before timing starts.
const ui::Size kGallerySize{1360, 860};
// The same instant dates the fleet and fixes the playground clock, so anything a page works out
// from the two comes out the same on every run.
const platform::foundation::Date kGalleryNow = platform::foundation::dateFromUnixSeconds(1'750'000'000);

const std::shared_ptr<const MissionControlDemoFleet>& galleryFleet() {
  static const auto built = std::make_shared<const MissionControlDemoFleet>(MissionControlPlaygroundData::makeFleet(kGalleryNow));
  return built;
}

template <class Design>
ui::View galleryDesign() {
  // Each field is a shared pointer to one member of the fleet that shares ownership of the whole
  // fleet. Nothing is copied, and the fleet lives as long as any view holds one of them.
  const auto& f = galleryFleet();
  return ui::View(Design{.metrics = {f, &f->metrics}, .sessions = {f, &f->sessions}, .notable = {f, &f->notable},
                         .receiverLive = true});
}

void galleryFrames(benchmark::State& state, const std::function<ui::View()>& page) {
  ui::test::ensureApplication();
  // Not used by name again, but it has to be a local of this function so that it lasts through
  // every frame below.
  playgrounds::FixedPlaygroundClock clock(kGalleryNow);
  QImage target(int(kGallerySize.width), int(kGallerySize.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(page(), kGallerySize);
  for (auto _ : state) {
    host.setRoot(page());
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kGallerySize.width, kGallerySize.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

void observatoryFrame(benchmark::State& state) { galleryFrames(state, galleryDesign<ObservatoryMissionControlView>); }
void deployFrame(benchmark::State& state) { galleryFrames(state, galleryDesign<VercelDeployMissionControlView>); }

}  // namespace

BENCHMARK(observatoryFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(deployFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
