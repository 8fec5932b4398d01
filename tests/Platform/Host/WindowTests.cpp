/*
 * Drives host windows through Qt and checks what their content, frame store and application get to
 * know. Many tests build a window around a RecordingContent, send events to the window's view and
 * then read what the content noted down. The frame tests pass a store from one window to the next,
 * as if the program had been started again. Exposure, paints, ticks and closes arrive through the
 * event loop, so the tests wait for them or run events before they check.
 */
#include "Platform/Host/Window.h"

#include <memory>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QDir>
#include <QSettings>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include "Platform/Host/Application.h"
#include "Platform/Host/FrameStore.h"
#include "Platform/Host/ReduceMotion.h"
#include "Platform/Host/WheelScrollLines.h"
#include "tests/Platform/Host/HostTestSupport.h"

using namespace platform::host;
using hosttest::RecordingContent;

namespace {

class WindowTest : public ::testing::Test {
 protected:
  // Qt widgets need an application object, so it is asked for before a test body makes its first
  // window.
  void SetUp() override { hosttest::app(); }

  // The window owns the content. The pointer handed back through the reference is for looking only
  // and dangles once the window is gone or its content is replaced.
  std::unique_ptr<Window> makeWindow(RecordingContent*& content, WindowOptions options = {}) {
    auto w = std::make_unique<Window>(std::move(options));
    auto c = std::make_unique<RecordingContent>();
    content = c.get();
    w->setContent(std::move(c));
    return w;
  }
};

TEST_F(WindowTest, ShowsContentAndGivesItFocus) {
  RecordingContent* content = nullptr;
  auto w = makeWindow(content, {.title = "Skorvel", .initialSize = {640, 400}});
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->qtWindow()));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->title(), "Skorvel");
  EXPECT_TRUE(content->saw("focus"));
  // Exposure does not promise that the content has painted yet, so the first paint gets up to 5 s.
  EXPECT_TRUE(QTest::qWaitFor([&] { return content->paints > 0; }, 5000));
  // The window system may not grant 640 by 400 exactly, so the two reports are compared with each
  // other.
  EXPECT_EQ(content->size, QSizeF(w->contentSize()));
  EXPECT_GT(content->size.width(), 0);
}

TEST_F(WindowTest, ATransientWindowStaysPairedWithItsParentOnceShown) {
  RecordingContent* mainContent = nullptr;
  RecordingContent* ownContent = nullptr;
  auto main = makeWindow(mainContent, {.title = "Main", .initialSize = {640, 400}});
  auto own = makeWindow(ownContent, {.title = "Welcome", .initialSize = {300, 200}});
  // Paired before either window is shown, when a widget may not have its native window yet. The
  // checks further down show that the pairing is in place once both are on screen.
  own->setTransientParent(main.get());
  main->show();
  own->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(own->qtWindow()));
  // The handle is null until the native window exists, and the next line goes through it.
  ASSERT_NE(own->qtWindow()->windowHandle(), nullptr);
  EXPECT_EQ(own->qtWindow()->windowHandle()->transientParent(), main->qtWindow()->windowHandle());
  EXPECT_EQ(own->transientParent(), main.get());
  // Window managers keep only dialogs with their parent.
  EXPECT_EQ(own->qtWindow()->windowType(), Qt::Dialog);
  // The content area lies inside the frame, as wide as the content.
  EXPECT_TRUE(own->frame().contains(own->contentFrame()));
  EXPECT_EQ(own->contentFrame().size(), own->contentSize());

  own->setTransientParent(nullptr);
  EXPECT_EQ(own->qtWindow()->windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(own->qtWindow()->windowType(), Qt::Window);
  // Qt hides a widget when its window flags change, so going back from dialog to plain window must
  // not leave it hidden.
  EXPECT_TRUE(own->isVisible());
  // Paired again, the parent may go first.
  own->setTransientParent(main.get());
  own->setTransientParent(nullptr);
  main.reset();
  EXPECT_TRUE(own->isVisible());
}

