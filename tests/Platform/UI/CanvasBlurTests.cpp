// A canvas's blur filter spreads what it draws past its edge, by about the radius, and no further.
#include <gtest/gtest.h>

#include <QImage>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

namespace platform::ui {
namespace {

QImage dot(double blurRadius, double scale) {
  test::ensureApplication();
  View canvas = Canvas([blurRadius](GraphicsContext& g, Size) {
    auto draw = [](GraphicsContext& c) { c.fill(Circle(), Rect(40, 40, 20, 20), Color::black()); };
    if (blurRadius > 0) g.blurred(blurRadius, draw);
    else draw(g);
  });
  test::Harness h(canvas.frame(100, 100), {100, 100});
  return h.render(scale);
}

double darkness(const QImage& image, double x, double y, double scale) {
  return 1 - qGray(image.pixel(int(x * scale), int(y * scale))) / 255.0;
}

TEST(CanvasBlur, SpreadsByTheRadiusAtAnyScale) {
  for (double scale : {1.0, 2.0}) {
    const QImage sharp = dot(0, scale), soft = dot(6, scale);
    EXPECT_NEAR(darkness(sharp, 63, 50, scale), 0, 0.02) << scale;  // beside the sharp dot: nothing
    EXPECT_GT(darkness(soft, 63, 50, scale), 0.05) << scale;        // the blur reaches past its edge
    EXPECT_LT(darkness(soft, 58, 50, scale), darkness(sharp, 58, 50, scale) - 0.1) << scale;  // and softens it
    EXPECT_NEAR(darkness(soft, 85, 50, scale), 0, 0.02) << scale;   // but not far
  }
}

}  // namespace
}  // namespace platform::ui
