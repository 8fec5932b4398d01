// The session-detail playground's designs at 1600×1000 over the demo fleet's worst session: the
// first frame of compare, inspector and atlas (a host made, laid out and painted), steady frames
// of the atlas's breathing ring, and a hover move across two atlas nodes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/AtlasSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/CompareSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/InspectorSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundData.h"

namespace {

namespace ui = platform::ui;
using namespace skorvel;

// First frames are timed for three designs with a new host each, while the atlas alone gets two
// more benchmarks over a host that stays. Those two repaint through paintDirty, one after
// simulated time has moved on and the other after the pointer has. All the designs show the first
// of the fleet's ordered sessions, so their figures can be set side by side.
constexpr ui::Size kWindow{1600, 1000};

const SessionDetailPlaygroundFleet& fleet() {
  // Must come before the data is asked for, so that the fleet is read under the fixed time; being
  // static, it then holds for every later benchmark.
  static const skorvel::playgrounds::FixedPlaygroundClock clock(820'000'000);
  return *SessionDetailPlaygroundData::fleet();
}

template <class Design>
ui::View design() {
  const auto& f = fleet();
  return ui::View(Design{.session = f.orderedSessions->front(), .metrics = f.metrics, .notable = f.notable,
                         .allSessions = f.allSessions, .onClose = [] {}, .onSelectSession = [](const SessionSummary&) {}});
}

void paint(ui::ViewHost& host, QImage& target) {
  // The painter lives only as long as this call, so painting on target has ended when it returns
  // and the caller can open another painter on the same image.
  QPainter q(&target);
  host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
}

template <class Design>
void firstFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    ui::ViewHost host(design<Design>(), kWindow);
    paint(host, target);
    benchmark::DoNotOptimize(target.bits());
  }
}

void atlasRingFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(design<AtlasSessionDetailView>(), kWindow);
  // The full paint is done before timing, so that the loop's paintDirty has no first drawing of
  // the page left to do.
  paint(host, target);
  double clock = 0;
  for (auto _ : state) {
    clock += 1.0 / 60;
    // Time has to advance before the repaint, as it is the only thing that changes between two
    // frames here.
    host.advanceFrame(clock);
    QPainter q(&target);
    host.paintDirty(q);
    benchmark::DoNotOptimize(target.bits());
  }
}

void atlasHoverMove(benchmark::State& state) {
  ui::test::ensureApplication();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  const auto& session = fleet().orderedSessions->front();
  const auto nodes = AtlasSessionDetailView::nodes(session.trace);
  ui::test::Harness h(design<AtlasSessionDetailView>(), kWindow);
  // Two node centres on screen, found by their accessibility labels.
  std::vector<ui::Point> points;
  // Moves through the nodes in steps of half the list, so the two points lie far apart in node
  // order. With 9 nodes it tries 0, 4 and 8, and stops early once two are found.
  for (std::size_t i = 0; i < nodes.size() && points.size() < 2; i += nodes.size() / 2) {
    // The label is put together just as the atlas must word it: name, middle dot, duration. A
    // change to that wording makes the search come up empty, and the benchmark then reports an
    // error instead of a time.
    auto found = h.findLabel(nodes[i].span.name + " \u00B7 " + AtlasSessionDetailView::durationText(nodes[i].durationSeconds));
    if (found.exists()) points.push_back(found.frame().center());
  }
  if (points.size() < 2) {
    state.SkipWithError("no atlas nodes to hover");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    // Alternates between the two points, so each iteration leaves one node and enters the other;
    // staying on a single node would change nothing after the first move.
    h.host().mouseMoved(points[i++ % 2]);
    // Runs between the move and the paint, so what the pointer changed is brought up to date
    // before the dirty parts are drawn.
    h.host().update();
    QPainter q(&target);
    h.host().paintDirty(q);
    benchmark::DoNotOptimize(target.bits());
  }
}

}  // namespace

BENCHMARK(firstFrame<CompareSessionDetailView>)->Name("compareFirstFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame<InspectorSessionDetailView>)->Name("inspectorFirstFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame<AtlasSessionDetailView>)->Name("atlasFirstFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(atlasRingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(atlasHoverMove)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
