// The timeline's zoom keys as the window delivers them: Qt key events sent to a host window whose
// content is the timeline surface, with nothing focused inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTest>
#include <cstdlib>

#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceTimelineSurface.h"
#include "tests/Skorvel/TraceWorkspace/Views/WorkspaceFixture.h"

namespace {

using namespace workspacetest;
using namespace skorvel;
namespace host = platform::host;
namespace ui = platform::ui;

QApplication& widgetsApp() {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "timeline-keys-tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

TEST(TimelineZoomKeys, ReachTheZoomThroughTheWindowsKeyRouting) {
  widgetsApp();
  Workspace w;
  w.app.setTraces({agentTrace(3)});
  host::Window window({.initialSize = {1200, 760}});
  window.setContent(std::make_unique<host::ViewHostContent>(w.wrap(ui::View(TraceWorkspaceTimelineSurface{w.viewer}))));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.qtWindow()));
  QCoreApplication::processEvents();

  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    double zoom;  // after the press
  };
  const Case cases[] = {
      {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, "=", 1.25},
      {"Ctrl+plus (Shift held)", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", 1.5625},
      {"Ctrl+plus on the keypad", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", 1.953125},
      {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, "-", 1.5625},
      {"= alone", Qt::Key_Equal, Qt::NoModifier, "=", 1.5625},
      {"- alone", Qt::Key_Minus, Qt::NoModifier, "-", 1.5625},
      {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, "0", 1.0},
      {"Ctrl+- again", Qt::Key_Minus, Qt::ControlModifier, "-", 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf8(c.text));
    QCoreApplication::sendEvent(window.view(), &press);
    QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QString::fromUtf8(c.text));
    QCoreApplication::sendEvent(window.view(), &release);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.app.timelineZoomScale(), c.zoom);
  }
}

}  // namespace
