// Trimmed shapes: the fast walk over a path's segments gives the points that sampling it with
// QPainterPath::pointAtPercent gives.
#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <string>

#include "Platform/UI/Shape.h"

using namespace platform::ui;

namespace {

// The plain way: every point sampled from the whole path.
QPainterPath sampledTrim(const QPainterPath& p, double from, double to) {
  // This is the reference that trimmedPath is compared with. The two must agree on the number of
  // points as well as on their places, so a change to the step rule or to the order of the
  // arithmetic here has to be matched there.
  QPainterPath out;
  // One step for every two units of trimmed length, held between 8 and 2000. The ring is about 471
  // long, so 0 to 0.7 gives 471 * 0.7 / 2, cut to 164 steps, while 0.5 to 0.5001 comes to 0 and is
  // raised to 8.
  int steps = std::max(8, int(p.length() * (to - from) / 2));
  steps = std::min(steps, 2000);
  for (int i = 0; i <= steps; ++i) {
    // Rounding may carry the last step just past 1, and pointAtPercent takes only 0 to 1.
    const double t = std::clamp(from + (to - from) * double(i) / steps, 0.0, 1.0);
    const QPointF pt = p.pointAtPercent(t);
    if (i == 0) out.moveTo(pt); else out.lineTo(pt);
  }
  return out;
}

QPainterPath ellipse() {
  QPainterPath p;
  p.addEllipse(QRectF(0, 0, 150, 150));
  return p;
}
QPainterPath roundedRect() { return RoundedRectangle(12).path(Rect(4, 6, 200, 80)); }
QPainterPath mixed() {
  QPainterPath p(QPointF(0, 0));
  p.lineTo(40, 0);
  p.cubicTo(60, 0, 80, 20, 80, 40);
  p.lineTo(80, 40);  // a segment of no length
  p.quadTo(80, 90, 20, 90);
  p.lineTo(0, 0);
  return p;
}
QPainterPath twoFigures() {
  QPainterPath p(QPointF(0, 0));
  p.lineTo(30, 0);
  // The jump adds no length. The range 0.2 to 0.8 starts on the line and ends on the curve, so it
  // crosses the jump.
  p.moveTo(0, 50);
  p.cubicTo(10, 80, 40, 80, 50, 50);
  return p;
}
QPainterPath onePoint() { return QPainterPath(QPointF(7, 9)); }

TEST(ShapeTrim, MatchesSamplingTheWholePath) {
  struct Case {
    std::string name;
    QPainterPath path;
    double from, to;
  };
  const Case cases[] = {
      {"ring to 70%", ellipse(), 0, 0.7},           {"ring middle", ellipse(), 0.25, 0.9},
      {"ring tiny", ellipse(), 0.5, 0.5001},        {"rounded rect", roundedRect(), 0.1, 0.95},
      {"lines, curves, a quad", mixed(), 0, 0.999}, {"from a point on", mixed(), 0.3, 1},
      {"two figures", twoFigures(), 0.2, 0.8},      {"one point", onePoint(), 0, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QPainterPath fast = trimmedPath(c.path, c.from, c.to), plain = sampledTrim(c.path, c.from, c.to);
    // Stops here on a mismatch, since the loop below reads both paths by the same index.
    ASSERT_EQ(fast.elementCount(), plain.elementCount());
    for (int i = 0; i < fast.elementCount(); ++i) {
      const QPainterPath::Element a = fast.elementAt(i), b = plain.elementAt(i);
      EXPECT_EQ(a.type, b.type) << "element " << i;
      EXPECT_NEAR(a.x, b.x, 1e-9) << "element " << i;
      EXPECT_NEAR(a.y, b.y, 1e-9) << "element " << i;
    }
  }
}

TEST(ShapeTrim, WholeAndEmptyRanges) {
  const QPainterPath p = ellipse();
  EXPECT_EQ(trimmedPath(p, 0, 1), p);
  // Bounds beyond 0 and 1 count as the whole path, which comes back with its curves and not as
  // sampled points.
  EXPECT_EQ(trimmedPath(p, -1, 2), p);
  EXPECT_TRUE(trimmedPath(p, 0.6, 0.6).isEmpty());
  EXPECT_TRUE(trimmedPath(p, 0.8, 0.2).isEmpty());
}

}  // namespace
