// The onboarding pictures are rasterised by the effects themselves; the light they add must not
// depend on the pixel ratio they are made at, and the smooth flux field is sampled alike in
// points at every ratio.
#include <array>

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "Platform/UI/Effects/Effects.h"

namespace fx = platform::ui::effects;

namespace {

class OnboardingLightTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char arg0[] = "onboarding-light-tests";
    static char* argv[] = {arg0, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
  void SetUp() override { fx::clearCaches(); }
};

// The light added over black, per channel, in units of a fully lit point.
std::array<double, 3> lightPerPoint(const QImage& image, double ratio) {
  std::array<double, 3> sum{};
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      sum[0] += qRed(row[x]);
      sum[1] += qGreen(row[x]);
      sum[2] += qBlue(row[x]);
    }
  }
  for (auto& s : sum) s /= 255.0 * ratio * ratio;
  return sum;
}

TEST_F(OnboardingLightTest, AddsTheSameLightAtEveryPixelRatio) {
  const float w = 360, h = 300;
  for (const char* name : {"onboardingOrbit", "onboardingConstellation", "onboardingLattice", "onboardingDepthField",
                           "onboardingCircuitBoard"}) {
    for (float t : {0.7f, 3.1f}) {
      SCOPED_TRACE(::testing::Message() << name << " at " << t);
      const fx::Argument args[] = {fx::Float2{w, h}, t};
      std::array<double, 3> light[2];
      for (int ratio : {1, 2}) {
        QImage image(int(w) * ratio, int(h) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        ASSERT_TRUE(fx::apply(name, image, args, ratio));
        light[ratio - 1] = lightPerPoint(image, ratio);
      }
      for (int c = 0; c < 3; ++c) {
        EXPECT_GT(light[0][c], 0) << "channel " << c;
        // Thin lines and dots cover pixels partly: their coverage, not their pixel count, sets
        // the light, so finer pixels add about the same.
        EXPECT_NEAR(light[1][c] / light[0][c], 1.0, 0.12) << "channel " << c;
      }
    }
  }
}

// Over a flat opaque fill the pictures take shortcuts (no clamping to alpha, the circuit
// board's fill kept with its traces): the pixels are those of the picture over any content
// that happens to be that fill.
TEST_F(OnboardingLightTest, OverAnOpaqueFillShortcutsChangeNoPixel) {
  const QColor fill(8, 9, 10);
  for (const char* name : {"onboardingCircuitBoard", "onboardingConstellation"}) {
    for (double ratio : {1.0, 2.0}) {
      SCOPED_TRACE(::testing::Message() << name << " at " << ratio);
      const fx::Argument args[] = {fx::Float2{300, 220}, 1.9f};
      const QSize pixels(int(300 * ratio), int(220 * ratio));
      // An earlier frame first: this one reuses what that one kept.
      const fx::Argument earlier[] = {fx::Float2{300, 220}, 0.4f};
      fx::filled(name, pixels, fill, earlier, ratio);
      const QImage viaFill = fx::filled(name, pixels, fill, args, ratio);
      QImage content(pixels, QImage::Format_ARGB32_Premultiplied);
      content.fill(fill);
      ASSERT_TRUE(fx::apply(name, content, args, ratio));
      EXPECT_EQ(viaFill.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(), content.copy());
    }
  }
}

TEST_F(OnboardingLightTest, FluxIsSampledAlikeInPointsAtEveryRatio) {
  const fx::Argument args[] = {fx::Float2{1040, 680}, 2.5f};
  const QColor fill(8, 9, 10);
  const QImage one = fx::filled("onboardingFlux", {1040, 680}, fill, args, 1);
  const QImage two = fx::filled("onboardingFlux", {2080, 1360}, fill, args, 2);
  ASSERT_FALSE(one.isNull());
  ASSERT_FALSE(two.isNull());
  // The same picture, and the same size in points: the painter enlarges it further at ratio 2.
  EXPECT_EQ(two.size(), one.size());
  EXPECT_DOUBLE_EQ(two.width() / two.devicePixelRatio(), 1040);
  EXPECT_DOUBLE_EQ(one.width() / one.devicePixelRatio(), 1040);
  EXPECT_EQ(two.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(),
            one.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy());
}

}  // namespace
