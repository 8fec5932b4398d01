// Cached pictures drawn one to one onto device pixels are copied; anything else goes through the
// painter's scaled drawing. Both must give the same pixels where the copy applies.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cstdint>
#include <optional>

#include "Platform/UI/PixelAlignedImage.h"
#include "Platform/UI/Testing/Harness.h"

namespace ui = platform::ui;

namespace {

// Each row names a painter transform, a target in the painter's coordinates, a picture size in
// device pixels and whether the copy is allowed.
TEST(PixelAlignedImage, WhichTransformsCopy) {
  struct Case {
    QTransform transform;
    QRectF target;
    QSize pixels;
    bool copies;
  };
  // The target mapped to the device must start on whole pixels and measure exactly the picture's
  // size: at scale 2, (1.5, 4, 10, 20) becomes (3, 8, 20, 40), which fits 20x40. The translate
  // runs before the scale, so its 0.5 moves the picture one whole device pixel and still copies.
  // Mirroring and rotation are refused even where the size agrees, and so is an empty picture.
  const Case cases[] = {
      {QTransform(), QRectF(3, 4, 10, 20), {10, 20}, true},
      {QTransform::fromScale(2, 2), QRectF(1.5, 4, 10, 20), {20, 40}, true},
      {QTransform::fromScale(2, 2), QRectF(1.25, 4, 10, 20), {20, 40}, false},  // half a device pixel off
      {QTransform::fromScale(2, 2), QRectF(0, 0, 10, 20), {10, 20}, false},     // a smaller picture, scaled up
      {QTransform::fromScale(2, 2).translate(0.5, 0), QRectF(0, 0, 10, 20), {20, 40}, true},
      {QTransform::fromScale(-1, 1), QRectF(0, 0, 10, 20), {10, 20}, false},
      {QTransform().rotate(90), QRectF(0, 0, 10, 20), {10, 20}, false},
      {QTransform(), QRectF(0, 0, 10, 20), {0, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::mapsPixelAligned(c.transform, c.target, c.pixels), c.copies)
        << c.target.x() << "," << c.target.y() << " " << c.pixels.width() << "x" << c.pixels.height();
  }
}

// Alpha here runs from 40 upwards and never reaches 255, so each pixel has to be blended with what
// lies beneath. setPixel stores the raw value in this format, hence the qPremultiply.
QImage picture(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qPremultiply(qRgba(x * 9 % 256, y * 5 % 256, 90, 40 + (x + y) % 200)));
  // At ratio 2 a 40x30 picture measures 20x15 points, the size of the target it is drawn into
  // below.
  image.setDevicePixelRatio(2);
  return image;
}

TEST(PixelAlignedImage, CopyHasThePixelsOfScaledDrawing) {
  ui::test::ensureApplication();
  const QImage source = picture({40, 30});
  auto draw = [&](bool aligned) {
    QImage target(100, 80, QImage::Format_ARGB32_Premultiplied);
    target.fill(QColor(20, 30, 40));
    QPainter q(&target);
    q.setRenderHint(QPainter::Antialiasing);
    q.scale(2, 2);
    // The copy has to honour the painter's opacity as well as the picture's own alpha.
    q.setOpacity(0.8);
    // At scale 2 this is (11, 14, 40, 30) on the device, whole pixels and the source's exact size,
    // so the copy applies.
    const QRectF at(5.5, 7, 20, 15);
    if (aligned) ui::drawImagePixelAligned(q, at, source);
    else q.drawImage(at, source);
    // The painter must finish before the image is returned, as it would otherwise still be active
    // on it.
    q.end();
    return target;
  };
  EXPECT_EQ(draw(true), draw(false));
}

}  // namespace

