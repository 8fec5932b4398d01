// Laying a premultiplied image over a page by hand gives the raster engine's own bits, inside the
// area asked for only, on a premultiplied page and on an opaque one (an offscreen window's); and
// only painters that draw straight into such a page are taken.
#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <random>

#include "Platform/UI/ImageOver.h"
#include "Platform/UI/Testing/Harness.h"

using namespace platform::ui;

namespace {

// Clear, opaque and translucent pixels in runs of random length, valid premultiplied colours.
QImage randomPicture(QSize size, unsigned seed) {
  std::mt19937 rng(seed);
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < size.width();) {
      const int run = 1 + int(rng() % 9), kind = int(rng() % 3);
      for (int k = 0; k < run && x < size.width(); ++k, ++x) {
        const int a = kind == 0 ? 0 : kind == 1 ? 255 : int(rng() % 256);
        line[x] = qPremultiply(qRgba(int(rng() % 256), int(rng() % 256), int(rng() % 256), a));
      }
    }
  }
  return img;
}

struct OverCase {
  const char* name;
  QPoint at;
  QRegion area;
};

TEST(ImageOver, MatchesThePaintersPixelsInsideTheAreaOnly) {
  platform::ui::test::ensureApplication();
  const QImage picture = randomPicture({37, 23}, 7);
  const OverCase cases[] = {
      {"whole", {5, 4}, QRegion(0, 0, 64, 48)},
      {"past the left and top edges", {-9, -6}, QRegion(0, 0, 64, 48)},
      {"past the right and bottom edges", {40, 33}, QRegion(0, 0, 64, 48)},
      {"an area with a hole", {3, 2}, QRegion(0, 0, 64, 48) - QRegion(10, 8, 7, 5)},
      {"two apart", {1, 1}, QRegion(2, 2, 9, 30) + QRegion(20, 5, 11, 4)},
      {"nothing", {1, 1}, QRegion()},
  };
  for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
  for (const OverCase& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(format);
    const QImage page = randomPicture({64, 48}, 11).convertToFormat(format);
    QImage byPainter = page.copy(), byHand = page.copy();
    {
      QPainter q(&byPainter);
      if (!c.area.isEmpty()) {
        q.setClipRegion(c.area);
        q.drawImage(c.at, picture);
      }
    }
    layImageOver(byHand, c.at, picture, c.area);
    EXPECT_EQ(byHand, byPainter);
    // Reading only the covered part of each row changes nothing.
    QImage byCover = page.copy();
    const CoveredRows covered = coveredRows(picture);
    layImageOver(byCover, c.at, picture, c.area, &covered);
    EXPECT_EQ(byCover, byPainter);
  }
}

TEST(ImageOver, CoveredRowsSpanTheirFirstToLastPixelThatIsNotClear) {
  QImage img(13, 4, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  img.setPixel(0, 1, 0x01000000u);    // barely there is not clear
  img.setPixel(12, 1, 0xff102030u);
  img.setPixel(5, 2, 0x80402010u);
  img.setPixel(6, 2, 0x80402010u);
  img.setPixel(9, 3, 0xff000000u);
  const CoveredRows expected{{0, 0}, {0, 13}, {5, 7}, {9, 10}};
  EXPECT_EQ(coveredRows(img), expected);
}

TEST(ImageOver, OnlyPaintersStraightIntoAPremultipliedOrOpaqueImageAreTaken) {
  platform::ui::test::ensureApplication();
  struct Case {
    const char* name;
    QImage::Format format;
    void (*setup)(QPainter&);
    bool taken;
    QRect area;
  };
  const Case cases[] = {
      {"plain", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}, true, QRect(0, 0, 40, 30)},
      {"moved by whole pixels is not identity", QImage::Format_ARGB32_Premultiplied, [](QPainter& q) { q.translate(2, 3); }, false, {}},
      {"clip of whole pixels", QImage::Format_ARGB32_Premultiplied, [](QPainter& q) { q.setClipRect(QRect(4, 5, 10, 12)); }, true,
       QRect(4, 5, 10, 12)},
      {"clip between pixels", QImage::Format_ARGB32_Premultiplied, [](QPainter& q) { q.setClipRect(QRectF(4.5, 5, 10, 12)); }, false, {}},
      {"half opaque", QImage::Format_ARGB32_Premultiplied, [](QPainter& q) { q.setOpacity(0.5); }, false, {}},
      {"another blend", QImage::Format_ARGB32_Premultiplied, [](QPainter& q) { q.setCompositionMode(QPainter::CompositionMode_Source); },
       false, {}},
      {"an opaque image, as an offscreen window's", QImage::Format_RGB32, [](QPainter&) {}, true, QRect(0, 0, 40, 30)},
      {"another format", QImage::Format_ARGB32, [](QPainter&) {}, false, {}},
      {"a system clip, as a window's", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}, true, QRect(3, 2, 20, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage page(40, 30, c.format);
    // A window's backing store comes with the part it may paint, given before its painter begins.
    if (c.name == std::string_view("a system clip, as a window's")) page.paintEngine()->setSystemClip(QRegion(3, 2, 20, 9));
    QPainter q(&page);
    c.setup(q);
    QImage* target = nullptr;
    QRegion area;
    EXPECT_EQ(drawsStraightIntoImage(q, target, area), c.taken);
    if (c.taken) {
      EXPECT_EQ(target, &page);
      EXPECT_EQ(area, QRegion(c.area));
    }
  }
}

// A fill straight into the pixels reads the painter's clip where it lies on the device, however
// the painter is moved or scaled, as the painter fills the same rectangle; a clip it cannot read
// as one rectangle leaves the fill to the painter.
TEST(ImageOver, AStraightFillKeepsToTheClipWhereverThePainterIsMoved) {
  platform::ui::test::ensureApplication();
  struct Case {
    const char* name;
    void (*setup)(QPainter&);
    bool straight;
  };
  const Case cases[] = {
      {"moved by whole pixels", [](QPainter& q) { q.translate(3, 2); q.setClipRect(QRect(1, 1, 12, 9)); }, true},
      {"moved, then clipped again", [](QPainter& q) { q.setClipRect(QRect(0, 0, 20, 30)); q.translate(-4, 6); q.setClipRect(QRect(8, 0, 30, 10), Qt::IntersectClip); }, true},
      {"scaled and moved", [](QPainter& q) { q.translate(2, 1); q.scale(2, 2); q.setClipRect(QRect(1, 1, 6, 5)); }, true},
      {"moved between pixels", [](QPainter& q) { q.translate(2.5, 1); q.setClipRect(QRect(1, 1, 12, 9)); }, false},
      {"a clip of two rectangles", [](QPainter& q) { q.translate(3, 2); q.setClipRegion(QRegion(0, 0, 5, 5) + QRegion(8, 8, 5, 5)); }, false},
  };
  const QColor colour(40, 160, 90, 200);
  for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(format);
    QImage straight(40, 30, format), painted(straight.size(), straight.format());
    straight.fill(QColor(20, 20, 24));
    painted.fill(QColor(20, 20, 24));
    const QImage before = straight.copy();
    bool laid = false;
    {
      QPainter q(&straight);
      c.setup(q);
      laid = fillStraight(q, QRectF(0, 0, 16, 12), colour);
    }
    EXPECT_EQ(laid, c.straight);
    if (!laid) {
      EXPECT_EQ(straight, before);
      continue;
    }
    {
      QPainter q(&painted);
      c.setup(q);
      q.fillRect(QRectF(0, 0, 16, 12), colour);
    }
    EXPECT_EQ(straight, painted);
  }
}

}  // namespace
