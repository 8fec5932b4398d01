/*
 * Builds menus whose actions, enabling and check marks are lambdas over a plain Model, then checks
 * what MainMenu makes of them. A test changes a Model field and asks the menu again, without
 * rebuilding it. Items are found by their path of titles: state() tells how an item stands,
 * trigger() tries to run it. Where a Window takes part, the menu is installed in it first, to
 * check real key presses and what remains when either of the two is destroyed before the other.
 */
#include "Platform/Host/MainMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Host/Window.h"
#include "tests/Platform/Host/HostTestSupport.h"

using namespace platform::host;

namespace {

// The counters go up once per action run, so a test can tell a refused trigger from one that ran.
struct Model {
  bool hasFolder = false;
  bool watching = false;
  int opened = 0, reloaded = 0, toggled = 0;
};

// The lambdas hold the Model by reference, so it must outlive the menu made from them. The tests
// declare it first, which destroys it last.
std::vector<Menu> menusFor(Model& m) {
  MenuItem open{.title = "Open Traces Folder", .keyEquivalent = "o", .action = [&m] { ++m.opened; }};
  MenuItem reload{.title = "Reload Traces",
                  .keyEquivalent = "r",
                  .action = [&m] { ++m.reloaded; },
                  .isEnabled = [&m] { return m.hasFolder; }};
  // The capital "W" asks for Shift as well: it becomes Ctrl+Shift+W, while "o" becomes Ctrl+O. The
  // comma operator lets one expression both flip the flag and count the run.
  MenuItem watch{.title = "Watch Folder",
                 .keyEquivalent = "W",
                 .action = [&m] { m.watching = !m.watching, ++m.toggled; },
                 .isChecked = [&m] { return m.watching; }};
  MenuItem noAction{.title = "Nothing Yet"};
  MenuItem sub{.title = "Export"};
  sub.submenu.push_back(MenuItem{.title = "Diagnostics…", .keyEquivalent = "e", .modifiers = Modifiers::command | Modifiers::option,
                                 .action = [] {}});
  return {Menu{"File", {open, reload, MenuItem::separator(), watch, noAction, sub}}};
}

class MainMenuTest : public ::testing::Test {
 protected:
  // Qt widgets and actions need an application object before the first of them is made.
  void SetUp() override { hosttest::app(); }
};

TEST_F(MainMenuTest, EnablingFollowsTheItemsCallbacks) {
  Model m;
  MainMenu menu(menusFor(m));
  auto s = menu.state({"File", "Reload Traces"});
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->enabled);
  m.hasFolder = true;
  // Nothing was rebuilt or validated since hasFolder changed: state() has to ask isEnabled again.
  EXPECT_TRUE(menu.state({"File", "Reload Traces"})->enabled);
  EXPECT_TRUE(menu.state({"File", "Open Traces Folder"})->enabled);
  EXPECT_FALSE(menu.state({"File", "Nothing Yet"})->enabled);  // no action, no use
  EXPECT_FALSE(menu.state({"File", "Missing"}).has_value());
  EXPECT_FALSE(menu.state({"File", "Export"}).has_value());  // a submenu, not an item
  EXPECT_TRUE(menu.state({"File", "Export", "Diagnostics…"})->enabled);
}

TEST_F(MainMenuTest, DisabledItemDoesNotRun) {
  Model m;
  MainMenu menu(menusFor(m));
  EXPECT_FALSE(menu.trigger({"File", "Reload Traces"}));
  EXPECT_EQ(m.reloaded, 0);
  m.hasFolder = true;
  EXPECT_TRUE(menu.trigger({"File", "Reload Traces"}));
  EXPECT_EQ(m.reloaded, 1);
  // An item without an action is refused in the same way as one that isEnabled turns off.
  EXPECT_FALSE(menu.trigger({"File", "Nothing Yet"}));
}