namespace {

TEST(PixelAlignedImage, OnlyAllOpaquePicturesAreMarkedAndTheyDrawTheSamePixels) {
  struct Case {
    const char* name;
    QColor fill;
    std::optional<QPoint> translucentPixel;
    // The format expected after marking: RGB32 has no alpha to blend, so a single translucent
    // pixel must keep the picture out of it.
    QImage::Format format;
  };
  const Case cases[] = {
      {"opaque", QColor(20, 120, 60), std::nullopt, QImage::Format_RGB32},
      {"one translucent pixel", QColor(20, 120, 60), QPoint(7, 3), QImage::Format_ARGB32_Premultiplied},
      {"translucent", QColor(20, 120, 60, 128), std::nullopt, QImage::Format_ARGB32_Premultiplied},
  };
  for (const auto& c : cases) {
    QImage picture(16, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(c.fill);
    if (c.translucentPixel) picture.setPixelColor(*c.translucentPixel, QColor(200, 10, 10, 60));
    // Taken before markOpaque, which changes its argument in place.
    const QImage original = picture.copy();
    ui::markOpaque(picture);
    EXPECT_EQ(picture.format(), c.format) << c.name;
    auto drawn = [](const QImage& image) {
      QImage target(20, 12, QImage::Format_ARGB32_Premultiplied);
      target.fill(QColor(90, 40, 160));
      QPainter q(&target);
      q.drawImage(QPoint(2, 2), image);
      q.end();
      return target;
    };
    // Drawn over a coloured ground, a wrongly dropped alpha would show as a different blend.
    EXPECT_EQ(drawn(picture), drawn(original)) << c.name;
  }
}

}  // namespace

namespace {

// A clear picture of a window with a text block in two corners and a thin line across the middle.
QImage cornersPicture() {
  QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter q(&image);
  q.fillRect(QRect(10, 10, 100, 40), QColor(255, 255, 255, 200));
  q.fillRect(QRect(500, 340, 90, 50), QColor(40, 200, 90, 120));
  // One row high and only 30 in alpha: the faint, thin ink that a coarse search would miss.
  q.fillRect(QRect(0, 200, 600, 1), QColor(255, 0, 0, 30));
  return image;
}

TEST(PixelAlignedImage, InkedPartsHoldEveryPixelThatIsNotClearAndLittleElse) {
  const QImage image = cornersPicture();
  const auto parts = ui::inkedParts(image);
  // An empty list means the picture is to be laid whole, so it would not do as an answer here.
  ASSERT_FALSE(parts.empty());
  QRegion inked;
  std::int64_t area = 0;
  for (const QRect& r : parts) {
    inked += r;
    // Overlapping parts count twice, so the limit below also holds overlap down.
    area += std::int64_t(r.width()) * r.height();
  }
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != 0) ASSERT_TRUE(inked.contains(QPoint(x, y))) << x << "," << y;
  // The ink covers 9,100 of 240,000 pixels and the limit is 80,000. One rectangle around all of it
  // would take 600x380, or 228,000, and fail.
  EXPECT_LT(area, std::int64_t(image.width()) * image.height() / 3);
  // A picture inked all over is laid whole.
  QImage full(200, 100, QImage::Format_ARGB32_Premultiplied);
  full.fill(QColor(10, 10, 10, 100));
  EXPECT_TRUE(ui::inkedParts(full).empty());
}

TEST(PixelAlignedImage, LayingTheInkedPartsGivesThePixelsOfLayingTheWhole) {
  const QImage image = cornersPicture();
  const auto parts = ui::inkedParts(image);
  // Unclipped and under a clip across the parts (the straight copy honours it, as the painter does).
  for (const std::optional<QRect> clip : {std::optional<QRect>(), std::optional<QRect>(QRect(60, 25, 500, 300))})
    for (double scale : {1.0, 2.0}) {
      QImage whole(int(700 * scale), int(500 * scale), QImage::Format_ARGB32_Premultiplied);
      whole.fill(QColor(30, 40, 80));
      QImage inParts = whole;
      // Dividing by the scale keeps the target at 600x400 device pixels, so both scales lay the
      // picture one to one.
      const QRectF target(20, 30, 600 / scale, 400 / scale);
      auto painterOn = [&](QImage& device, auto&& draw) {
        QPainter q(&device);
        // Set before the scale, so the clip is in device pixels at either scale. Its left edge at
        // 60 cuts through the first block, which spans 30 to 130 at scale 1 and 50 to 150 at scale
        // 2.
        if (clip) q.setClipRect(*clip);
        q.scale(scale, scale);
        draw(q);
      };
      painterOn(whole, [&](QPainter& q) { ui::drawImagePixelAligned(q, target, image); });
      painterOn(inParts, [&](QPainter& q) { ui::drawImagePartsPixelAligned(q, target, image, parts); });
      EXPECT_TRUE(whole == inParts) << "scale " << scale << (clip ? ", clipped" : "");
    }
}

}  // namespace
