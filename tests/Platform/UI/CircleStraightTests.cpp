// Small circles and rings laid straight into an image's pixels read as the painter draws them,
// honour the painter's opacity and clip, and leave any other painter to the painter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cstdlib>

#include "Platform/UI/CircleStraight.h"

namespace {

using platform::ui::fillCircleStraight;

QImage page() {
  QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(26, 27, 30));
  return img;
}

// The largest difference of a channel between two pictures, and how many pixels differ by more
// than a level of antialiasing.
struct Difference {
  int largest = 0;
  int beyondALevel = 0;
};
Difference compare(const QImage& a, const QImage& b) {
  Difference d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int m = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
      d.largest = std::max(d.largest, m);
      if (m > 48) ++d.beyondALevel;
    }
  return d;
}

TEST(CircleStraight, ReadsAsThePainterDrawsIt) {
  const QColor colour(94, 106, 210);
  struct Case {
    const char* what;
    double scale, ring, opacity;
  };
  for (const Case& c : {Case{"a dot", 1, 0, 1}, Case{"a dot at ratio 2", 2, 0, 1}, Case{"a ring", 1, 2, 1},
                        Case{"a grown ring, half faded", 1.6, 2, 0.5}}) {
    QImage straight = page(), painted = page();
    {
      QPainter q(&straight);
      q.scale(c.scale, c.scale);
      q.setOpacity(c.opacity);
      ASSERT_TRUE(fillCircleStraight(q, QPointF(12, 12), 6, c.ring, colour)) << c.what;
    }
    {
      QPainter q(&painted);
      q.setRenderHint(QPainter::Antialiasing);
      q.scale(c.scale, c.scale);
      q.setOpacity(c.opacity);
      QPainterPath circle;
      circle.addEllipse(QPointF(12, 12), 6, 6);
      if (c.ring > 0) q.strokePath(circle, QPen(colour, c.ring));
      else q.fillPath(circle, colour);
    }
    const Difference d = compare(straight, painted);
    // Only edge pixels differ, and by less than half their coverage.
    EXPECT_EQ(d.beyondALevel, 0) << c.what << ": largest difference " << d.largest;
    EXPECT_NE(straight, page()) << c.what << " drew nothing";
  }
}

TEST(CircleStraight, KeepsInsideTheClip) {
  QImage img = page();
  {
    QPainter q(&img);
    q.setClipRect(QRect(0, 0, 12, 48));
    ASSERT_TRUE(fillCircleStraight(q, QPointF(12, 12), 6, 0, Qt::white));
  }
  for (int y = 0; y < 48; ++y)
    for (int x = 12; x < 48; ++x) ASSERT_EQ(img.pixel(x, y), page().pixel(x, y)) << x << "," << y;
  EXPECT_NE(img.pixel(9, 12), page().pixel(9, 12));
}

TEST(CircleStraight, LeavesOtherPaintersToThePainter) {
  QImage img = page();
  const QImage before = img.copy();
  QPainter q(&img);
  q.rotate(30);
  EXPECT_FALSE(fillCircleStraight(q, QPointF(12, 12), 6, 0, Qt::white));  // a rotation
  q.resetTransform();
  EXPECT_FALSE(fillCircleStraight(q, QPointF(24, 24), 40, 0, Qt::white));  // larger than a dot
  q.setCompositionMode(QPainter::CompositionMode_Source);
  EXPECT_FALSE(fillCircleStraight(q, QPointF(12, 12), 6, 0, Qt::white));  // not plainly over
  q.end();
  EXPECT_EQ(img, before);
}

}  // namespace
