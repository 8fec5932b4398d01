// The picture's PNG reads back as the image it was made from.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "tools/snapshot/SnapshotPng.h"

namespace {

using skorvel::snapshot::encodePng;

TEST(SnapshotPng, ReadsBackAsTheImage) {
  for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    SCOPED_TRACE(int(format));
    QImage image(37, 5, format);  // an odd width: rows are not a multiple of any word
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, QColor(x * 7, y * 50, 255 - x * 3));
    image.setPixelColor(3, 2, QColor(0, 0, 0, format == QImage::Format_RGB32 ? 255 : 0));
    const auto png = encodePng(image);
    ASSERT_TRUE(png);
    const QImage read = QImage::fromData(reinterpret_cast<const uchar*>(png->data()), int(png->size()), "PNG");
    ASSERT_EQ(read.size(), image.size());
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ASSERT_EQ(read.pixelColor(x, y), image.pixelColor(x, y)) << x << "," << y;
  }
  EXPECT_FALSE(encodePng(QImage()));
}

}  // namespace
