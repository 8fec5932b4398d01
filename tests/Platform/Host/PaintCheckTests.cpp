// The paint check: a window whose partial paints leave something a whole repaint would not have is
// reported, with where and by which view; a sound one, or what the content has yet to paint, is not.
#include "Platform/Host/PaintCheck.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Host/Window.h"
#include "tests/Platform/Host/HostTestSupport.h"
#include "tests/support/RunQtEvents.h"

namespace host = platform::host;

namespace {

// Paints a grey ground and a square whose colour follows `generation`; a faulty one paints the
// square's new colour only where the update region covers it, and reports nothing of it as dirty.
struct SquareContent final : host::Content {
  QRect square{40, 30, 20, 20};
  int generation = 0;
  std::optional<QRegion> pending = QRegion();
  void resize(QSizeF) override {}
  void paint(QPainter& p, const QRegion& region) override {
    for (const QRect& r : region) p.fillRect(r, QColor(30, 30, 34));
    p.fillRect(square, generation % 2 ? QColor(0, 200, 0) : QColor(200, 0, 0));
  }
  std::string viewsAt(QPointF p) const override { return square.contains(p.toPoint()) ? "Square" : "Ground"; }
  std::optional<QRegion> dirtyRegion() const override { return pending; }
};

void runEvents(int milliseconds) { skorvel::test::runQtEvents(milliseconds); }

struct Shown {
  host::Window window{{.title = "Squares", .initialSize = {160, 100}}};
  SquareContent* content = nullptr;
  Shown() {
    auto c = std::make_unique<SquareContent>();
    content = c.get();
    window.setContent(std::move(c));
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.qtWindow()));
    runEvents(30);
  }
};

TEST(PaintCheck, ReportsWhatAPartialPaintLeftBehindWithItsView) {
  hosttest::app();
  host::PaintCheck::Recording check;
  Shown shown;
  // The square changes, but only its left half is repainted: the right half keeps the red.
  shown.content->generation = 1;
  shown.window.view()->repaint(QRect(40, 30, 10, 20));
  ASSERT_EQ(check.mismatches().size(), 1u);
  const host::PaintMismatch& m = check.mismatches().front();
  EXPECT_EQ(m.area, QRect(50, 30, 10, 20));
  EXPECT_EQ(m.pixels, 200);
  EXPECT_EQ(m.first, QPoint(50, 30));
  EXPECT_EQ(m.shown & 0xffffffu, 0xc80000u);
  EXPECT_EQ(m.whole & 0xffffffu, 0x00c800u);
  EXPECT_EQ(m.views, "Square");
  EXPECT_EQ(m.window, "Squares");
  EXPECT_EQ(check.take(),
            "paint check: \"Squares\" shows 200 pixels unlike its whole repaint in 10x20 at 50,30 (the first at 50,30: "
            "#c80000 for #00c800), painted by Square\n");
  EXPECT_TRUE(check.mismatches().empty());
}

TEST(PaintCheck, LeavesAloneWhatIsWholeOrStillToPaint) {
  hosttest::app();
  host::PaintCheck::Recording check;
  Shown shown;
  shown.content->generation = 1;
  shown.window.view()->repaint(QRect(30, 20, 40, 40));  // all of the square
  EXPECT_EQ(check.take(), "");
  // What the content reports as still dirty is painted by a later paint event.
  shown.content->generation = 2;
  shown.content->pending = QRegion(50, 30, 10, 20);
  shown.window.view()->repaint(QRect(40, 30, 10, 20));
  EXPECT_EQ(check.take(), "");
}

TEST(PaintCheck, IsOffOutsideARecordingUnlessItsVariableIsSet) {
  hosttest::app();
  const bool fromEnvironment = host::PaintCheck::isOn();
  {
    host::PaintCheck::Recording check;
    EXPECT_TRUE(host::PaintCheck::isOn());
  }
  EXPECT_EQ(host::PaintCheck::isOn(), fromEnvironment);
}

TEST(PaintCheck, GroupsDifferingPixelsIntoNearbyRunsAndIgnoresAlpha) {
  QImage shown(64, 32, QImage::Format_ARGB32_Premultiplied);
  shown.fill(QColor(10, 10, 10));
  QImage whole = shown.copy();
  // Alpha alone differs: a window shows the colour channels as they are.
  whole.setPixel(0, 0, qRgba(10, 10, 10, 128));
  // Two pixels four apart are one run; one far off is another; one inside `pending` is none.
  shown.setPixel(10, 5, qRgb(200, 10, 10));
  shown.setPixel(14, 7, qRgb(200, 10, 10));
  shown.setPixel(50, 20, qRgb(10, 200, 10));
  shown.setPixel(60, 2, qRgb(10, 10, 200));
  const auto runs = host::differingPixels(shown, whole, QRegion(58, 0, 6, 6),
                                          [](QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); });
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].area, QRect(10, 5, 5, 3));
  EXPECT_EQ(runs[0].pixels, 2);
  EXPECT_EQ(runs[0].views, "10,5");
  EXPECT_EQ(runs[1].area, QRect(50, 20, 1, 1));
  EXPECT_TRUE(host::differingPixels(shown, shown, QRegion(), {}).empty());
}

// The fresh repaint's pixels may be a level or two apart where a kept picture blends its edges; a
// stale layout's are not.
TEST(PaintCheck, LeavesPixelsWithinTheLevelsGivenAlone) {
  QImage shown(16, 4, QImage::Format_RGB32);
  shown.fill(QColor(100, 100, 100));
  QImage whole = shown.copy();
  whole.setPixel(1, 1, qRgb(102, 99, 100));  // two levels apart at most
  whole.setPixel(12, 2, qRgb(100, 100, 103));  // three
  EXPECT_EQ(host::differingPixels(shown, whole, QRegion(), {}).size(), 2u);
  const auto runs = host::differingPixels(shown, whole, QRegion(), {}, 2);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].area, QRect(12, 2, 1, 1));
}

}  // namespace
