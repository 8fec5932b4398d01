// Drawing that is restricted for speed must look exactly as drawn in full: the layer effect with
// ink bounds. (The canvas that keeps its pixels has its own suite.)
#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

#include "Platform/UI/Canvas.h"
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

}  // namespace
