// A rounded rectangle or a capsule cut to a small part of it fills every pixel of that part as the
// whole shape does, wherever the part lies (across an edge, beside a corner, over a corner), at
// fractional places and at ratio 2: a partial repaint under a pulsing dot must match a whole one.
// So does a plain rectangle where the part keeps inside every corner's bend.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <optional>
#include <utility>
#include <vector>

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
  int cut = 0, plainParts = 0;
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
        const ui::Rect around = part.insetBy(-1 / c.scale, -1 / c.scale);
        const auto within = c.shape.pathWithin(c.frame, around);
        if (!within) continue;
        ++cut;
        // Clear of the corners the part is a plain rectangle, which must fill it the same.
        std::vector<std::pair<const char*, QPainterPath>> paths{{"the cut path", *within}};
        if (const auto plain = c.shape.plainPartWithin(c.frame, around)) {
          QPainterPath rect;
          rect.addRect(QRectF(plain->x, plain->y, plain->width, plain->height));
          paths.emplace_back("the plain part", rect);
          ++plainParts;
        }
        for (const auto& [how, path] : paths) {
          QImage partial = page(c.scale);
          {
            QPainter q(&partial);
            q.setRenderHint(QPainter::Antialiasing);
            q.scale(c.scale, c.scale);
            q.setClipRect(QRectF(part.x, part.y, part.width, part.height));
            q.fillPath(path, colour);
          }
          const QRect pixels(int(x * c.scale), int(y * c.scale), int(22 * c.scale), int(21 * c.scale));
          for (int py = pixels.top(); py <= pixels.bottom() && py < whole.height(); ++py)
            for (int px = pixels.left(); px <= pixels.right() && px < whole.width(); ++px)
              ASSERT_EQ(whole.pixel(px, py), partial.pixel(px, py))
                  << c.what << ", " << how << " at " << px << "," << py << " part " << x << "," << y;
        }
      }
  }
  EXPECT_GT(cut, 100);  // most parts are cut, not the whole shape
  EXPECT_GT(plainParts, 20);  // and many of them keep clear of the corners
}

TEST(ShapeWithin, LeavesOtherShapesAndWholePartsToThePath) {
  EXPECT_FALSE(ui::Circle().pathWithin({0, 0, 40, 40}, {10, 10, 5, 5}));
  EXPECT_FALSE(ui::Rectangle().pathWithin({0, 0, 40, 40}, {10, 10, 5, 5}));
  EXPECT_FALSE(ui::RoundedRectangle(6).trim(0, 0.5).pathWithin({0, 0, 100, 40}, {40, 10, 5, 5}));
  EXPECT_FALSE(ui::RoundedRectangle(6).pathWithin({0, 0, 100, 40}, {-10, -10, 200, 80}));
  // A circle drawn as a rounded square has no straight edge to cut across.
  EXPECT_FALSE(ui::RoundedRectangle(20, ui::CornerStyle::circular).pathWithin({0, 0, 40, 40}, {1, 1, 3, 3}));
}

TEST(ShapeWithin, APlainPartIsOnlyWhereNoCornerBends) {
  struct Case {
    const char* what;
    ui::Shape shape;
    ui::Rect wanted;
    std::optional<ui::Rect> plain;
  };
  const ui::Rect row{0, 0, 100, 40};
  const std::vector<Case> cases{
      {"across the bottom edge, mid-row", ui::RoundedRectangle(6), {40, 30, 4, 20}, ui::Rect(40, 30, 4, 10)},
      {"across the leading edge, mid-height", ui::RoundedRectangle(6), {-10, 15, 30, 10}, ui::Rect(0, 15, 20, 10)},
      {"beside a corner", ui::RoundedRectangle(6), {90, 2, 20, 10}, std::nullopt},
      {"in a corner's square, inside its bend", ui::RoundedRectangle(6), {90, 4, 4, 4}, ui::Rect(90, 4, 4, 4)},
      {"over a corner", ui::RoundedRectangle(6), {-5, -5, 10, 10}, std::nullopt},
      {"a capsule's middle, top to bottom", ui::Capsule(), {40, -5, 10, 50}, ui::Rect(40, 0, 10, 40)},
      {"inside a capsule's end", ui::Capsule(), {85, 10, 10, 10}, ui::Rect(85, 10, 10, 10)},
      {"a capsule's end", ui::Capsule(), {92, 2, 6, 6}, std::nullopt},
      {"any part of a rectangle", ui::Rectangle(), {90, 30, 20, 20}, ui::Rect(90, 30, 10, 10)},
      {"outside it", ui::Rectangle(), {120, 30, 20, 20}, std::nullopt},
      {"a trimmed one", ui::RoundedRectangle(6).trim(0, 0.5), {40, 30, 4, 20}, std::nullopt},
      {"a circle", ui::Circle(), {15, 15, 5, 5}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<ui::Rect> plain = c.shape.plainPartWithin(row, c.wanted);
    ASSERT_EQ(plain.has_value(), c.plain.has_value()) << c.what;
    if (plain) EXPECT_EQ(*plain, *c.plain) << c.what;
  }
}

}  // namespace
