// A real window on an X display (ctest runs this under xvfb-run): input is injected through the
// X server with XTEST, so it travels the whole way a user's click, key and wheel would.
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Platform/Host/Application.h"
#include "Platform/Host/MainMenu.h"
#include "Platform/Host/Window.h"
#ifdef SKORVEL_XVFB_WITH_VIEWS
#include "Platform/Host/ViewHostContent.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/UI.h"
#endif
#include "Platform/UI/Symbols/Symbols.h"
#include "tests/Platform/Host/HostTestSupport.h"

namespace xinput {
bool open();
void moveTo(int x, int y);
void click(int button);
void typeLetter(char letter);
void typeKey(const char* keysymName);  // "Down", "Return", ...
unsigned long transientFor(unsigned long window);  // WM_TRANSIENT_FOR, 0 when unset
void press(const char* keysymName, bool down);  // one key down or up, held between the two
void sync();  // until the X server has handled every request sent so far
}  // namespace xinput

namespace {

namespace host = platform::host;
namespace sym = platform::ui::symbols;

struct PaintedContent : hosttest::RecordingContent {
  void paint(QPainter& p, const QRegion& region) override {
    ++paints;
    p.fillRect(region.boundingRect(), QColor(0x10, 0x11, 0x14));
    const char* names[] = {"magnifyingglass", "chevron.left", "exclamationmark.triangle.fill", "sparkles",
                           "wrench.and.screwdriver", "checkmark.circle.fill"};
    double x = 24;
    for (const char* n : names) {
      sym::paint(p, QRectF(x, 24, 28, 28), sym::lookup(n), QColor(0xE6, 0xE8, 0xEE), 500);
      x += 44;
    }
    p.setPen(QColor(0x9A, 0xA0, 0xAE));
    p.drawText(QRectF(24, 70, 400, 20), Qt::AlignLeft, QString("events: %1").arg(events.size()));
  }
};

// One X connection and one QApplication for the whole program.
class XvfbWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display: Xvfb did not start (xvfb-run missing?)";
    static const bool opened = xinput::open();
    if (!opened) GTEST_SKIP() << "cannot open X display " << display << " with the XTEST extension";
    static int argc = 1;
    static char arg0[] = "xvfb-window";
    static char* argv[] = {arg0, nullptr};
    static auto* app = new QApplication(argc, argv);
    (void)app;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  }
};

// The window manager learns the pairing from the window's WM_TRANSIENT_FOR, so a click on the
// parent cannot bury the paired window.
TEST_F(XvfbWindow, APairedWindowNamesItsParentToTheWindowManager) {
  host::Window main({.title = "Skorvel", .initialSize = {480, 320}});
  host::Window own({.title = "Welcome", .initialSize = {200, 120}});
  main.setContent(std::make_unique<PaintedContent>());
  own.setContent(std::make_unique<PaintedContent>());
  own.setTransientParent(&main);
  main.show();
  own.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(own.qtWindow(), 10000));
  EXPECT_EQ(xinput::transientFor(own.qtWindow()->winId()), main.qtWindow()->winId());
}

TEST_F(XvfbWindow, ClickKeyAndScrollReachTheContent) {
  host::Window window({.title = "Skorvel", .initialSize = {480, 320}});
  auto owned = std::make_unique<PaintedContent>();
  PaintedContent* content = owned.get();
  window.setContent(std::move(owned));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.qtWindow(), 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return content->paints > 0; }, 10000));

  const QPoint target = window.view()->mapToGlobal(QPoint(120, 90));
  xinput::moveTo(target.x(), target.y());
  ASSERT_TRUE(QTest::qWaitFor([&] { return content->saw("move"); }, 10000)) << "pointer motion never arrived";
  xinput::click(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return content->saw("up"); }, 10000)) << "the click never arrived";
  EXPECT_TRUE(content->saw("down 120,90 b0 x1"));

  xinput::typeLetter('a');
  ASSERT_TRUE(QTest::qWaitFor([&] { return !content->keys.empty(); }, 10000)) << "the key never arrived";
  EXPECT_EQ(content->keys.front().code, static_cast<std::uint32_t>('a'));
  EXPECT_EQ(content->keys.front().text, "a");

  xinput::click(5);  // wheel down
  ASSERT_TRUE(QTest::qWaitFor([&] { return !content->scrolls.empty(); }, 10000)) << "the wheel never arrived";
  EXPECT_GT(content->scrolls.front().second, 0);  // down shows content further down

  if (const char* dir = std::getenv("SKORVEL_WRITE_PNGS"); dir && *dir) {
    window.view()->update();
    (void)QTest::qWaitFor([&] { return false; }, 200);  // let the last paint land
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QDir(dir).filePath("xvfb-window.png")));
  }
  window.close();
}

