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

// A canvas draws once for each part: the few small parts a marching connector and the status dots
// beside it damage each frame are a part or two, not one per band.
TEST(PaintRects, JoinsSmallPartsNearOneAnother) {
  struct Case {
    const char* what;
    QRegion region;
    std::size_t rects;
  };
  // A running step's connector: a thin vertical run with an elbow into each running row.
  QRegion connector;
  for (int row = 0; row < 3; ++row) connector += QRegion(QRect(597, 520 + 48 * row, 4, 48)) + QRect(597, 562 + 48 * row, 36, 10);
  QRegion dots;
  for (int row = 0; row < 3; ++row) dots += QRect(980, 557 + 48 * row, 26, 26);
  for (const Case& c : {Case{"a connector's runs and elbows", connector, 1}, Case{"status dots one above another", dots, 1},
                        Case{"a connector, the dots of its rows and a far dot", connector + dots + QRect(916, 221, 26, 26), 3}}) {
    const std::vector<QRect> rects = paintRects(c.region);
    EXPECT_EQ(rects.size(), c.rects) << c.what;
    QRegion covered;
    for (const QRect& r : rects) covered += r;
    EXPECT_EQ(covered.intersected(c.region), c.region) << c.what << ": part of the region left unpainted";
  }
}

}  // namespace