TEST_F(WindowTest, ForwardsMouseKeysAndWheel) {
  RecordingContent* content = nullptr;
  auto w = makeWindow(content, {.initialSize = {400, 300}});
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->qtWindow()));
  QWidget* view = w->view();

  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
  // The note holds the position in the view, the button (left 0, right 1) and the click count,
  // which is 2 for the double click below.
  EXPECT_TRUE(content->saw("down 30,40 b0 x1"));
  EXPECT_TRUE(content->saw("up"));
  QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
  EXPECT_TRUE(content->saw("down 5,6 b1 x1"));
  QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_TRUE(content->saw("down 10,10 b0 x2"));

  QKeyEvent shiftA(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
  QCoreApplication::sendEvent(view, &shiftA);
  ASSERT_FALSE(content->keys.empty());
  // Shift does not change the code, which stays the small letter. The capital is in the text and
  // Shift in the modifiers.
  EXPECT_EQ(content->keys.back().code, static_cast<std::uint32_t>('a'));
  EXPECT_EQ(content->keys.back().text, "A");
  EXPECT_TRUE(has(content->keys.back().modifiers, Modifiers::shift));
  QTest::keyClick(view, Qt::Key_Tab);
  EXPECT_EQ(content->keys.back().code, static_cast<std::uint32_t>(Key::tab));  // Tab is not eaten by focus chains
  QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(content->keys.back().code, static_cast<std::uint32_t>(Key::leftArrow));
  // Qt's Control modifier reaches the content as command.
  EXPECT_TRUE(has(content->keys.back().modifiers, Modifiers::command));

  // One notch down shows content further down.
  QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view, &wheel);
  ASSERT_EQ(content->scrolls.size(), 1u);
  EXPECT_GT(content->scrolls[0].second, 0);
  EXPECT_EQ(content->scrolls[0].first, 0);
  // With both deltas given, the pixel one wins: 30 becomes -30, while the angle delta of 120 would
  // have made it a whole notch.
  QWheelEvent pixels(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(0, 30), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view, &pixels);
  ASSERT_EQ(content->scrolls.size(), 2u);
  EXPECT_DOUBLE_EQ(content->scrolls[1].second, -30);  // trackpad pixels are used as they come
}

// A notch moves the desktop's lines (3 where it sets none) of the toolkit's 20 points; Shift
// turns it sideways.
TEST_F(WindowTest, AWheelNotchMovesTheDesktopsLines) {
  RecordingContent* content = nullptr;
  auto w = makeWindow(content, {.initialSize = {400, 300}});
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->qtWindow()));
  QWidget* view = w->view();
  // A notch is 120 units of angle delta. With 3 lines it is 60 points, so -240 scrolls 120 down,
  // and 60 with Shift scrolls -30 sideways.
  const double notch = 20.0 * wheelScrollLines();
  // With no lines a notch would be 0, and the checks below would hold for a wheel that moves
  // nothing.
  EXPECT_GE(wheelScrollLines(), 1);
  QWheelEvent down(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view, &down);
  QWheelEvent sideways(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 60), Qt::NoButton,
                       Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view, &sideways);
  ASSERT_EQ(content->scrolls.size(), 2u);
  EXPECT_DOUBLE_EQ(content->scrolls[0].second, 2 * notch);
  EXPECT_DOUBLE_EQ(content->scrolls[1].first, -notch / 2);
  EXPECT_DOUBLE_EQ(content->scrolls[1].second, 0);
}

TEST_F(WindowTest, UnhandledKeyGoesOnToTheWindow) {
  RecordingContent* content = nullptr;
  auto w = makeWindow(content, {.initialSize = {200, 100}});
  content->handleKeys = false;
  w->show();
  // The event starts out accepted, so the false flag below can only come from the refusal.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  QCoreApplication::sendEvent(w->view(), &press);
  EXPECT_FALSE(press.isAccepted());
  content->handleKeys = true;
  // A new event, because the flag of the first one has already been changed.
  QKeyEvent again(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  QCoreApplication::sendEvent(w->view(), &again);
  EXPECT_TRUE(again.isAccepted());
}

TEST_F(WindowTest, FrameClockRunsOnlyWhileContentNeedsFrames) {
  RecordingContent* content = nullptr;
  auto w = makeWindow(content, {.initialSize = {200, 100}});
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->qtWindow()));
  (void)QTest::qWaitFor([&] { return content->frames > 0; }, 2000);
  // A wait that ran out is no failure here: the count so far is only the base for what follows.
  const int idle = content->frames;
  content->framesWanted = idle + 5;
  // Setting a field of the content tells the window nothing, so a paint is asked for to get the
  // clock going.
  w->view()->update();
  ASSERT_TRUE(QTest::qWaitFor([&] { return content->frames >= idle + 5; }, 5000));
  // Times come from a monotonic clock.
  for (std::size_t i = 1; i < content->frameTimes.size(); ++i) {
    EXPECT_GE(content->frameTimes[i], content->frameTimes[i - 1]);
  }
  // Once the content is satisfied the clock stops: no further frames arrive by themselves.
  const int settled = content->frames;
  // At 60 Hz a clock still running would add about six frames in this time, more than the two
  // allowed below.
  QTest::qWait(100);
  EXPECT_LE(content->frames, settled + 2);  // an expose may still paint once or twice
}

