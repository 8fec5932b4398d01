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
// The stretch of the track the shortest thumb stands for: 32 points drawn, inset 2 at each end.
constexpr double kShortestThumb = 36;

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
  h.drag(barPoint(30), barPoint(30 + (kHeight - kShortestThumb) / 2), 8);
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

// Held in the track, the button pages again after a first delay and then on and on, until the
// thumb reaches the pointer; released, or with the pointer off the bar, it pages no more.
TEST(ScrollBar, AClickHeldInTheTrackKeepsPagingUntilTheThumbReachesThePointer) {
  using namespace std::chrono_literals;
  // 2,000 points in a 200-point window: the thumb (36 of the 200) moves 16.4 points a page.
  ScrollProxy proxy;
  Harness h(ScrollView(Color_(Color::clear()).frame(kWidth, 2000), ScrollAxes::vertical, true, proxy).frame(kWidth, kHeight),
            {kWidth, kHeight});
  auto y = [&] { return proxy.offset().y; };
  const Point held = barPoint(150);
  h.host().mouseMoved(held);
  h.host().mouseDown(held);
  h.settle();
  EXPECT_DOUBLE_EQ(y(), kPage);
  h.advance(400ms);
  EXPECT_DOUBLE_EQ(y(), kPage);  // the first delay
  h.advance(100ms);
  EXPECT_DOUBLE_EQ(y(), 2 * kPage);
  h.advance(50ms);
  EXPECT_DOUBLE_EQ(y(), 3 * kPage);
  // The seventh page brings the thumb (114.8 to 150.8) under the pointer: no more after it.
  h.advance(1000ms);
  EXPECT_DOUBLE_EQ(y(), 7 * kPage);
  h.host().mouseUp(held);
  h.settle();
  h.advance(1000ms);
  EXPECT_DOUBLE_EQ(y(), 7 * kPage);

  // Back up: released after two pages, the list stays where the second left it.
  h.host().mouseDown(barPoint(5));
  h.advance(520ms);
  EXPECT_DOUBLE_EQ(y(), 5 * kPage);
  h.host().mouseUp(barPoint(5));
  h.advance(1000ms);
  EXPECT_DOUBLE_EQ(y(), 5 * kPage);

  // The pointer off the bar holds the paging; back on the track it goes on.
  h.host().mouseDown(barPoint(5));
  EXPECT_DOUBLE_EQ(y(), 4 * kPage);
  h.host().mouseDragged({100, 5});
  h.advance(1000ms);
  EXPECT_DOUBLE_EQ(y(), 4 * kPage);
  h.host().mouseDragged(barPoint(5));
  h.advance(50ms);
  EXPECT_DOUBLE_EQ(y(), 3 * kPage);
  h.host().mouseUp(barPoint(5));
  h.settle();
}

// Over 100,000 rows the thumb is drawn 32 points long, wherever the offset puts it and at every
// scale: the insets around it are not taken off those 32.
TEST(ScrollBar, TheShortestThumbIsDrawnThirtyTwoPointsLong) {
  for (const double scale : {1.0, 2.0}) {
    for (const double offset : {0.0, kBottom / 3, kBottom}) {
      SCOPED_TRACE(testing::Message() << scale << " at " << offset);
      List list;
      Harness h(list.view(), {kWidth, kHeight});
      list.proxy.scrollToOffset({0, offset});
      h.settle();
      const QImage shown = h.render(scale);
      // The thumb's middle column (the bar at rest is 5 points wide, 2 from the edge).
      const int column = int((kWidth - 2 - 2.5) * scale);
      int drawn = 0;
      for (int row = 0; row < shown.height(); ++row)
        if (shown.pixelColor(column, row) != QColor(Qt::white)) ++drawn;
      EXPECT_GE(drawn, int(32 * scale));
      EXPECT_LE(drawn, int(32 * scale) + 2);
    }
  }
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