#ifdef SKORVEL_XVFB_WITH_VIEWS
// The same through the view toolkit: a tap, a key handler and a scroll handler in a real window.
TEST_F(XvfbWindow, ViewTreeRespondsToRealInput) {
  namespace ui = platform::ui;
  int taps = 0, keys = 0;
  double scrolled = 0;
  ui::View root = ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12))
                      .onTapGesture([&] { ++taps; })
                      .onScrollWheel([&](double, double dy) { scrolled += dy; })
                      .onKeyPress([&](const ui::KeyPress& k) {
                        if (k.key != ui::KeyEquivalent('k')) return ui::KeyResult::ignored;
                        ++keys;
                        return ui::KeyResult::handled;
                      });
  host::Window window({.title = "Skorvel", .initialSize = {400, 260}});
  window.setContent(std::make_unique<host::ViewHostContent>(root));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.qtWindow(), 10000));
  const QPoint target = window.view()->mapToGlobal(QPoint(200, 130));
  xinput::moveTo(target.x(), target.y());
  xinput::click(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return taps > 0; }, 10000)) << "the tap never arrived";
  xinput::typeLetter('k');
  ASSERT_TRUE(QTest::qWaitFor([&] { return keys > 0; }, 10000)) << "the key never arrived";
  xinput::click(5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return scrolled > 0; }, 10000)) << "the wheel never arrived";
  EXPECT_EQ(taps, 1);
  window.close();
}

// A pull-down menu opened by a real click answers the arrow keys and Return.
TEST_F(XvfbWindow, MenuAnswersArrowKeysAndReturn) {
  namespace ui = platform::ui;
  int chosen = -1;
  ui::View root = ui::VStack({ui::Menu("Actions", {ui::Button("First", [&] { chosen = 0; }), ui::Button("Second", [&] { chosen = 1; })}),
                              ui::Spacer()})
                      .padding(20)
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  host::Window window({.title = "Skorvel", .initialSize = {400, 260}});
  auto owned = std::make_unique<host::ViewHostContent>(root);
  host::ViewHostContent* content = owned.get();
  window.setContent(std::move(owned));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.qtWindow(), 10000));
  ui::Element* menu = nullptr;
  auto findMenu = [&] {
    menu = nullptr;
    content->viewHost().rootElement()->visit([&](ui::Element& e) {
      if (!menu && e.node->accessibility() && e.node->accessibility()->role == ui::AccessibilityRole::menu) menu = &e;
    });
    return menu && menu->frame.width > 0;
  };
  ASSERT_TRUE(QTest::qWaitFor(findMenu, 10000)) << "the menu button was never laid out";
  const QPoint target = window.view()->mapToGlobal(QPoint(int(menu->frame.midX()), int(menu->frame.midY())));
  xinput::moveTo(target.x(), target.y());
  xinput::click(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return content->viewHost().overlayElement() != nullptr; }, 10000)) << "the menu never opened";
  xinput::typeKey("Down");
  xinput::typeKey("Down");
  xinput::typeKey("Return");
  ASSERT_TRUE(QTest::qWaitFor([&] { return chosen >= 0; }, 10000)) << "the keys never chose an item";
  EXPECT_EQ(chosen, 1);
  window.close();
}
#endif


