// What a keyboard, a mouse and a touchpad do to a scroll view: Home, End and the page keys, the
// bars' thumbs and tracks, wheel notches and touchpad points, over a list of 100,000 rows.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

constexpr size_t kRows = 100000;
constexpr double kRow = 20, kWidth = 300, kHeight = 200;
constexpr double kBottom = kRows * kRow - kHeight;  // the offset that shows the last row at the bottom
constexpr double kPage = kHeight - scrollLineLength;

struct List {
  ScrollProxy proxy;
  std::shared_ptr<int> taps = std::make_shared<int>(0);
  bool focusableRows = false;
  bool indicators = true;
  View view() const {
    auto taps = this->taps;
    const bool focusable = focusableRows;
    return ScrollView(LazyVStack(HAlign::leading, 0, kRow, kRows, nullptr,
                                 [taps, focusable](size_t i) {
                                   View row = Text("row " + std::to_string(i))
                                                  .frame(kWidth, kRow, Alignment::topLeading())
                                                  .onTapGesture([taps] { ++*taps; });
                                   return focusable ? row.focusable() : row;
                                 }),
                      ScrollAxes::vertical, indicators, proxy)
        .frame(kWidth, kHeight);
  }
};

Point barPoint(double y) { return {kWidth - 4, y}; }

TEST(ScrollKeys, HomeEndAndPageKeysMoveTheListWhereverItsFocusIs) {
  enum class Focus { panelAround, rowInside, none };
  struct Step {
    KeyEquivalent key;
    EventModifiers modifiers;
    double offset;
  };
  const std::vector<Step> steps = {
      {KeyEquivalent::end, EventModifiers::none, kBottom},
      {KeyEquivalent::pageUp, EventModifiers::none, kBottom - kPage},
      {KeyEquivalent::home, EventModifiers::none, 0},
      {KeyEquivalent::pageDown, EventModifiers::none, kPage},
      {KeyEquivalent::pageDown, EventModifiers::none, 2 * kPage},
      {KeyEquivalent::end, EventModifiers::command, kBottom},  // Ctrl+End where Ctrl is the shortcut key
      {KeyEquivalent::home, EventModifiers::control, 0},
      {KeyEquivalent::end, EventModifiers::control, kBottom},
      {KeyEquivalent::home, EventModifiers::command, 0},
  };
  for (Focus focus : {Focus::panelAround, Focus::rowInside, Focus::none}) {
    SCOPED_TRACE(int(focus));
    List list;
    list.focusableRows = focus == Focus::rowInside;
    View root = list.view();
    if (focus == Focus::panelAround) root = root.focusable();
    Harness h(VStack(0, {root}), {kWidth, kHeight});
    if (focus != Focus::none) {
      h.click({100, 30});
      ASSERT_NE(h.host().focused(), nullptr);
    }
    for (const Step& s : steps) {
      EXPECT_TRUE(h.key(s.key, s.modifiers));
      EXPECT_DOUBLE_EQ(list.proxy.offset().y, s.offset) << s.key.code;
    }
    h.key(KeyEquivalent::end);
    // The next frame draws the last row, at the bottom.
    ASSERT_TRUE(h.findText("row 99999").exists());
    EXPECT_DOUBLE_EQ(h.findText("row 99999").frame().y, kHeight - kRow);
  }
}

TEST(ScrollKeys, AKeyHandledInsideOrByAFocusedFieldStaysThere) {
  // The panel's own End wins over the scroll view's.
  {
    List list;
    auto ends = std::make_shared<int>(0);
    Harness h(list.view().focusable().onKeyPress([ends](const KeyPress& k) {
      if (k.key != KeyEquivalent::end) return KeyResult::ignored;
      ++*ends;
      return KeyResult::handled;
    }),
              {kWidth, kHeight});
    h.click({100, 30});
    h.key(KeyEquivalent::end);
    EXPECT_EQ(*ends, 1);
    EXPECT_DOUBLE_EQ(list.proxy.offset().y, 0);
    h.key(KeyEquivalent::pageDown);
    EXPECT_DOUBLE_EQ(list.proxy.offset().y, kPage);
  }
  // A focused text field keeps Home, End and the page keys.
  {
    ScrollProxy proxy;
    auto text = std::make_shared<std::string>("abc");
    Binding<std::string> binding{[text] { return *text; }, [text](std::string v) { *text = std::move(v); }};
    Harness h(ScrollView(VStack(0, {TextField("Name", binding).frame(200, 24), Color_(Color::clear()).frame(200, 2000)}),
                         ScrollAxes::vertical, true, proxy)
                  .frame(kWidth, kHeight),
              {kWidth, kHeight});
    h.click(h.find(test::role::textField).frame().center());
    h.key(KeyEquivalent::home);
    h.type("X");
    h.key(KeyEquivalent::end);
    h.type("Y");
    h.key(KeyEquivalent::pageDown);
    EXPECT_EQ(*text, "XabcY");
    EXPECT_DOUBLE_EQ(proxy.offset().y, 0);
  }
}

