// The flux backdrop hoists what depends only on a column or a row out of its pixel loop; its
// pixels must stay those of the field evaluated from scratch at every pixel.
#include <cstdint>
#include <random>

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "Platform/UI/Effects/EffectSupport.h"
#include "Platform/UI/Effects/Effects.h"

namespace fx = platform::ui::effects;
namespace detail = platform::ui::effects::detail;

namespace {

using detail::Rgb;

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The field at one point, in points, written out in full.
Rgb fluxAt(float px, float py, float w, float h, float t) {
  constexpr Rgb accent{0.43f, 0.47f, 0.98f}, cyan{0.13f, 0.83f, 0.93f}, violet{0.70f, 0.42f, 0.98f};
  const float m = std::max({w, h, 1.0f});
  const float ux = px / m, uy = py / m;
  const float n1 = detail::valueNoise(ux * 2.2f + t * 0.04f, uy * 2.2f - t * 0.03f, 11);
  const float n2 = detail::valueNoise(ux * 4.5f - t * 0.06f, uy * 4.5f + t * 0.05f, 23);
  const float warp = n1 * 2.4f + n2 * 0.8f;
  const float band = std::sin(uy * 6.0f + warp * 3.0f + t * 0.35f);
  const float edge = 1.0f - std::fabs(band), edge3 = edge * edge * edge;
  const float b = edge3 * edge3 * (0.55f + 0.45f * n2);
  const float cx = px / std::max(w, 1.0f) - 0.62f, cy = py / std::max(h, 1.0f) - 0.28f;
  const float mask = detail::smoothstep(0.95f, 0.05f, std::sqrt(cx * cx + cy * cy) * 1.25f);
  const Rgb colour = mix(accent, cyan, detail::smoothstep(0.3f, 0.8f, n1));
  const Rgb glow = mix(violet, accent, n2);
  const float k = b * mask * 0.5f, g = mask * 0.06f;
  return {colour.r * k + glow.r * g, colour.g * k + glow.g * g, colour.b * k + glow.b * g};
}

class FluxFieldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char arg0[] = "flux-field-tests";
    static char* argv[] = {arg0, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  }
};

TEST_F(FluxFieldTest, MatchesTheFieldEvaluatedAtEveryPixel) {
  struct Case {
    int w, h;
    double ratio;  // pixels per point
    float t;
  };
  // A reduced window picture, odd sizes, a single pixel, and times far enough to reach negative
  // lattice cells.
  const Case cases[] = {
      {208, 136, 0.4, 0}, {97, 61, 1, 7.25f}, {1, 1, 1, 3}, {333, 17, 0.2, -0.3f}, {41, 203, 2, 1234.5f},
  };
  std::mt19937 rng(36);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.ratio << ", t " << c.t);
    // Random pixels, some translucent and a few with channels above their alpha.
    QImage image(c.w, c.h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(byte(rng), byte(rng), byte(rng), byte(rng) < 128 ? 255 : byte(rng));
    QImage expected = image.copy();
    const float w = float(c.w / c.ratio), h = float(c.h / c.ratio);
    const fx::Argument args[] = {fx::Float2{w, h}, c.t};
    ASSERT_TRUE(fx::apply("onboardingFlux", image, args, c.ratio));

    const float ppp = float(1.0 / c.ratio);
    int differing = 0;
    for (int y = 0; y < c.h; ++y) {
      auto* row = reinterpret_cast<QRgb*>(expected.scanLine(y));
      for (int x = 0; x < c.w; ++x)
        row[x] = detail::addLight(row[x], fluxAt((x + 0.5f) * ppp, (y + 0.5f) * ppp, w, h, c.t), 1.0f);
      for (int x = 0; x < c.w; ++x) differing += reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] != row[x];
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
