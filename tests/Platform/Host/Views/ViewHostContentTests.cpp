/*
 * Puts view trees into real host windows and checks both directions: Qt events sent to the
 * window's widget reach the tree's handlers, and the tree's colours reach the widget's picture.
 * The tests give the window its content, show it and wait until it is exposed before they send
 * input or read pixels. State is changed from outside through a handle that the view's body fills
 * as it runs.
 */
#include "Platform/Host/ViewHostContent.h"

#include <QBackingStore>
#include <QDir>
#include <QMainWindow>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/UI.h"
#include "tests/Platform/Host/HostTestSupport.h"

namespace host = platform::host;
namespace ui = platform::ui;

namespace {

TEST(ViewHostContent, ClicksKeysAndWheelReachTheViewTree) {
  hosttest::app();
  int taps = 0, keys = 0;
  double scrolled = 0;
  ui::View root = ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12))
                      .onTapGesture([&] { ++taps; })
                      .onScrollWheel([&](double, double dy) { scrolled += dy; })
                      .onKeyPress([&](const ui::KeyPress& k) {
                        if (k.key == ui::KeyEquivalent('x')) {
                          ++keys;
                          return ui::KeyResult::handled;
                        }
                        return ui::KeyResult::ignored;
                      });
  host::Window w({.initialSize = {320, 200}});
  w.setContent(std::make_unique<host::ViewHostContent>(root));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.qtWindow()));
  QCoreApplication::processEvents();

  QTest::mouseClick(w.view(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 100));
  EXPECT_EQ(taps, 1);
  QTest::keyClick(w.view(), Qt::Key_X);
  EXPECT_EQ(keys, 1);
  // Built by hand because the test must read the accepted flag afterwards, which keyClick does not
  // hand back. A new event starts out accepted, so a false flag shows that the view refused it.
  QKeyEvent other(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
  QCoreApplication::sendEvent(w.view(), &other);
  EXPECT_FALSE(other.isAccepted());  // ignored by the tree, so it goes on to the window
  // One notch towards the user is an angle delta of -120. The handler must get it with the sign
  // turned, as a positive dy.
  QWheelEvent wheel(QPointF(100, 100), w.view()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w.view(), &wheel);
  EXPECT_GT(scrolled, 0);
}

TEST(ViewHostContent, PaintsTheTree) {
  hosttest::app();
  host::Window w({.initialSize = {120, 80}});
  w.setContent(std::make_unique<host::ViewHostContent>(ui::Color_(ui::Color::rgb(1, 0, 0))));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.qtWindow()));
  // The grab is in device pixels, so the centre is taken from the picture's own size and not from
  // 120 by 80.
  const QImage shot = w.view()->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(255, 0, 0));
}

// A card smaller than the window that moves: the window's backing store, painted only where the
// frame changed, shows no older card where it was.
TEST(ViewHostContent, AMovedCardLeavesNoCopyInTheBackingStore) {
  hosttest::app();
  struct Card {
    // The body is const and the card is handed over to the view, so the handle is passed out
    // through a shared pointer that the test keeps too.
    std::shared_ptr<ui::StateHandle<double>> shift;
    using State = double;
    ui::View body(double& dx, ui::Context& ctx) const {
      *shift = ctx.state(dx);
      // Centred in 320 by 200, the card's middle is at 160,100. A shift of 100 takes it to
      // 260,100, clear of its old place.
      return ui::Color_(ui::Color::rgb(1, 0, 0)).frame(40, 40).offset(dx, 0);
    }
  };
  auto shift = std::make_shared<ui::StateHandle<double>>();
  host::Window w({.initialSize = {320, 200}});
  w.setContent(std::make_unique<host::ViewHostContent>(ui::View(Card{shift})));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.qtWindow()));
  QCoreApplication::processEvents();
  // The body must have run by now, since it is what puts a working handle behind the pointer.
  shift->update([](double& dx) { dx = 100; });
  for (int i = 0; i < 20; ++i) {
    QTest::qWait(10);
    QCoreApplication::processEvents();
  }
  // Reads what the window's own paints have left. A grab would draw the tree afresh and could not
  // show a leftover card.
  QBackingStore* store = w.view()->backingStore();
  // The cast below is valid only for a raster store, whose paint device is a QImage.
  ASSERT_TRUE(store && store->paintDevice() && store->paintDevice()->devType() == QInternal::Image);
  const QImage& shown = *static_cast<const QImage*>(store->paintDevice());
  // The backing store belongs to the top-level window, so a point in the view is first mapped to
  // that window.
  const QPoint centre = w.view()->mapTo(w.view()->window(), QPoint(160, 100));
  EXPECT_NE(QColor(shown.pixel(centre)), QColor(255, 0, 0));  // where the card was
  EXPECT_EQ(QColor(shown.pixel(centre + QPoint(100, 0))), QColor(255, 0, 0));
}

// A small screen with text, symbols and grain in a real host window, for people to look at.
TEST(ViewHostContent, WritesWindowPng) {
  const char* dir = std::getenv("SKORVEL_WRITE_PNGS");
  // Unset and empty are treated alike, and the skip comes before any window is made.
  if (!dir || !*dir) GTEST_SKIP() << "set SKORVEL_WRITE_PNGS to a folder to write the picture";
  hosttest::app();
  const ui::Color ink = ui::Color::rgb(0.9, 0.91, 0.94);
  ui::View root = ui::VStack(ui::HAlign::leading, 14, {
      ui::HStack({ui::Image("magnifyingglass").foreground(ink), ui::Text("Search traces").foreground(ink)}),
      ui::HStack({ui::Image("exclamationmark.triangle.fill").foreground(ui::Color::rgb(0.96, 0.62, 0.04)),
                  ui::Text("Receiver stopped").foreground(ink)}),
      ui::HStack({ui::Image("no.such.symbol").foreground(ink), ui::Text("unknown symbol").foreground(ink)}),
  })
                      .padding(24)
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
                      .background(ui::Color_(ui::Color::rgb(0.07, 0.075, 0.085)).colorEffect("classicGrain", {0.05}));
  host::Window w({.initialSize = {360, 200}});
  w.setContent(std::make_unique<host::ViewHostContent>(root));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.qtWindow()));
  // Saving does not create the folder, so a path that does not exist fails here.
  EXPECT_TRUE(w.view()->grab().save(QDir(dir).filePath("host-view-window.png")));
}

}  // namespace