TEST_F(MainMenuTest, CheckMarkFollowsTheModelNotTheClick) {
  Model m;
  MainMenu menu(menusFor(m));
  auto s = menu.state({"File", "Watch Folder"});
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->checkable);
  EXPECT_FALSE(s->checked);
  // The action flips watching from false to true, and the check mark is then read back through
  // isChecked.
  EXPECT_TRUE(menu.trigger({"File", "Watch Folder"}));
  EXPECT_TRUE(menu.state({"File", "Watch Folder"})->checked);
  m.watching = false;  // changed elsewhere
  EXPECT_FALSE(menu.state({"File", "Watch Folder"})->checked);
  // Without an isChecked callback an item is not checkable at all, rather than checkable and
  // unchecked.
  EXPECT_FALSE(menu.state({"File", "Open Traces Folder"})->checkable);
}

TEST_F(MainMenuTest, KeyEquivalentsBecomeShortcuts) {
  Model m;
  MainMenu menu(menusFor(m));
  EXPECT_EQ(menu.state({"File", "Open Traces Folder"})->shortcut, "Ctrl+O");
  EXPECT_EQ(menu.state({"File", "Watch Folder"})->shortcut, "Ctrl+Shift+W");
  EXPECT_EQ(menu.state({"File", "Export", "Diagnostics…"})->shortcut, "Ctrl+Alt+E");
  EXPECT_EQ(menu.state({"File", "Nothing Yet"})->shortcut, "");
}

TEST_F(MainMenuTest, ShortcutRunsOnlyWhenEnabled) {
  Model m;
  MainMenu menu(menusFor(m));
  Window w({.initialSize = {300, 200}});
  menu.install(w);
  w.show();
  // Qt runs a window's shortcuts only while that window is active, so the key presses below would
  // be lost without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.qtWindow()));
  QTest::keyClick(w.view(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(m.reloaded, 0);
  m.hasFolder = true;  // no menu opened in between: the key itself brings enabling up to date
  QTest::keyClick(w.view(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(m.reloaded, 1);
  QTest::keyClick(w.view(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(m.opened, 1);
  ASSERT_NE(w.qtWindow()->menuBar(), nullptr);
  // One entry on the bar, for the single top-level menu "File"; its items are not counted here.
  EXPECT_EQ(w.qtWindow()->menuBar()->actions().size(), 1);
}

TEST_F(MainMenuTest, ReplaceRebuilds) {
  Model m;
  MainMenu menu(menusFor(m));
  // The old paths must stop resolving as soon as the new menus stand, with no install in between.
  menu.replace({Menu{"View", {MenuItem{.title = "Zoom In", .keyEquivalent = "+", .action = [] {}}}}});
  EXPECT_FALSE(menu.state({"File", "Open Traces Folder"}).has_value());
  EXPECT_TRUE(menu.state({"View", "Zoom In"})->enabled);
}

TEST_F(MainMenuTest, MenuDroppedBeforeWindowLeavesNoBar) {
  Model m;
  // The window is declared outside the inner block so that the menu is destroyed first.
  Window w({.initialSize = {200, 100}});
  {
    MainMenu menu(menusFor(m));
    menu.install(w);
  }
  // The bar went with the menu; the window still works and has no stale actions.
  QMenuBar* bar = w.qtWindow()->menuBar();  // QMainWindow makes a fresh, empty one
  EXPECT_TRUE(bar->actions().isEmpty());
}

TEST_F(MainMenuTest, WindowDroppedBeforeMenuIsSafe) {
  Model m;
  MainMenu menu(menusFor(m));
  {
    Window w({.initialSize = {200, 100}});
    menu.install(w);
  }
  menu.validate();
  // This item has an action and no isEnabled callback, so it would run if it were still found.
  // With the window gone, trigger() refuses it and state() has nothing to give.
  EXPECT_FALSE(menu.trigger({"File", "Open Traces Folder"}));
  EXPECT_FALSE(menu.state({"File", "Open Traces Folder"}).has_value());
  EXPECT_EQ(m.opened, 0);
}

}  // namespace
