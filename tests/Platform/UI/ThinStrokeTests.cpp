// A stroke no wider than a device pixel paints the same pixels under a clip of several rectangles
// (a rounded clip's, as a page's) as under a clip of one (a part of the window painted again): the
// raster engine's own thin lines came out a level apart between the two.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "Platform/UI/Shape.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Testing/Harness.h"

namespace {

namespace ui = platform::ui;

QImage thinStrokePaintedUnder(ui::test::Harness& h, const QRegion& clip, QImage::Format format) {
  QImage img(240, 80, format);
  img.fill(QColor(16, 16, 16));
  QPainter q(&img);
  q.setClipRegion(clip);
  h.host().paint(q, ui::Rect(0, 0, 240, 80));
  return img;
}

TEST(ThinStroke, PaintsAlikeUnderAnyClip) {
  struct Case {
    const char* what;
    ui::View view;
  };
  const ui::Color line = ui::Color::white(1, 0.07);
  const Case cases[] = {
      {"a half-point border", ui::RoundedRectangle(8).strokeBorder(line, 0.5)},
      {"a one-point border", ui::RoundedRectangle(8).strokeBorder(line, 1)},
      {"a hairline", ui::Capsule().stroke(line, ui::StrokeStyle{0})},
      {"a half-point outline between pixels", ui::RoundedRectangle(6).stroke(line, ui::StrokeStyle{0.5}).offset(0.3, 0.25)},
  };
  // A rounded clip's middle, its corners left out (they reach into the views' frames), and parts
  // painted again: a band across it, and small ones at a corner, along an edge and on the far side,
  // where only the part of the outline near them is stroked.
  const QRegion cross = QRegion(24, 0, 192, 80) + QRegion(0, 16, 240, 48);
  const QRect band(24, 10, 192, 24);
  const QRect parts[] = {band, QRect(24, 8, 10, 12), QRect(104, 44, 12, 12), QRect(212, 26, 12, 10)};
  for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(format);
      ui::test::Harness h(ui::View(c.view).frame(200, 40).padding(ui::EdgeInsets{12, 20, 0, 0}).frame(240, 80, ui::Alignment::topLeading()),
                          {240, 80});
      (void)h.render(1);
      const QImage under = thinStrokePaintedUnder(h, cross, format);
      for (const QRect& r : parts) {
        SCOPED_TRACE(testing::Message() << r.x() << "," << r.y() << " " << r.width() << "x" << r.height());
        const QImage whole = under.copy(r);
        const QImage part = thinStrokePaintedUnder(h, QRegion(r), format).copy(r);
        int inked = 0;
        for (int y = 0; y < whole.height(); ++y)
          for (int x = 0; x < whole.width(); ++x) inked += whole.pixel(x, y) != QColor(16, 16, 16).rgb();
        ASSERT_GT(inked, r == band ? 40 : 3) << "the stroke is drawn in the part";
        EXPECT_TRUE(whole == part);
      }
    }
}

}  // namespace
