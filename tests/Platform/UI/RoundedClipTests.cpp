// A rounded clip cuts its corners away, whole or in a strip painted again: what lies outside the
// shape shows the window's background there, what lies inside the content.
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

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

// A part of a rounded clip's content painted again under the window's clip shows the pixels the
// whole paint did, whatever the shape: a chart's narrow bar (also inside a rounded panel, under its
// clip of several rectangles) and a pill (pictured whole), a panel off whole points along one axis
// only (pictured along those edges only) and one off them along both. Its content is translucent over translucent, which a picture blends apart from the window.
TEST(RoundedClip, APartPaintedAgainShowsTheWholePaintsPixels) {
  ui::test::ensureApplication();
  struct Case {
    const char* what;
    ui::Rect frame;
    double radius;
    bool inRoundedPanel = false;  // laid under the panel's clip of several rectangles
  };
  const Case cases[] = {
      {"a narrow bar", {40.05, 10.9, 7.38, 132}, 1.5},
      {"a narrow bar in a rounded panel", {40.05, 10.9, 7.38, 132}, 1.5, true},
      {"a pill", {60.55, 20.26, 83.78, 24}, 4},
      {"a panel off whole points downwards", {20, 50.9, 161, 81.3}, 5},
      {"a panel off them both ways", {18.6, 60.53, 177.2, 78.37}, 5},
  };
  const ui::Size size{220, 160};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::View content = ui::ZStack(ui::Alignment::center(), {ui::Color_(ui::Color::rgb(0.9, 0.2, 0.1, 0.6)),
                                                            ui::Color_(ui::Color::rgb(0.1, 0.3, 0.9, 0.5)).padding(2.5)});
    ui::View placed = content.clipShape(ui::RoundedRectangle(c.radius))
                          .frame(c.frame.width, c.frame.height)
                          .offset(c.frame.x, c.frame.y)
                          .frame(size.width, size.height, ui::Alignment::topLeading());
    if (c.inRoundedPanel) placed = placed.clipShape(ui::RoundedRectangle(8));
    ui::ViewHost host(ui::ZStack(ui::Alignment::topLeading(), {ui::Color_(ui::Color::rgb(0.12, 0.12, 0.14)), placed}), size);
    QImage whole(int(size.width), int(size.height), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    {
      QPainter q(&whole);
      host.paint(q, ui::Rect(0, 0, size.width, size.height));
    }
    // Parts at each corner, along each edge and in the middle, in whole points as a window's damage.
    const ui::Rect f = c.frame;
    const double xs[] = {f.x - 2, f.midX() - 3, f.maxX() - 5}, ys[] = {f.y - 2, f.midY() - 3, f.maxY() - 5};
    for (double x : xs)
      for (double y : ys) {
        const QRect part(int(std::floor(x)), int(std::floor(y)), 7, 7);
        SCOPED_TRACE(testing::Message() << part.x() << "," << part.y());
        QImage again = whole.copy();
        again.paintEngine()->setSystemClip(QRegion(part));
        {
          QPainter q(&again);
          q.fillRect(part, Qt::green);
          host.paint(q, ui::Rect(part.x(), part.y(), part.width(), part.height()));
        }
        again.paintEngine()->setSystemClip(QRegion());
        EXPECT_TRUE(again.copy(part) == whole.copy(part));
      }
  }
}

}  // namespace
