// A window's update region comes back as horizontal bands: a tall part beside a small one is
// painted as those two parts again, not as a band per row of the small one.
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Host/PaintRects.h"

namespace {

using platform::host::paintRects;

qint64 areaOf(const std::vector<QRect>& rects) {
  qint64 a = 0;
  for (const QRect& r : rects) a += qint64(r.width()) * r.height();
  return a;
}

TEST(PaintRects, JoinsTheBandsOfEachPartAndCoversTheRegion) {
  struct Case {
    const char* what;
    QRegion region;
    std::size_t rects;
  };
  const QRect glow(13, 58, 78, 241), dot(417, 260, 26, 26), other(600, 100, 30, 400);
  for (const Case& c : {Case{"one rectangle", QRegion(glow), 1}, Case{"a glow and a dot level with it", QRegion(glow) + dot, 2},
                        Case{"a glow between two tall parts", QRegion(glow) + dot + other, 3},
                        Case{"an L of two rectangles stays two", QRegion(QRect(0, 0, 200, 20)) + QRect(0, 20, 20, 200), 2}}) {
    const std::vector<QRect> rects = paintRects(c.region);
    EXPECT_EQ(rects.size(), c.rects) << c.what;
    QRegion covered;
    for (const QRect& r : rects) covered += r;
    EXPECT_EQ(covered.intersected(c.region), c.region) << c.what << ": part of the region left unpainted";
    // Little is painted beyond the region: at most an eighth more.
    const std::vector<QRect> bands(c.region.begin(), c.region.end());
    EXPECT_LE(areaOf(rects) * 8, areaOf(bands) * 9) << c.what;
  }
  EXPECT_GT(QRegion(glow).united(dot).rectCount(), 2);  // what the region itself holds: bands
  EXPECT_TRUE(paintRects(QRegion()).empty());
}

}  // namespace
