// Round-capped dashes laid straight into an image's pixels read as the painter dashes them, on
// straight runs and around a bend, at any phase; a part painted on its own gets the same pixels
// as the whole; any other painter is left to the painter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdlib>

#include "Platform/UI/DashedStroke.h"
#include "Platform/UI/Shape.h"

namespace {

namespace ui = platform::ui;
using ui::strokeDashedStraight;

const QColor kColour(140, 144, 152, 230);
const std::vector<double> kDash{6, 4};

QImage page() {
  QImage img(64, 96, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(20, 21, 24));
  return img;
}

// A connector: down a run, round a bend of radius 6, across to the child.
QPainterPath connector() {
  QPainterPath p(QPointF(10.5, 4));
  p.lineTo(10.5, 70);
  p.quadTo(QPointF(10.5, 76), QPointF(16.5, 76));
  p.lineTo(50, 76);
  return p;
}

QImage painted(const QPainterPath& path, double phase, double scale) {
  QImage img = page();
  QPainter q(&img);
  q.setRenderHint(QPainter::Antialiasing);
  q.scale(scale, scale);
  q.strokePath(path, ui::makePen(QBrush(kColour), ui::StrokeStyle{.lineWidth = 1.5, .lineCap = ui::LineCap::round,
                                                                   .dash = kDash, .dashPhase = phase}));
  return img;
}

// The largest difference of a channel, and how many pixels differ by more than a fifth of full.
std::pair<int, int> compare(const QImage& a, const QImage& b) {
  int largest = 0, beyond = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int m = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
      largest = std::max(largest, m);
      beyond += m > 48;
    }
  return {largest, beyond};
}

TEST(DashedStroke, ReadsAsThePainterDashesIt) {
  struct Case {
    const char* what;
    QPainterPath path;
    double phase, scale;
  };
  QPainterPath run(QPointF(10.5, 4));
  run.lineTo(10.5, 90);
  QPainterPath across(QPointF(2, 40.5));
  across.lineTo(60, 40.5);
  for (const Case& c : {Case{"a run", run, 0, 1}, Case{"a run a third of a dash on", run, 2.3, 1},
                        Case{"a run at ratio 2", run, 7.5, 2}, Case{"a line across", across, 13, 1},
                        Case{"a connector with its bend", connector(), 0, 1}, Case{"a connector at ratio 2", connector(), 4.6, 2}}) {
    QImage straight = page();
    {
      QPainter q(&straight);
      q.scale(c.scale, c.scale);
      ASSERT_TRUE(strokeDashedStraight(q, c.path, 1.5, kDash, c.phase, kColour)) << c.what;
    }
    const auto [largest, beyond] = compare(straight, painted(c.path, c.phase, c.scale));
    // Only edge pixels differ, and by less than a fifth of full.
    EXPECT_EQ(beyond, 0) << c.what << ": largest difference " << largest;
    EXPECT_NE(straight, page()) << c.what << " drew nothing";
  }
}

// Painted in bands, each with the painter clipped to it, the dashes are those of a whole paint.
TEST(DashedStroke, APartPaintedOnItsOwnMatchesTheWhole) {
  for (double phase : {0.0, 3.3, 9.9}) {
    QImage whole = page(), parts = page();
    {
      QPainter q(&whole);
      ASSERT_TRUE(strokeDashedStraight(q, connector(), 1.5, kDash, phase, kColour));
    }
    for (int y = 0; y < 96; y += 7) {
      QPainter q(&parts);
      q.setClipRect(QRect(0, y, 64, 7));
      ASSERT_TRUE(strokeDashedStraight(q, connector(), 1.5, kDash, phase, kColour));
    }
    EXPECT_EQ(parts, whole) << "phase " << phase;
  }
}

TEST(DashedStroke, LeavesOtherPaintersToThePainter) {
  QImage img = page();
  const QImage before = img.copy();
  QPainter q(&img);
  q.rotate(30);
  EXPECT_FALSE(strokeDashedStraight(q, connector(), 1.5, kDash, 0, kColour));  // a rotation
  q.resetTransform();
  EXPECT_FALSE(strokeDashedStraight(q, connector(), 1.5, {6}, 0, kColour));  // an odd pattern
  EXPECT_FALSE(strokeDashedStraight(q, connector(), 1.5, {6, 0}, 0, kColour));  // a gap of nothing
  QPainterPath two(QPointF(1, 1));
  two.lineTo(1, 20);
  two.moveTo(5, 1);
  two.lineTo(5, 20);
  EXPECT_FALSE(strokeDashedStraight(q, two, 1.5, kDash, 0, kColour));  // two subpaths
  q.setCompositionMode(QPainter::CompositionMode_Source);
  EXPECT_FALSE(strokeDashedStraight(q, connector(), 1.5, kDash, 0, kColour));  // not plainly over
  q.end();
  EXPECT_EQ(img, before);
}

// A stroke asked for again lays what it laid before, and one that differs in any of what its
// dashes depend on (the phase, the colour, the painter's opacity, where it lies) lays its own.
TEST(DashedStroke, AStrokeAskedForAgainLaysItsOwnDashes) {
  QPainterPath run(QPointF(10.5, 4));
  run.lineTo(10.5, 90);
  struct Case {
    const char* what;
    double phase, opacity, dx;
    QColor colour;
  };
  const QColor other(90, 200, 120, 230);
  for (int pass = 0; pass < 2; ++pass)
    for (const Case& c : {Case{"the run", 0, 1, 0, kColour}, Case{"a third of a dash on", 2.3, 1, 0, kColour},
                          Case{"a whole period on", 10, 1, 0, kColour}, Case{"another colour", 0, 1, 0, other},
                          Case{"at half opacity", 0, 0.5, 0, kColour}, Case{"moved across", 0, 1, 17, kColour}}) {
      SCOPED_TRACE(std::string(c.what) + (pass ? ", again" : ""));
      QImage straight = page(), reference = page();
      {
        QPainter q(&straight);
        q.translate(c.dx, 0);
        q.setOpacity(c.opacity);
        ASSERT_TRUE(strokeDashedStraight(q, run, 1.5, kDash, c.phase, c.colour));
      }
      {
        QPainter q(&reference);
        q.setRenderHint(QPainter::Antialiasing);
        q.translate(c.dx, 0);
        q.setOpacity(c.opacity);
        q.strokePath(run, ui::makePen(QBrush(c.colour), ui::StrokeStyle{.lineWidth = 1.5, .lineCap = ui::LineCap::round,
                                                                           .dash = kDash, .dashPhase = c.phase}));
      }
      const auto [largest, beyond] = compare(straight, reference);
      EXPECT_EQ(beyond, 0) << "largest difference " << largest;
    }
}

}  // namespace
