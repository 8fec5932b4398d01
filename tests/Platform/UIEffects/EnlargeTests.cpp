// A reduced picture enlarged straight into the painter's image must show what the painter's own
// scaled draw shows, and must leave the drawing to the painter wherever it cannot stand for it.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include "Platform/UI/Effects/Effects.h"

namespace fx = platform::ui::effects;

namespace {

QImage noise(int w, int h, unsigned seed, int alpha = 255) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = int(rng() % 256) * alpha / 255, g = int(rng() % 256) * alpha / 255, b = int(rng() % 256) * alpha / 255;
      img.setPixel(x, y, qRgba(r, g, b, alpha));
    }
  return img;
}

struct Scene {
  QSize device;
  double scale = 1;  // painter scale
  QRectF target;     // painter coordinates
  std::optional<QRectF> clip;
  bool smooth = true;
};

// Paints `picture` into `target` over a grey device, with the draw under test or the painter's.
QImage paint(const Scene& s, const QImage& picture, bool enlarged, bool* drawn = nullptr) {
  QImage device(s.device, QImage::Format_ARGB32_Premultiplied);
  device.fill(QColor(90, 90, 90));
  QPainter q(&device);
  q.setRenderHint(QPainter::SmoothPixmapTransform, s.smooth);
  q.scale(s.scale, s.scale);
  if (s.clip) q.setClipRect(*s.clip);
  if (enlarged) {
    const bool ok = fx::drawEnlarged(q, s.target, picture);
    if (drawn) *drawn = ok;
  } else {
    q.drawImage(s.target, picture);
  }
  q.end();
  return device;
}

int largestChannelDifference(const QImage& a, const QImage& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), r = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(r)), std::abs(qGreen(p) - qGreen(r)),
                       std::abs(qBlue(p) - qBlue(r)), std::abs(qAlpha(p) - qAlpha(r))});
    }
  return most;
}

TEST(Enlarge, ShowsWhatThePaintersScaledDrawShows) {
  struct Case {
    const char* what;
    QSize picture;
    Scene setup;
    int tolerance;
  };
  // The painter's vector path weighs the two neighbours with coarser steps at whole ratios: over
  // random pixels, the worst case for it, a channel may differ by up to 3 levels. Its columns are
  // stepped along a run, which drifts a fraction from each column's own place: 2 levels more.
  const Case cases[] = {
      {"a window's backdrop at a fifth of its pixels", {208, 136}, {{1040, 680}, 1, {0, 0, 1040, 680}}, 3},
      {"the same at two pixels a point", {416, 272}, {{2080, 1360}, 2, {0, 0, 1040, 680}}, 3},
      // Ten device pixels a source pixel: the painter's coarse steps lag up to six levels there.
      {"a tenth of its pixels at two pixels a point", {208, 136}, {{2080, 1360}, 2, {0, 0, 1040, 680}}, 6},
      {"twice the size, moved into the device", {30, 20}, {{100, 80}, 1, {7, 9, 60, 40}}, 3},
      {"an uneven ratio", {30, 20}, {{100, 80}, 1, {0, 0, 77, 51}}, 2},
      {"cut by a clip", {21, 13}, {{120, 80}, 1, {0, 0, 105, 65}, QRectF(10, 12, 50, 30)}, 2},
      {"partly off the device", {21, 13}, {{80, 50}, 1, {-20, -10, 105, 65}}, 2},
      {"nearest pixel without the smooth hint", {21, 13}, {{120, 80}, 1, {0, 0, 105, 65}, std::nullopt, false}, 0},
      {"nearest pixel at two pixels a point", {20, 10}, {{200, 100}, 2, {0, 0, 100, 50}, std::nullopt, false}, 0},
  };
  for (const auto& c : cases) {
    const QImage picture = noise(c.picture.width(), c.picture.height(), 7);
    bool drawn = false;
    const QImage got = paint(c.setup, picture, true, &drawn);
    ASSERT_TRUE(drawn) << c.what;
    const QImage want = paint(c.setup, picture, false);
    EXPECT_LE(largestChannelDifference(got, want), c.tolerance) << c.what;
  }
}

TEST(Enlarge, LeavesToThePainterWhatItCannotStandFor) {
  const Scene plain{{100, 80}, 1, {0, 0, 60, 40}};
  const QImage picture = noise(30, 20, 3);
  struct Case {
    const char* what;
    std::function<bool(QPainter&)> draw;
  };
  const Case cases[] = {
      {"translucent pixels", [](QPainter& q) { return fx::drawEnlarged(q, {0, 0, 60, 40}, noise(30, 20, 3, 128)); }},
      {"a rotation", [&](QPainter& q) { q.rotate(10); return fx::drawEnlarged(q, {0, 0, 60, 40}, picture); }},
      {"a layer opacity", [&](QPainter& q) { q.setOpacity(0.5); return fx::drawEnlarged(q, {0, 0, 60, 40}, picture); }},
      {"another composition",
       [&](QPainter& q) {
         q.setCompositionMode(QPainter::CompositionMode_Plus);
         return fx::drawEnlarged(q, {0, 0, 60, 40}, picture);
       }},
      {"half a pixel off", [&](QPainter& q) { return fx::drawEnlarged(q, {0.5, 0, 60, 40}, picture); }},
  };
  for (const auto& c : cases) {
    QImage device(plain.device, QImage::Format_ARGB32_Premultiplied);
    device.fill(QColor(90, 90, 90));
    const QImage untouched = device.copy();
    QPainter q(&device);
    EXPECT_FALSE(c.draw(q)) << c.what;
    q.end();
    EXPECT_EQ(device, untouched) << c.what;
  }
  QImage other(plain.device, QImage::Format_RGB888);
  other.fill(Qt::gray);
  QPainter q(&other);
  EXPECT_FALSE(fx::drawEnlarged(q, plain.target, picture)) << "a device of another format";
}

// A strip painted again, under one rectangle, under a region of two or under a round clip, lays
// the very pixels the whole paint laid there: what a window repaints of a part of its damage.
TEST(Enlarge, AStripPaintedAgainShowsTheWholePaintsPixels) {
  const QImage picture = noise(41, 23, 5);
  const QRectF target(0, 0, 287, 161);
  QImage whole(300, 170, QImage::Format_ARGB32_Premultiplied);
  whole.fill(QColor(90, 90, 90));
  {
    QPainter q(&whole);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    ASSERT_TRUE(fx::drawEnlarged(q, target, picture));
  }
  QPainterPath round;
  round.addEllipse(QRectF(60, 20, 120, 90));
  struct Case {
    const char* what;
    std::function<void(QPainter&)> clip;
  };
  const Case cases[] = {
      {"a strip", [](QPainter& q) { q.setClipRect(QRect(137, 0, 53, 170)); }},
      {"two rectangles", [](QPainter& q) { q.setClipRegion(QRegion(13, 7, 40, 30) + QRegion(101, 90, 77, 41)); }},
      {"a round clip", [&](QPainter& q) { q.setClipPath(round); }},
  };
  for (const auto& c : cases) {
    QImage again = whole.copy();
    QPainter q(&again);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    c.clip(q);
    ASSERT_TRUE(fx::drawEnlarged(q, target, picture)) << c.what;
    q.end();
    EXPECT_EQ(again, whole) << c.what;
  }
}

}  // namespace