TEST_F(WindowTest, FrameClockSleepsUntilTheNextFrameIsDue) {
  RecordingContent* content = nullptr;
  auto w = makeWindow(content, {.initialSize = {200, 100}});
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->qtWindow()));
  // More frames than the test can reach, so from here on it is the due time, not the wish for
  // frames, that holds the clock back.
  content->framesWanted = 1000000;
  w->view()->update();
  ASSERT_TRUE(QTest::qWaitFor([&] { return content->frames >= 3; }, 5000));
  // Frames are wanted, but the next one only 0.4 s from now: no ticks until then.
  const double due = content->frameTimes.back() + 0.4;
  content->nextFrameDue = due;
  w->view()->update();
  // Lets the paint just asked for happen before the frames are counted.
  QTest::qWait(40);
  const int asleep = content->frames;
  // The two waits come to about 240 ms, well inside the 0.4 s. At 60 Hz a clock that did not sleep
  // would add about twelve frames here.
  QTest::qWait(200);
  EXPECT_LE(content->frames, asleep + 1);  // an expose may still paint once
  // No update is asked for in between, so the clock has to wake by itself for this frame to come.
  ASSERT_TRUE(QTest::qWaitFor([&] { return content->frameTimes.back() >= due; }, 3000));
  EXPECT_LE(content->frames, asleep + 3);
  // Due now again: frames come on every tick.
  content->nextFrameDue = 0;
  const int awake = content->frames;
  w->view()->update();
  EXPECT_TRUE(QTest::qWaitFor([&] { return content->frames >= awake + 5; }, 3000));
  content->framesWanted = 0;
}

TEST_F(WindowTest, KeepsMinimumSize) {
  RecordingContent* content = nullptr;
  auto w = makeWindow(content, {.initialSize = {300, 200}, .minimumSize = {500, 400}});
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->qtWindow()));
  EXPECT_GE(w->contentSize().width(), 500);
  EXPECT_GE(w->contentSize().height(), 400);
  // The minimum must hold for a frame set later too, not just for the initial size. Events are run
  // so that the resize is done before the size is read.
  w->setFrame(QRect(10, 10, 100, 100));
  QCoreApplication::processEvents();
  EXPECT_GE(w->contentSize().width(), 500);
  EXPECT_GE(w->contentSize().height(), 400);
}

TEST_F(WindowTest, SavesAndRestoresItsFrame) {
  // The store is shared and outlives the first window, which is how the second one finds the
  // frame.
  auto store = std::make_shared<InMemoryFrameStore>();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Placed relative to the primary screen's free area, because a saved frame that is off every
  // screen is ignored.
  const QRect wanted(screen.x() + 50, screen.y() + 60, 700, 500);
  {
    Window w({.initialSize = {400, 300}, .frameAutosaveName = "main"}, store);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.qtWindow()));
    w.setFrame(wanted);
    QCoreApplication::processEvents();
    w.close();
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(store->load("main").has_value());
  // Only the size is held against the wanted one. The window system may shift the window, so the
  // position is compared further down with what was really stored.
  EXPECT_EQ(store->load("main")->size(), wanted.size());

  Window again({.initialSize = {400, 300}, .frameAutosaveName = "main"}, store);
  // The window has not been shown: the saved frame is already in force after construction.
  EXPECT_EQ(again.frame().size(), wanted.size());
  EXPECT_EQ(again.frame().topLeft(), store->load("main")->topLeft());

  // Another name does not see it.
  Window other({.initialSize = {400, 300}, .frameAutosaveName = "other"}, store);
  EXPECT_EQ(other.frame().size(), QSize(400, 300));
}

