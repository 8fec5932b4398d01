// The onboarding pictures are painted in bands of rows across the worker pool and the circuit
// board keeps its traces in a layer: the pixels must not depend on either.
#include <algorithm>
#include <atomic>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/Effects/ImageBands.h"

namespace fx = platform::ui::effects;

namespace {

// Gives each test here a running Qt GUI application and empty effect caches.
class EffectBandsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // These are static because QGuiApplication keeps references to argc and argv, which must stay
    // valid as long as the application lives.
    static int argc = 1;
    static char arg0[] = "effect-bands-tests";
    static char* argv[] = {arg0, nullptr};
    // Qt allows one application object per process, so one that already exists is reused.
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
  // Emptied before each test, so no picture kept by an earlier test can stand in for one this test
  // expects to be painted.
  void SetUp() override { fx::clearCaches(); }
};

TEST_F(EffectBandsTest, EveryRowBelongsToExactlyOneBand) {
  for (int rows : {1, 47, 48, 97, 500, 1361}) {
    QImage image(3, rows, QImage::Format_ARGB32_Premultiplied);
    // The counters are atomic since bands may run on several threads at once. They start at zero.
    std::vector<std::atomic<int>> seen(static_cast<std::size_t>(rows));
    fx::detail::forEachBand(image, [&](QImage& pixels, int first, int count) {
      // The callback gets an image of full height, so `first` counts rows of the whole picture and
      // not of the band.
      EXPECT_EQ(pixels.height(), rows);
      for (int y = first; y < first + count; ++y) seen[static_cast<std::size_t>(y)]++;
    });
    // A count of 0 means a skipped row and 2 a row handed out twice; either fails.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const auto& n) { return n == 1; })) << rows;
  }
}

TEST_F(EffectBandsTest, BandedPaintingMatchesOnePainter) {
  // Thin (under one pixel) and thick strokes, fills and gradients crossing band edges.
  auto draw = [](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Plus adds light, so a row painted by two bands comes out brighter than in `whole` instead of
    // hiding the overlap.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (int i = 0; i < 40; ++i) {
      // The width cycles with i % 5 through 0.4, 1.0, 1.6, 2.2 and 2.8 pixels.
      p.setPen(QPen(QColor(40, 60, 200, 120), 0.4 + (i % 5) * 0.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3 + i * 7.3, 2), QPointF(250 - i * 3.1, 395 - i * 2.7));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 120, 40, 90));
    p.drawEllipse(QPointF(130, 200), 90, 61.5);
  };
  QImage whole(260, 400, QImage::Format_ARGB32_Premultiplied);
  whole.fill(QColor(8, 9, 10));
  QImage banded = whole.copy();
  {
    QPainter p(&whole);
    draw(p);
  }
  fx::detail::forEachBand(banded, [&](QImage& pixels, int first, int count) {
    QPainter p(&pixels);
    // Each band issues the whole drawing in the picture's own coordinates; the clip alone keeps it
    // to its rows.
    p.setClipRect(QRect(0, first, pixels.width(), count));
    draw(p);
  });
  EXPECT_EQ(banded, whole);
}

// The size goes in points, not pixels, and comes before the time.
std::vector<fx::Argument> sizeAndTime(QSize size, float t) { return {fx::Float2{float(size.width()), float(size.height())}, t}; }

TEST_F(EffectBandsTest, CircuitBoardIsTheSameWithItsLayerCachedOrNot) {
  const QSize size(420, 380);
  const QColor backdrop(0x08, 0x09, 0x0A);
  for (qreal ratio : {1.0, 2.0}) {
    // At ratio 2 the picture has 840 by 760 pixels while the size argument stays 420 by 380
    // points.
    const QSize pixels(int(size.width() * ratio), int(size.height() * ratio));
    fx::clearCaches();
    const QImage fresh = fx::filled("onboardingCircuitBoard", pixels, backdrop, sizeAndTime(size, 2.5f), ratio);
    // Without this second clear the last call could simply get `fresh` back from the cache of
    // filled pictures, and the comparison would prove nothing.
    fx::clearCaches();
    // The layer made at another time, and another size in between, then this frame.
    fx::filled("onboardingCircuitBoard", pixels, backdrop, sizeAndTime(size, 0.1f), ratio);
    fx::filled("onboardingCircuitBoard", QSize(100, 90), backdrop, sizeAndTime({100, 90}, 0.1f), 1);
    const QImage reused = fx::filled("onboardingCircuitBoard", pixels, backdrop, sizeAndTime(size, 2.5f), ratio);
    EXPECT_EQ(reused, fresh) << ratio;
    // Guards against a board that ignores its time, for which the check above would hold
    // trivially.
    EXPECT_NE(reused, fx::filled("onboardingCircuitBoard", pixels, backdrop, sizeAndTime(size, 3.3f), ratio));
  }
}

TEST_F(EffectBandsTest, OnboardingLightStaysInsideTranslucentPixels) {
  for (const char* name : {"onboardingFlux", "onboardingOrbit", "onboardingConstellation", "onboardingLattice",
                           "onboardingDepthField", "onboardingCircuitBoard"}) {
    QImage image(300, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 20, 40, 100));
    ASSERT_TRUE(fx::apply(name, image, sizeAndTime(image.size(), 1.7f)));
    bool lit = false, valid = true;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb px = image.pixel(x, y);
        // For this format pixel() returns the stored premultiplied values, so a channel above
        // alpha is no valid colour.
        valid = valid && qRed(px) <= qAlpha(px) && qGreen(px) <= qAlpha(px) && qBlue(px) <= qAlpha(px);
        // The image began as one flat colour, so a single pixel unlike the corner shows that light
        // was added.
        lit = lit || px != image.pixel(0, 0);
      }
    }
    EXPECT_TRUE(valid) << name;
    EXPECT_TRUE(lit) << name;
  }
}

TEST_F(EffectBandsTest, OnboardingLightBringsScatteredPixelsBackInsideTheirAlpha) {
  // Mostly opaque, with pixels whose channels exceed their alpha scattered among opaque runs and
  // filling the last, partial run of each row (203 is no multiple of the run length).
  auto stray = [](int x, int y) { return (x * 7 + y * 3) % 13 == 0 || x >= 200; };
  for (const char* name : {"onboardingOrbit", "onboardingConstellation", "onboardingLattice", "onboardingDepthField",
                           "onboardingCircuitBoard"}) {
    QImage image(203, 150, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      // The stray pixels are stored as they are, with channels of 90, 60 and 120 over an alpha of
      // 6, which a premultiplied image should not hold.
      for (int x = 0; x < image.width(); ++x) row[x] = stray(x, y) ? qRgba(90, 60, 120, 6) : qRgba(20, 20, 40, 255);
    }
    ASSERT_TRUE(fx::apply(name, image, sizeAndTime(image.size(), 1.7f)));
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb px = row[x];
        // Counting the bad pixels gives one failure per effect instead of up to 203 * 150 = 30450.
        outside += qRed(px) > qAlpha(px) || qGreen(px) > qAlpha(px) || qBlue(px) > qAlpha(px);
      }
    }
    EXPECT_EQ(outside, 0) << name;
  }
}

}  // namespace
