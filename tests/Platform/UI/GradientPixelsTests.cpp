// A gradient painted again under a clip that cuts it (a strip of a window's damage) paints the
// very pixels the whole paint did, and looks as the painter's own gradient would.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdlib>
#include <functional>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/ShapeStyle.h"
#include "Platform/UI/Testing/Harness.h"

namespace ui = platform::ui;

namespace {

struct Case {
  const char* name;
  ui::ShapeStyle style;
  double scale, dx;
};

int levelsApart(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(GradientPixels, AStripPaintedAgainEqualsTheWholePaint) {
  ui::test::ensureApplication();
  const ui::Gradient dim({{ui::Color::rgb(0.08, 0.08, 0.1), 0}, {ui::Color::rgb(0.16, 0.12, 0.1), 1}});
  const ui::Gradient glow({{ui::Color::white(1, 0.5), 0}, {ui::Color::rgb(0, 0, 0.4, 0.1), 1}});
  const Case cases[] = {
      {"linear across", ui::LinearGradient{dim, ui::UnitPoint::leading(), ui::UnitPoint::trailing()}, 1, 0.25},
      {"linear slanted", ui::LinearGradient{dim, ui::UnitPoint::topLeading(), ui::UnitPoint::bottomTrailing()}, 1, 0},
      {"radial", ui::RadialGradient{glow, ui::UnitPoint{0.4, 0.3}, 10, 260}, 1, 0.5},
      {"radial at twice the pixels", ui::RadialGradient{glow, ui::UnitPoint::center(), 0, 200}, 2, 0.25},
  };
  const ui::Rect bounds(10.5, 10.5, 480, 180);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QSize pixels(int(500 * c.scale), int(200 * c.scale));
    auto paint = [&](QImage& image, const QRectF* clip) {
      QPainter q(&image);
      q.setRenderHint(QPainter::Antialiasing);
      // A strip again, as a window repaints it: on whole pixels, its background first.
      if (clip) {
        q.setClipRect(*clip);
        q.fillRect(*clip, QColor(20, 20, 22));
      }
      q.scale(c.scale, c.scale);
      q.translate(c.dx, 0);
      QPainterPath path;
      path.addRoundedRect(QRectF(bounds.x, bounds.y, bounds.width, bounds.height), 12, 12);
      q.fillPath(path, c.style.brush(bounds, ui::Color::black(), q));
    };
    // The strip alone first, worked out for its own pixels; then the whole, whose picture is
    // kept, and the strip again over it, laid from that picture.
    const QRectF strip(137, 0, 53, 200);
    QImage alone(pixels, QImage::Format_RGB32);
    alone.fill(QColor(20, 20, 22));
    paint(alone, &strip);
    QImage whole(pixels, QImage::Format_RGB32);
    whole.fill(QColor(20, 20, 22));
    paint(whole, nullptr);
    QImage again = whole.copy();
    paint(again, &strip);
    int differ = 0, differAlone = 0;
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x) {
        differ += whole.pixel(x, y) != again.pixel(x, y);
        if (strip.contains(QPointF(x + 0.5, y + 0.5))) differAlone += whole.pixel(x, y) != alone.pixel(x, y);
      }
    EXPECT_EQ(differ, 0) << "pixels of the strip painted again unlike the whole paint";
    EXPECT_EQ(differAlone, 0) << "pixels of the strip painted alone unlike the whole paint";

    // Against the painter's own gradient, away from the strip's edges: a level or so apart at most.
    QImage own(pixels, QImage::Format_RGB32);
    own.fill(QColor(20, 20, 22));
    {
      QPainter q(&own);
      q.scale(c.scale, c.scale);
      q.translate(c.dx, 0);
      QBrush brush;
      if (auto* l = std::get_if<ui::LinearGradient>(&c.style.value)) {
        const ui::Point s = l->startPoint.in(bounds), e = l->endPoint.in(bounds);
        QLinearGradient g(s.x, s.y, e.x, e.y);
        for (auto& stop : l->gradient.stops) g.setColorAt(stop.location, stop.color.toQColor());
        brush = QBrush(g);
      } else {
        auto& r = std::get<ui::RadialGradient>(c.style.value);
        const ui::Point centre = r.center.in(bounds);
        QRadialGradient g(centre.x, centre.y, r.endRadius);
        for (auto& stop : r.gradient.stops)
          g.setColorAt((r.startRadius + stop.location * (r.endRadius - r.startRadius)) / r.endRadius, stop.color.toQColor());
        brush = QBrush(g);
      }
      q.fillRect(QRectF(bounds.x + 12, bounds.y + 12, bounds.width - 24, bounds.height - 24), brush);
    }
    int most = 0;
    for (int y = int(30 * c.scale); y < int(180 * c.scale); y += 7)
      for (int x = int(30 * c.scale); x < int(470 * c.scale); x += 7) most = std::max(most, levelsApart(own.pixel(x, y), whole.pixel(x, y)));
    EXPECT_LE(most, 2) << "levels apart from the painter's own gradient";
  }
}

// A canvas's gradient is laid only around what it draws: a wide stroke with mitred corners, its
// caps square, still shows the gradient wherever the pen reaches, as the painter's own would.
TEST(GradientPixels, ACanvasStrokeShowsItsGradientAsFarAsThePenReaches) {
  ui::test::ensureApplication();
  const ui::Gradient hues({{ui::Color::rgb(0.9, 0.2, 0.1), 0}, {ui::Color::rgb(0.1, 0.3, 0.9), 1}});
  const ui::LinearGradient line{hues, ui::UnitPoint::leading(), ui::UnitPoint::trailing()};
  QPainterPath zigzag;
  zigzag.moveTo(40, 150);
  zigzag.lineTo(120, 40);
  zigzag.lineTo(200, 150);
  zigzag.lineTo(280, 60);
  const ui::StrokeStyle pen{.lineWidth = 14, .lineCap = ui::LineCap::square, .lineJoin = ui::LineJoin::miter};
  auto paint = [&](bool own) {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter q(&image);
    q.setRenderHint(QPainter::Antialiasing);
    if (own) {
      const QRectF b = zigzag.boundingRect();
      QLinearGradient g(b.left(), b.center().y(), b.right(), b.center().y());
      for (const auto& stop : hues.stops) g.setColorAt(stop.location, stop.color.toQColor());
      QPen p(QBrush(g), pen.lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
      p.setMiterLimit(pen.miterLimit);
      q.strokePath(zigzag, p);
    } else {
      ui::GraphicsContext c(q, ui::Size(320, 200), ui::Rect(0, 0, 320, 200), ui::Color::white(), 0);
      c.stroke(zigzag, line, pen);
    }
    q.end();
    return image;
  };
  const QImage laid = paint(false), own = paint(true);
  int most = 0;
  for (int y = 0; y < laid.height(); ++y)
    for (int x = 0; x < laid.width(); ++x) most = std::max(most, levelsApart(laid.pixel(x, y), own.pixel(x, y)));
  EXPECT_LE(most, 3) << "levels apart from the painter's own gradient stroke";
}

}  // namespace
