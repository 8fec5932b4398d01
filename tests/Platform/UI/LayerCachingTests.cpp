// Drawing that is kept or restricted for speed must look exactly as drawn in full: the cached
// canvas and the layer effect with ink bounds.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

#include "Platform/UI/RetainedCanvas.h"
#include "Platform/UI/LayerEffect.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

// A few dashed and solid strokes, like connectors, in a 400 x 1200 canvas.
void drawStrokes(GraphicsContext& g, Size) {
  for (int k = 1; k <= 6; ++k) {
    QPainterPath path(QPointF(36, 36));
    path.lineTo(36, 36 + 48.0 * k - 6);
    path.quadTo(QPointF(36, 36 + 48.0 * k), QPointF(42, 36 + 48.0 * k));
    path.lineTo(68, 36 + 48.0 * k);
    StrokeStyle stroke{1.5, LineCap::round, LineJoin::miter, 10};
    if (k % 2) stroke.dash = {6, 4}, stroke.dashPhase = 3;
    g.stroke(path, Color::rgb(0.8, 0.2, 0.2).opacity(0.6), stroke);
  }
}

View glowing(std::optional<Rect> ink) {
  return layerEffect(Canvas(drawStrokes).frame(400, 1200), "spanActiveGlow",
                     {Size{400, 1200}, 0.7, 20.0, 0.4, Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)}, {30, 30}, true, ink);
}

TEST(LayerEffect, InkBoundsDrawTheSamePixelsAsTheWholeArea) {
  for (double scale : {1.0, 2.0}) {
    Harness whole(ScrollView(glowing(std::nullopt)), {300, 200});
    Harness bounded(ScrollView(glowing(Rect(34, 34, 36, 6 * 48 + 4))), {300, 200});
    EXPECT_EQ(whole.render(scale), bounded.render(scale)) << scale;
    // Scrolled so the ink runs out of the top of the viewport.
    whole.scroll({150, 100}, 0, 150);
    bounded.scroll({150, 100}, 0, 150);
    EXPECT_EQ(whole.render(scale), bounded.render(scale)) << scale;
  }
}

TEST(LayerEffect, InkPixelsStartOnWholeBlocksAndStayInsideTheArea) {
  struct Case {
    const char* what;
    Rect ink;
    double scale;
    PixelRect expected;
  };
  const Rect area(0, 100, 300, 200);  // 300 x 200 points from (0, 100)
  const Case cases[] = {
      {"thin ink in the middle, grown by twice the reach", Rect(150, 150, 2, 10), 1, {88, 0, 124, 120}},
      {"at twice the pixels", Rect(150, 150, 2, 10), 2, {176, 0, 248, 240}},
      {"ink left of the area comes in with its reach", Rect(-50, 150, 2, 10), 1, {0, 0, 12, 120}},
      {"ink left of the area beyond its reach", Rect(-70, 150, 2, 10), 1, {0, 0, 0, 0}},
      {"ink far below does not reach the area", Rect(150, 400, 2, 10), 1, {0, 0, 0, 0}},
      {"ink bigger than the area is cut to it", Rect(-500, -500, 2000, 2000), 1, {0, 0, 300, 200}},
  };
  for (const auto& c : cases) {
    const int w = int(area.width * c.scale), h = int(area.height * c.scale);
    const PixelRect got = layerEffectInkPixels(area, c.scale, w, h, c.ink, {30, 30});
    if (c.expected.isEmpty()) EXPECT_TRUE(got.isEmpty()) << c.what;
    else EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(got.x % 8, 0) << c.what;
    EXPECT_EQ(got.y % 8, 0) << c.what;
  }
}

// The largest difference of one channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                       std::abs(qAlpha(p) - qAlpha(q))});
    }
  return most;
}

TEST(RetainedCanvas, KeepsItsPixelsWhileNothingChangesAndLooksLikeACanvas) {
  int draws = 0;
  auto counting = [&draws](GraphicsContext& g, Size s) {
    ++draws;
    drawStrokes(g, s);
  };
  Harness cached(ScrollView(RetainedCanvas(counting).frame(400, 1200)), {300, 200});
  Harness plain(ScrollView(Canvas(drawStrokes).frame(400, 1200)), {300, 200});
  const QImage direct = cached.render(1);
  EXPECT_EQ(draws, 1);  // a new situation draws directly
  EXPECT_EQ(direct, plain.render(1));
  const QImage kept = cached.render(1);
  EXPECT_EQ(draws, 2);  // the repeat is drawn into the kept pixels
  // Blending into a clear layer first rounds semi-transparent edges at most one level apart.
  EXPECT_LE(largestDifference(kept, direct), 1);
  EXPECT_EQ(cached.render(1), kept);
  EXPECT_EQ(draws, 2);  // later repeats only copy them

  // A scroll changes what shows: drawn again, and still what a plain canvas draws.
  cached.scroll({150, 100}, 0, 120);
  plain.scroll({150, 100}, 0, 120);
  const QImage scrolled = plain.render(1);
  EXPECT_EQ(cached.render(1), scrolled);
  EXPECT_EQ(draws, 3);
  EXPECT_LE(largestDifference(cached.render(1), scrolled), 1);
  EXPECT_LE(largestDifference(cached.render(1), scrolled), 1);
  EXPECT_EQ(draws, 4);
  // At another scale the kept pixels do not fit: drawn afresh.
  EXPECT_EQ(cached.render(2), plain.render(2));
  EXPECT_EQ(draws, 5);
}

TEST(RetainedCanvas, ANewViewOfTheCanvasDrawsAfresh) {
  struct Model {
    Color color = Color::rgb(0, 0, 1);
  };
  auto model = std::make_shared<Model>();
  int draws = 0;
  auto view = [&] {
    const Color c = model->color;
    return RetainedCanvas([c, &draws](GraphicsContext& g, Size s) {
             ++draws;
             g.fill(Rectangle(), Rect(0, 0, s.width, s.height), c);
           })
        .frame(100, 100);
  };
  Harness h(view(), {100, 100});
  h.render(1);
  h.render(1);
  const QImage blue = h.render(1);
  EXPECT_EQ(draws, 2);
  model->color = Color::rgb(1, 0, 0);
  h.host().setRoot(view());
  const QImage red = h.render(1);
  EXPECT_EQ(draws, 3);
  EXPECT_NE(blue, red);
  EXPECT_EQ(red.pixelColor(50, 50), QColor(255, 0, 0));
}

}  // namespace
