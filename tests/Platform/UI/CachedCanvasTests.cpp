// A canvas that keeps its picture: drawn once per key and visible part, live parts drawn afresh
// over it, and a repaint that renders no view.
#include <gtest/gtest.h>

#include "Platform/UI/CachedCanvas.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

struct Rig {
  int key = 1;
  int draws = 0, liveDraws = 0;
  std::shared_ptr<std::optional<Rect>> live = std::make_shared<std::optional<Rect>>();
  CanvasRepaint repaint;

  // A red field; the live part, when there is one, green.
  View view() {
    return CachedCanvas({
        .key = AnyValue(key),
        .draw =
            [this](GraphicsContext& g, Size s) {
              ++draws;
              g.fill(Rectangle().path(Rect(0, 0, s.width, s.height)), Color::rgb(1, 0, 0));
            },
        .liveParts = [l = live] { return *l ? std::vector<Rect>{**l} : std::vector<Rect>{}; },
        .drawLive =
            [this](GraphicsContext& g, Size s) {
              ++liveDraws;
              g.fill(Rectangle().path(Rect(0, 0, s.width, s.height)), Color::rgb(1, 0, 0));
              if (*live) g.fill(Rectangle().path(**live), Color::rgb(0, 1, 0));
            },
        .repaint = repaint,
    });
  }
};

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

TEST(CachedCanvas, DrawsOncePerKeyAndAgainForANewOne) {
  Rig r;
  Harness h(r.view().frame(100, 80), {100, 80});
  h.render(1);
  h.render(1);
  h.render(2);  // another device scale is another picture
  EXPECT_EQ(r.draws, 2);
  EXPECT_EQ(at(h.render(1), 50, 40), QColor(255, 0, 0));
  EXPECT_EQ(r.draws, 3);
  h.host().setRoot(r.view().frame(100, 80));
  h.settle();
  h.render(1);
  EXPECT_EQ(r.draws, 3);  // same key: the kept picture
  r.key = 2;
  h.host().setRoot(r.view().frame(100, 80));
  h.settle();
  h.render(1);
  EXPECT_EQ(r.draws, 4);
}

TEST(CachedCanvas, ScrollingShowsAnotherPartAndDrawsIt) {
  Rig r;
  Harness h(ScrollView(r.view().frame(400, 400), ScrollAxes::both).frame(100, 100), {100, 100});
  h.render(1);
  h.render(1);
  EXPECT_EQ(r.draws, 1);
  h.scroll({50, 50}, 30, 20);
  const QImage img = h.render(1);
  EXPECT_EQ(r.draws, 2);
  EXPECT_EQ(at(img, 99, 99), QColor(255, 0, 0));
}

TEST(CachedCanvas, LivePartsAreDrawnFreshOverTheKeptPicture) {
  Rig r;
  int repaints = 0;
  Harness h(r.view().frame(100, 80), {100, 80});
  h.host().onNeedsRepaint = [&] { ++repaints; };
  h.render(1);
  *r.live = Rect(10, 10, 20, 20);
  r.repaint.request();
  EXPECT_GE(repaints, 1);
  QImage img = h.render(1);
  EXPECT_EQ(r.draws, 1);  // no new picture, only the part
  EXPECT_EQ(r.liveDraws, 1);
  EXPECT_EQ(at(img, 15, 15), QColor(0, 255, 0));
  EXPECT_EQ(at(img, 9, 15), QColor(255, 0, 0));
  EXPECT_EQ(at(img, 31, 15), QColor(255, 0, 0));
  EXPECT_EQ(at(img, 60, 60), QColor(255, 0, 0));
  // At twice the pixels the part lands on whole pixels as well: no seam around it.
  img = h.render(2);
  EXPECT_EQ(at(img, 19, 30), QColor(255, 0, 0));
  EXPECT_EQ(at(img, 20, 30), QColor(0, 255, 0));
  EXPECT_EQ(at(img, 59, 30), QColor(0, 255, 0));
  EXPECT_EQ(at(img, 60, 30), QColor(255, 0, 0));
  *r.live = std::nullopt;
  img = h.render(1);
  EXPECT_EQ(at(img, 15, 15), QColor(255, 0, 0));
  EXPECT_EQ(r.draws, 3);  // one picture is kept: the scale-2 frame made its own, scale 1 again
}

TEST(CachedCanvas, RepaintBeforeAnyPaintDoesNothing) {
  CanvasRepaint repaint;
  repaint.request();
  SUCCEED();
}

}  // namespace
