// A material in a window blurs what the window painted behind it, as in an image.
#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/Material.h"
#include "Platform/UI/UI.h"
#include "tests/Platform/Host/HostTestSupport.h"

namespace host = platform::host;
namespace ui = platform::ui;

namespace {

// Takes image pixels, not points, and gives 0 for black up to 1 for white.
double grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) / 255.0; }

// Columns between the two levels of row y, from x 110 to 290 (points).
int rampWidth(const QImage& image, int y, double scale) {
  // The caller has already scaled y, while the x bounds are scaled here: at scale 2 the row is
  // read from pixel 220 to 580.
  const double low = grey(image, int(110 * scale), y), high = grey(image, int(290 * scale), y);
  int columns = 0;
  for (int x = int(110 * scale); x < int(290 * scale); ++x) {
    const double g = grey(image, x, y);
    // A tenth of the step at either end counts as flat: between levels 0 and 1, a grey of 0.05 is
    // left out and 0.5 is counted.
    if (g > low + 0.1 * (high - low) && g < high - 0.1 * (high - low)) ++columns;
  }
  return columns;
}

TEST(MaterialWindow, BlursTheEdgeBehindItAndNotBesideIt) {
  hosttest::app();
  ui::View root = ui::ZStack(ui::Alignment::topLeading(),
                             {ui::HStack(0, {ui::Color_(ui::Color::black()).frame(200, 200), ui::Color_(ui::Color::white())}),
                              ui::MaterialFill(ui::Material::ultraThin).frame(200, 80).offset(100, 20)})
                      .frame(400, 200, ui::Alignment::topLeading());
  host::Window w({.initialSize = {400, 200}});
  w.setContent(std::make_unique<host::ViewHostContent>(root));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.qtWindow()));
  const QImage shot = w.view()->grab().toImage();
  const double scale = shot.width() / 400.0;
  // Black meets white at x 200. The material covers y 20 to 100, so row 60 crosses the blurred
  // edge and row 150 the bare one.
  EXPECT_GE(rampWidth(shot, int(60 * scale), scale), 8);
  EXPECT_LE(rampWidth(shot, int(150 * scale), scale), 2);
}

}  // namespace