// Ctrl+Q typed as the window with the keyboard focus closes (the first-run window as the first
// traces come in) still quits: the keys reach a window of ours, one the toolkit still knows and
// holds active. Without a window manager (xvfb-run) nobody hands the focus on after the close.
TEST_F(XvfbWindow, AShortcutTypedAsTheFocusedWindowClosesStillRuns) {
  enum class Order {
    controlCloseQ,  // Control into the window, the close, then q: the X focus must have moved on
    keysThenClose,  // all typed, then the close before the program reads them (a busy main thread)
  };
  for (const Order order : {Order::controlCloseQ, Order::keysThenClose}) {
    SCOPED_TRACE(order == Order::controlCloseQ ? "Control, close, q" : "keys, then close");
    int argc = 1;
    char arg0[] = "xvfb-window";
    char* argv[] = {arg0, nullptr};
    host::Application application(argc, argv);
    int quits = 0;
    host::MenuItem quit;
    quit.title = "Quit";
    quit.keyEquivalent = "q";
    quit.action = [&] { ++quits; };
    host::Window main({.title = "Skorvel", .initialSize = {480, 320}});
    main.setContent(std::make_unique<PaintedContent>());
    host::MainMenu menu({host::Menu{"Skorvel", {quit}}});
    menu.install(main);
    application.setMainWindow(&main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.qtWindow(), 10000));
    // Kept until it reports its close, then dropped in a job of its own, as the program does.
    auto welcome = std::make_unique<host::Window>(host::WindowOptions{.title = "Welcome", .initialSize = {200, 120}});
    welcome->setContent(std::make_unique<PaintedContent>());
    welcome->setTransientParent(&main);
    welcome->observeClose([&] { QTimer::singleShot(0, [&] { welcome.reset(); }); });
    welcome->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome->qtWindow(), 10000));
    // Away from both windows: a focus left to the pointer finds neither.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    xinput::moveTo(screen.right(), screen.bottom());

    xinput::press("Control_L", true);
    if (order == Order::controlCloseQ) {
      xinput::sync();
      QTest::qWait(100);  // the Control press has reached the window
      welcome->close();
      xinput::press("q", true);
      xinput::press("q", false);
    } else {
      xinput::press("q", true);
      xinput::press("q", false);
      xinput::sync();
      welcome->close();
    }
    xinput::press("Control_L", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits > 0; }, 3000)) << "the keys went to no window of ours";
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !welcome; }, 3000)) << "the window never reported its close";
    application.setMainWindow(nullptr);
    main.close();
    if (HasFailure()) return;
  }
}

}  // namespace

// X11 last: its macros (None, KeyPress, Bool, ...) would clash with Qt and our names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace xinput {
namespace {
Display* gDisplay = nullptr;
}

bool open() {
  gDisplay = XOpenDisplay(nullptr);
  if (!gDisplay) return false;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(gDisplay, &eventBase, &errorBase, &major, &minor)) {
    XCloseDisplay(gDisplay);
    gDisplay = nullptr;
    return false;
  }
  return true;
}

void moveTo(int x, int y) {
  XTestFakeMotionEvent(gDisplay, 0, x, y, CurrentTime);
  XFlush(gDisplay);
}

void click(int button) {
  XTestFakeButtonEvent(gDisplay, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(gDisplay, static_cast<unsigned>(button), False, CurrentTime);
  XFlush(gDisplay);
}

void typeKey(const char* keysymName) {
  const KeyCode code = XKeysymToKeycode(gDisplay, XStringToKeysym(keysymName));
  XTestFakeKeyEvent(gDisplay, code, True, CurrentTime);
  XTestFakeKeyEvent(gDisplay, code, False, CurrentTime);
  XFlush(gDisplay);
}

void press(const char* keysymName, bool down) {
  XTestFakeKeyEvent(gDisplay, XKeysymToKeycode(gDisplay, XStringToKeysym(keysymName)), down ? True : False, CurrentTime);
  XFlush(gDisplay);
}

void sync() { XSync(gDisplay, False); }

unsigned long transientFor(unsigned long window) {
  ::Window parent = 0;
  if (!XGetTransientForHint(gDisplay, window, &parent)) return 0;
  return parent;
}

void typeLetter(char letter) {
  const KeySym sym = XStringToKeysym(std::string(1, letter).c_str());
  const KeyCode code = XKeysymToKeycode(gDisplay, sym);
  XTestFakeKeyEvent(gDisplay, code, True, CurrentTime);
  XTestFakeKeyEvent(gDisplay, code, False, CurrentTime);
  XFlush(gDisplay);
}

}  // namespace xinput
