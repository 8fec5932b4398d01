// A rounded rectangle or a capsule cut to a small part of it fills every pixel of that part as the
// whole shape does, wherever the part lies (across an edge, beside a corner, over a corner), at
// fractional places and at ratio 2: a partial repaint under a pulsing dot must match a whole one.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Shape.h"

namespace {

namespace ui = platform::ui;

QImage page(double scale) {
  QImage img(int(160 * scale), int(60 * scale), QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(26, 27, 30));
  return img;
}

TEST(ShapeWithin, FillsItsPartAsTheWholeShapeDoes) {
  struct Case {
    const char* what;
    ui::Shape shape;
    ui::Rect frame;
    double scale;
  };
  ui::Shape uneven = ui::UnevenRoundedRectangle({2, 9, 0, 5});
  const std::vector<Case> cases{
      {"a row's continuous corners", ui::RoundedRectangle(6), {10.3, 8.6, 131.4, 36.7}, 1},
      {"at ratio 2", ui::RoundedRectangle(6), {10.3, 8.6, 131.4, 36.7}, 2},
      {"circular corners", ui::RoundedRectangle(8, ui::CornerStyle::circular), {12, 9.25, 120.5, 30}, 1},
      {"a capsule", ui::Capsule(), {20.5, 15.2, 90.3, 21.1}, 1},
      {"uneven corners, inset", uneven.inset(1.5), {7.7, 5.1, 140, 44.4}, 2},
      {"a badge's capsule", ui::Capsule(), {100.62, 12.74, 38.38, 18.52}, 1},
      {"a badge's capsule at ratio 2", ui::Capsule(), {100.62, 12.74, 38.38, 18.52}, 2},
  };
  const QColor colour(94, 106, 210, 143);
  int cut = 0;
  for (const Case& c : cases) {
    QImage whole = page(c.scale);
    {
      QPainter q(&whole);
      q.setRenderHint(QPainter::Antialiasing);
      q.scale(c.scale, c.scale);
      q.fillPath(c.shape.path(c.frame), colour);
    }
    // Parts of about a pulsing dot's size, swept over the whole shape.
    for (int y = 0; y < 60; y += 3)
      for (int x = 0; x < 160; x += 7) {
        const ui::Rect part(x, y, 22, 21);
        const auto within = c.shape.pathWithin(c.frame, part.insetBy(-1 / c.scale, -1 / c.scale));
        if (!within) continue;
        ++cut;
        QImage partial = page(c.scale);
        {
          QPainter q(&partial);
          q.setRenderHint(QPainter::Antialiasing);
          q.scale(c.scale, c.scale);
          q.setClipRect(QRectF(part.x, part.y, part.width, part.height));
          q.fillPath(*within, colour);
        }
        const QRect pixels(int(x * c.scale), int(y * c.scale), int(22 * c.scale), int(21 * c.scale));
        for (int py = pixels.top(); py <= pixels.bottom() && py < whole.height(); ++py)
          for (int px = pixels.left(); px <= pixels.right() && px < whole.width(); ++px)
            ASSERT_EQ(whole.pixel(px, py), partial.pixel(px, py)) << c.what << " at " << px << "," << py << " part " << x << "," << y;
      }
  }
  EXPECT_GT(cut, 100);  // most parts are cut, not the whole shape
}

TEST(ShapeWithin, LeavesOtherShapesAndWholePartsToThePath) {
  EXPECT_FALSE(ui::Circle().pathWithin({0, 0, 40, 40}, {10, 10, 5, 5}));
  EXPECT_FALSE(ui::Rectangle().pathWithin({0, 0, 40, 40}, {10, 10, 5, 5}));
  EXPECT_FALSE(ui::RoundedRectangle(6).trim(0, 0.5).pathWithin({0, 0, 100, 40}, {40, 10, 5, 5}));
  EXPECT_FALSE(ui::RoundedRectangle(6).pathWithin({0, 0, 100, 40}, {-10, -10, 200, 80}));
  // A circle drawn as a rounded square has no straight edge to cut across.
  EXPECT_FALSE(ui::RoundedRectangle(20, ui::CornerStyle::circular).pathWithin({0, 0, 40, 40}, {1, 1, 3, 3}));
}

}  // namespace