TEST_F(WindowTest, IgnoresSavedFrameOffEveryScreen) {
  auto store = std::make_shared<InMemoryFrameStore>();
  store->save("main", QRect(-50000, -50000, 640, 480));
  Window w({.initialSize = {400, 300}, .frameAutosaveName = "main"}, store);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The saved frame is dropped whole: its 640 by 480 is not kept and moved onto the screen.
  EXPECT_EQ(w.frame().size(), QSize(400, 300));
  EXPECT_TRUE(screen.intersects(w.frame()));
}

TEST_F(WindowTest, SavedFrameSmallerThanMinimumGrows) {
  auto store = std::make_shared<InMemoryFrameStore>();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The position is on the screen, so the frame is not refused for that, and only its size of 100
  // by 80 falls short.
  store->save("main", QRect(screen.x() + 10, screen.y() + 10, 100, 80));
  Window w({.initialSize = {400, 300}, .minimumSize = {320, 240}, .frameAutosaveName = "main"}, store);
  EXPECT_GE(w.frame().width(), 320);
  EXPECT_GE(w.frame().height(), 240);
}

TEST_F(WindowTest, ContentSetsCursorAndTooltip) {
  RecordingContent* content = nullptr;
  auto w = makeWindow(content, {.initialSize = {300, 200}});
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->qtWindow()));
  ASSERT_NE(content->host(), nullptr);
  content->host()->setCursor(Cursor::pointingHand);
  EXPECT_EQ(w->view()->cursor().shape(), Qt::PointingHandCursor);
  content->host()->setCursor(Cursor::iBeam);
  EXPECT_EQ(w->view()->cursor().shape(), Qt::IBeamCursor);

  content->host()->showTooltip("Close tab", QPointF(20, 20));
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Close tab");
  // An empty text takes the tooltip down, wherever the point is. Qt hides it after a short delay,
  // hence the wait.
  content->host()->showTooltip("", QPointF());
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));

  // The widget's own tooltip events never show anything of their own.
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), w->view()->mapToGlobal(QPoint(5, 5)));
  // The earlier tooltip is gone by now, so one that shows after this event could only come from
  // the event.
  QCoreApplication::sendEvent(w->view(), &help);
  EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(WindowTest, ContentIsDetachedWhenReplaced) {
  RecordingContent* first = nullptr;
  auto w = makeWindow(first, {.initialSize = {100, 100}});
  auto second = std::make_unique<RecordingContent>();
  // Keep the first alive to see it detached.
  struct Watch : RecordingContent {
    // Points to a flag outside the object, so that it can still be read once the window has let go
    // of the content.
    bool* detached;
    explicit Watch(bool* d) : detached(d) {}
    void attach(ContentHost* h) override {
      RecordingContent::attach(h);
      // A null host is the notice of being detached. Attaching to a window passes a real one and
      // leaves the flag alone.
      if (!h) *detached = true;
    }
  };
  bool detached = false;
  // This replaces the first content, so the pointer to it must not be used from here on.
  w->setContent(std::make_unique<Watch>(&detached));
  EXPECT_FALSE(detached);
  w->setContent(std::move(second));
  EXPECT_TRUE(detached);
  EXPECT_NE(w->content(), nullptr);
}

TEST(SettingsFrameStoreTest, KeepsFramesInTheSettingsFile) {
  hosttest::app();
  // The process id keeps test programs that run at the same time out of each other's files.
  const QString dir = QDir::temp().filePath(QStringLiteral("skorvel-frames-%1").arg(QCoreApplication::applicationPid()));
  QSettings::setDefaultFormat(QSettings::IniFormat);
  // Has to come before the first store, since QSettings objects that already exist keep their
  // path. Both settings hold for the whole process.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
  {
    SettingsFrameStore store;
    EXPECT_FALSE(store.load("main").has_value());
    store.save("main", QRect(11, 22, 333, 444));
  }
  // A new store knows nothing of the first one's calls, so the frame must come from the settings.
  SettingsFrameStore again;
  EXPECT_EQ(again.load("main"), QRect(11, 22, 333, 444));
  // Written past the store, under the key it reads for this name. A word in place of the width
  // must give no frame at all, not one of width 0.
  QSettings().setValue("Windows/broken", "11 22 zero 444");
  EXPECT_FALSE(again.load("broken").has_value());
  QDir(dir).removeRecursively();
}

