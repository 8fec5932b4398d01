// A rounded clip cuts its corners away, whole or in a strip painted again: what lies outside the
// shape shows the window's background there, what lies inside the content.
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

namespace ui = platform::ui;

namespace {

TEST(RoundedClip, CutsItsCornersInAWholePaintAndInAStripPaintedAgain) {
  ui::test::ensureApplication();
  ui::ViewHost host(ui::Color_(ui::Color::rgb(1, 0, 0)).clipShape(ui::RoundedRectangle(12)).padding(10), {120, 80});
  host.windowBackground = ui::Color::black();
  QImage window(120, 80, QImage::Format_ARGB32_Premultiplied);
  window.fill(Qt::white);
  {
    QPainter q(&window);
    host.paint(q, ui::Rect(0, 0, 120, 80));
  }
  auto check = [&](const char* when) {
    EXPECT_EQ(QColor(window.pixel(11, 11)), QColor(Qt::black)) << when << ": the corner outside the shape";
    EXPECT_EQ(QColor(window.pixel(60, 40)), QColor(Qt::red)) << when << ": the middle";
    EXPECT_EQ(QColor(window.pixel(60, 11)), QColor(Qt::red)) << when << ": along the top edge";
  };
  check("whole");
  // The top rows again, under a window's clip to them.
  window.paintEngine()->setSystemClip(QRegion(0, 0, 120, 16));
  {
    QPainter q(&window);
    host.paint(q, ui::Rect(0, 0, 120, 16));
  }
  window.paintEngine()->setSystemClip(QRegion());
  check("a strip again");
}

// A rounded panel off whole points, far taller than the window (a long table's): what it draws is
// pictured only where the window shows it, not along the panel's whole height.
TEST(RoundedClip, PicturesOnlyTheShownPartOfATallPanel) {
  ui::test::ensureApplication();
  int tallestPicture = 0;
  ui::View tall = ui::Canvas([&](ui::GraphicsContext& g, ui::Size) {
                    tallestPicture = std::max(tallestPicture, g.painter().device()->height());
                  }).frame(100, 200'000);
  ui::ViewHost host(tall.clipShape(ui::RoundedRectangle(12)).padding(10.5).frame(120, 80, ui::Alignment::top()), {120, 80});
  QImage window(120, 80, QImage::Format_ARGB32_Premultiplied);
  window.fill(Qt::white);
  {
    QPainter q(&window);
    host.paint(q, ui::Rect(0, 0, 120, 80));
  }
  EXPECT_GT(tallestPicture, 0);
  EXPECT_LE(tallestPicture, 80);
}

}  // namespace
