// A 520 x 420-point ultra-thin card at pixel ratio 2: over a backdrop that changes every frame
// (the blur is made again each time; target under 4 ms a frame) and over a steady one (the kept
// blur is laid over; target under 0.2 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Material.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;

namespace {

constexpr Size kArea{640, 540};
constexpr double kRatio = 2;

struct CardOverBackdrop {
  double stripe = 0;  // where the backdrop's bright band sits
  bool card = true;   // without it: what the rest of the frame costs
  View body(Context&) const {
    return ZStack(Alignment::topLeading(),
                  {Color_(Color::rgb(0.05, 0.06, 0.08)),
                   Color_(Color::rgb(0.2, 0.7, 0.9)).frame(80, kArea.height).offset(stripe, 0),
                   card ? materialFill(RoundedRectangle(14), Material::ultraThin).frame(520, 420).offset(60, 60) : EmptyView()})
        .frame(kArea.width, kArea.height, Alignment::topLeading());
  }
};

void paintFrame(ViewHost& host, QImage& target) {
  QPainter q(&target);
  q.scale(kRatio, kRatio);
  host.paint(q, Rect(0, 0, kArea.width, kArea.height));
}

void movingBackdrop(benchmark::State& state, bool card) {
  test::ensureApplication();
  QImage target(int(kArea.width * kRatio), int(kArea.height * kRatio), QImage::Format_ARGB32_Premultiplied);
  ViewHost host(View(CardOverBackdrop{.card = card}), kArea);
  double stripe = 0;
  for (auto _ : state) {
    stripe = stripe > 500 ? 0 : stripe + 3;
    host.setRoot(View(CardOverBackdrop{.stripe = stripe, .card = card}));
    host.update();
    paintFrame(host, target);
  }
}
void BM_MaterialCardMovingBackdrop(benchmark::State& state) { movingBackdrop(state, true); }
BENCHMARK(BM_MaterialCardMovingBackdrop)->Unit(benchmark::kMillisecond);
// The same frames without the card: the difference is the material's.
void BM_MovingBackdropAlone(benchmark::State& state) { movingBackdrop(state, false); }
BENCHMARK(BM_MovingBackdropAlone)->Unit(benchmark::kMillisecond);

void BM_MaterialCardSteadyBackdrop(benchmark::State& state) {
  test::ensureApplication();
  QImage target(int(kArea.width * kRatio), int(kArea.height * kRatio), QImage::Format_ARGB32_Premultiplied);
  ViewHost host(View(CardOverBackdrop{.stripe = 200}), kArea);
  paintFrame(host, target);
  for (auto _ : state) {
    host.update();
    paintFrame(host, target);
  }
}
BENCHMARK(BM_MaterialCardSteadyBackdrop)->Unit(benchmark::kMillisecond);

}  // namespace
