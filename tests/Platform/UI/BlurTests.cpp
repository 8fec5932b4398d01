// The blur behind shadows and blurred layers must give, byte for byte, what a plain box filter in
// floating point gives: three horizontal-then-vertical box passes, transparent outside the image,
// each average rounded to the nearest byte.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Platform/UI/Blur.h"

namespace ui = platform::ui;

namespace {

// The straightforward filter: a window of 2r + 1 pixels summed afresh for every output pixel.
void referenceBox(std::vector<uint32_t>& px, int w, int h, int r, bool horizontal) {
  const std::vector<uint32_t> in = px;
  const int n = horizontal ? w : h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double sum[4] = {0, 0, 0, 0};
      const int at = horizontal ? x : y;
      for (int i = at - r; i <= at + r; ++i) {
        if (i < 0 || i >= n) continue;
        const uint32_t v = horizontal ? in[size_t(y * w + i)] : in[size_t(i * w + x)];
        for (int c = 0; c < 4; ++c) sum[c] += double((v >> (8 * c)) & 0xff);
      }
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) out |= uint32_t(std::lround(sum[c] / (2 * r + 1))) << (8 * c);
      px[size_t(y * w + x)] = out;
    }
  }
}

std::vector<uint32_t> referenceBlur(const QImage& image, double radius) {
  const int w = image.width(), h = image.height();
  std::vector<uint32_t> px(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y * w + x)] = reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
  if (radius <= 0.5) return px;
  const double sigma = radius / 2;
  const int r = std::max(1, int(std::lround(std::sqrt(4 * sigma * sigma + 1) / 2)));
  for (int pass = 0; pass < 3; ++pass) {
    referenceBox(px, w, h, r, true);
    referenceBox(px, w, h, r, false);
  }
  return px;
}

// Random premultiplied pixels; `sparse` leaves most of them transparent, as in a shadow's margin.
QImage randomImage(std::mt19937& rng, int w, int h, bool sparse) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 9);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (sparse && pick(rng) < 8) { row[x] = 0; continue; }
      const int a = byte(rng);
      auto ch = [&] { return uint32_t(std::uniform_int_distribution<int>(0, a)(rng)); };
      row[x] = (uint32_t(a) << 24) | (ch() << 16) | (ch() << 8) | ch();
    }
  }
  return img;
}

::testing::AssertionResult samePixels(const QImage& image, const std::vector<uint32_t>& expected) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t got = reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
      const uint32_t want = expected[size_t(y * image.width() + x)];
      if (got != want)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): " << std::hex << got << " instead of " << want;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Blur, MatchesTheReferenceOnRandomImages) {
  struct Case {
    int w, h;
    double radius;
    bool sparse;
  };
  // Odd sizes, radii wider than the image, a single pixel line, and the radii of real shadows.
  const Case cases[] = {
      {1, 1, 3, false},   {1, 17, 5, false},  {23, 1, 5, false},   {7, 5, 40, false},  {13, 11, 2.2, false},
      {37, 29, 0.7, false}, {61, 45, 9.5, true}, {101, 67, 17, false}, {99, 131, 33, true}, {257, 83, 80, true},
      {45, 301, 160, false},
      // The widest box of the 32-bit division (255 pixels) and the narrowest past it (257).
      {37, 600, 254, true}, {600, 23, 256, false},
  };
  std::mt19937 rng(25);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " radius " << c.radius);
    QImage img = randomImage(rng, c.w, c.h, c.sparse);
    const auto expected = referenceBlur(img, c.radius);
    ui::gaussianBlur(img, c.radius);
    EXPECT_TRUE(samePixels(img, expected));
  }
}

TEST(Blur, RowsLongerThanTheImageKeepTheirPadding) {
  // An image over a buffer whose rows are longer than the picture: the padding is left alone.
  constexpr int w = 19, h = 15, stride = 24;
  std::mt19937 rng(7);
  const QImage source = randomImage(rng, w, h, false);
  std::vector<uint32_t> buffer(size_t(stride) * h, 0xdeadbeef);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) buffer[size_t(y * stride + x)] = reinterpret_cast<const uint32_t*>(source.constScanLine(y))[x];
  QImage img(reinterpret_cast<uchar*>(buffer.data()), w, h, stride * 4, QImage::Format_ARGB32_Premultiplied);
  ui::gaussianBlur(img, 6);
  EXPECT_TRUE(samePixels(img, referenceBlur(source, 6)));
  for (int y = 0; y < h; ++y)
    for (int x = w; x < stride; ++x) EXPECT_EQ(buffer[size_t(y * stride + x)], 0xdeadbeefu);
}

TEST(Blur, ShadowIsTheBlurredSilhouetteInTheColour) {
  std::mt19937 rng(11);
  const QImage source = randomImage(rng, 53, 41, true);
  const ui::Color colour = ui::Color::black().opacity(0.45);
  const QColor c = colour.toQColor();
  // The silhouette computed pixel by pixel, then blurred by the reference.
  QImage silhouette(source.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const double a = double(qAlpha(source.pixel(x, y))) / 255.0 * c.alphaF();
      auto ch = [&](double v) { return uint32_t(std::lround(v * a * 255)); };
      reinterpret_cast<uint32_t*>(silhouette.scanLine(y))[x] =
          (uint32_t(std::lround(a * 255)) << 24) | (ch(c.redF()) << 16) | (ch(c.greenF()) << 8) | ch(c.blueF());
    }
  }
  const QImage shadow = ui::shadowImage(source, 12, colour);
  EXPECT_TRUE(samePixels(shadow, referenceBlur(silhouette, 12)));
}

TEST(Blur, SmallRadiusOrEmptyImageChangesNothing) {
  std::mt19937 rng(3);
  QImage img = randomImage(rng, 9, 9, false);
  const QImage before = img.copy();
  ui::gaussianBlur(img, 0.5);
  EXPECT_EQ(img, before);
  QImage empty;
  ui::gaussianBlur(empty, 10);
  EXPECT_TRUE(empty.isNull());
}

}  // namespace