// With nothing focused, a menu on show takes the keys for its own list, not for the page under it.
TEST(ScrollKeys, AMenuOnShowTakesThemForItsList) {
  List page, menu;
  Harness h(page.view(), {kWidth * 2, kHeight * 2});
  h.host().presentOverlay(menu.view(), {10, 10});
  h.settle();
  EXPECT_TRUE(h.key(KeyEquivalent::end));
  EXPECT_DOUBLE_EQ(menu.proxy.offset().y, kBottom);
  EXPECT_DOUBLE_EQ(page.proxy.offset().y, 0);
}

TEST(ScrollBar, DraggingTheThumbTakesTheListFromTopToBottomAndBack) {
  List list;
  Harness h(list.view(), {kWidth, kHeight});
  // However long the list, the thumb is long enough to hold: a press 30 points down holds it.
  h.drag(barPoint(30), barPoint(30 + (kHeight - 32) / 2), 8);
  EXPECT_NEAR(list.proxy.offset().y, kBottom / 2, 1);
  h.drag(barPoint(kHeight / 2), barPoint(kHeight + 50), 8);  // past the end: the bottom
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, kBottom);
  EXPECT_DOUBLE_EQ(h.findText("row 99999").frame().y, kHeight - kRow);
  h.drag(barPoint(kHeight - 10), barPoint(-100), 8);
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, 0);
  // The rows under the bar never saw the presses.
  EXPECT_EQ(*list.taps, 0);
}

TEST(ScrollBar, AClickInTheTrackPagesTowardIt) {
  List list;
  Harness h(list.view(), {kWidth, kHeight});
  h.click(barPoint(150));
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, kPage);
  h.click(barPoint(150));
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, 2 * kPage);
  // From the bottom, where the thumb is, clicks above it page up.
  h.drag(barPoint(20), barPoint(kHeight), 4);
  h.click(barPoint(1));
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, kBottom - kPage);
  h.click(barPoint(100));
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, kBottom - 2 * kPage);
  EXPECT_EQ(*list.taps, 0);
  // Beside the bar, a click is the row's.
  h.click({100, 150});
  EXPECT_EQ(*list.taps, 1);
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, kBottom - 2 * kPage);
}

TEST(ScrollBar, HiddenIndicatorsLeaveTheEdgeToTheContent) {
  List list;
  list.indicators = false;
  Harness h(list.view(), {kWidth, kHeight});
  h.click(barPoint(150));
  EXPECT_EQ(*list.taps, 1);
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, 0);
}

TEST(ScrollBar, ABothWaysViewHasABarAlongEachEdge) {
  ScrollProxy proxy;
  Harness h(ScrollView(Color_(Color::clear()).frame(3000, 3000), ScrollAxes::both, true, proxy).frame(kWidth, kHeight),
            {kWidth, kHeight});
  // The horizontal bar runs along the bottom, short of the vertical one's corner.
  h.drag({10, kHeight - 4}, {kWidth, kHeight - 4}, 8);
  EXPECT_DOUBLE_EQ(proxy.offset().x, 3000 - kWidth);
  EXPECT_DOUBLE_EQ(proxy.offset().y, 0);
  h.drag(barPoint(10), barPoint(kHeight), 8);
  EXPECT_DOUBLE_EQ(proxy.offset().y, 3000 - kHeight);
}

TEST(ScrollWheel, ANotchMovesTheDesktopsLinesAndATouchpadItsPoints) {
  struct Case {
    int lines;
    WheelDelta delta;
    double moved;
  };
  for (const Case& c : {Case{3, {.notchesY = 1}, 3 * scrollLineLength}, Case{5, {.notchesY = 2}, 10 * scrollLineLength},
                        Case{3, {.notchesY = 0.25}, 0.75 * scrollLineLength}, Case{3, {.pointsY = 7.5}, 7.5},
                        Case{3, {.pointsY = 0.5}, 0.5}}) {
    List list;
    Harness h(list.view(), {kWidth, kHeight});
    h.host().wheelScrollLines = c.lines;
    h.wheel({100, 100}, c.delta);
    EXPECT_DOUBLE_EQ(list.proxy.offset().y, c.moved) << c.lines;
    WheelDelta back = c.delta;
    back.notchesY = -back.notchesY;
    back.pointsY = -back.pointsY;
    h.wheel({100, 100}, back);
    EXPECT_DOUBLE_EQ(list.proxy.offset().y, 0);
  }
}

}  // namespace
