#include "Platform/Host/ViewHostContent.h"

#include <QMainWindow>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/Window.h"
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
  QKeyEvent other(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
  QCoreApplication::sendEvent(w.view(), &other);
  EXPECT_FALSE(other.isAccepted());  // ignored by the tree, so it goes on to the window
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
  const QImage shot = w.view()->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(255, 0, 0));
}

}  // namespace