TEST(FrameTextTest, ParsesOnlyWellFormedFrames) {
  struct Case {
    const char* text;
    std::optional<QRect> frame;
  };
  // A good text is exactly four whole numbers: x, y, width and height. The position may be
  // negative, as on a screen left of the main one, but a width of 0 is refused.
  const Case cases[] = {
      {"10 20 300 400", QRect(10, 20, 300, 400)},
      {"-5 -6 300 400", QRect(-5, -6, 300, 400)},
      {"10 20 0 400", std::nullopt},
      {"10 20 300", std::nullopt},
      {"10 20 300 400 5", std::nullopt},
      {"10 20 3x0 400", std::nullopt},
      {"", std::nullopt},
      {"a b c d", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseFrameText(c.text), c.frame) << c.text;
  }
  // What frameText writes must be readable by parseFrameText, or saved frames would be lost.
  EXPECT_EQ(parseFrameText(frameText(QRect(1, 2, 3, 4))), QRect(1, 2, 3, 4));
}

TEST_F(WindowTest, ClosingMainWindowQuitsButExtraWindowDoesNot) {
  // Qt keeps a reference to argc and uses argv for as long as the application lives, so both are
  // declared before it.
  int argc = 1;
  char arg0[] = "host-tests";
  char* argv[] = {arg0, nullptr};
  Application application(argc, argv);
  EXPECT_EQ(Application::shared(), &application);
  bool quitting = false;
  auto conn = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quitting = true; });

  Window main({.initialSize = {300, 200}, .isMain = true});
  Window extra({.initialSize = {200, 100}});
  application.setMainWindow(&main);
  application.addWindow(&extra);
  bool ownHandlerRan = false;
  main.onClose = [&] { ownHandlerRan = true; };  // set after: the application still hears the close
  main.show();
  extra.show();
  // Two windows are open but the list holds one: the main window is kept apart from it.
  EXPECT_EQ(application.windows().size(), 1u);

  int quits = 0;
  // Fires only once run has started the event loop, so both closes happen inside it.
  QTimer::singleShot(0, [&] {
    extra.close();
    // Needs the loop to be still running after the extra window's close, and gives that close 20
    // ms to be handled before the list is checked.
    QTimer::singleShot(20, [&] {
      EXPECT_TRUE(application.windows().empty());
      EXPECT_EQ(application.mainWindow(), &main);
      main.close();  // quits the loop below
    });
  });
  QTimer::singleShot(5000, [&] { application.quit(); });  // bound the loop if closing failed
  // What comes back is the loop's exit code, 0 for a normal quit, and not a count.
  quits = application.run();
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(application.mainWindow(), nullptr);
  EXPECT_TRUE(ownHandlerRan);
  // The handler refers to a local variable, so it must not stay connected after the test.
  QObject::disconnect(conn);
  (void)quitting;
}

TEST_F(WindowTest, ReduceMotionReachesContent) {
  RecordingContent* content = nullptr;
  auto w = makeWindow(content, {.initialSize = {100, 100}});
  ReduceMotion::setOverride(true);
  ReduceMotion::setOverride(true);  // no change, no second notice
  ReduceMotion::setOverride(false);
  // The override holds for the whole process. Clearing it goes back to the desktop's own setting,
  // so later tests do not inherit it.
  ReduceMotion::setOverride(std::nullopt);
  // Clearing the override may add a third notice where the desktop itself asks for less motion, so
  // two is the least and not the exact number.
  ASSERT_GE(content->reduceMotionChanges.size(), 2u);
  EXPECT_TRUE(content->reduceMotionChanges[0]);
  // Had the repeated true been passed on, it would stand here in place of the false.
  EXPECT_FALSE(content->reduceMotionChanges[1]);
  EXPECT_TRUE(w->content() == content);
}

}  // namespace
