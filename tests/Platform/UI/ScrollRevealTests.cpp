// Bringing a row of a scroll view's content into view: the least scroll that shows it, once per
// request.
#include <gtest/gtest.h>

#include "Platform/UI/Scroll.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

TEST(ScrollReveal, OffsetMovesTheLeastThatShowsTheRectangle) {
  const Size viewport{100, 200};
  struct Case {
    const char* what;
    Rect rect;
    Point offset, expected;
  };
  const Case cases[] = {
      {"in view: stays", {0, 100, 50, 20}, {0, 40}, {0, 40}},
      {"below: its bottom at the bottom", {0, 400, 50, 20}, {0, 0}, {0, 220}},
      {"above: its top at the top", {0, 10, 50, 20}, {0, 100}, {0, 10}},
      {"partly below", {0, 190, 50, 20}, {0, 0}, {0, 10}},
      {"taller than the viewport: its top", {0, 300, 50, 500}, {0, 0}, {0, 300}},
      {"beside, on the right", {180, 0, 40, 20}, {0, 0}, {120, 0}},
      {"beside, on the left", {20, 0, 40, 20}, {50, 0}, {20, 0}},
  };
  for (const auto& c : cases) {
    const Point got = offsetRevealing(c.rect, c.offset, viewport);
    EXPECT_DOUBLE_EQ(got.x, c.expected.x) << c.what;
    EXPECT_DOUBLE_EQ(got.y, c.expected.y) << c.what;
  }
}

// A list of 100 rows of 20 in a 200-high scroll view; Down moves a row selection and asks for it
// to be shown, Space moves it without asking.
struct RowList {
  struct State {
    std::size_t row = 0;
    std::uint64_t request = 0;
  };
  ScrollProxy proxy;
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    View rows = VStack(0, {ForEach(100, [](size_t i) { return View(Text("row " + std::to_string(i)).frame(100, 20, Alignment::topLeading())); })});
    return ScrollView(scrollRevealing(rows, proxy, Rect(0, 20 * double(s.row), 100, 20), s.request), ScrollAxes::vertical, true, proxy)
        .frame(200, 200)
        .focusable()
        .onKeyPress([st](const KeyPress& k) {
          if (k.phase == KeyPhase::up) return KeyResult::ignored;
          if (k.key == KeyEquivalent::downArrow) st.update([](State& x) { ++x.row, ++x.request; });
          else if (k.key == KeyEquivalent::upArrow) st.update([](State& x) { --x.row, ++x.request; });
          else if (k.key == KeyEquivalent::home) st.update([](State& x) { x.row = 0, ++x.request; });
          else if (k.key == KeyEquivalent::end) st.update([](State& x) { x.row = 99, ++x.request; });
          else if (k.key == KeyEquivalent::space) st.update([](State& x) { x.row = 50; });
          else return KeyResult::ignored;
          return KeyResult::handled;
        });
  }
};

TEST(ScrollReveal, EachRequestScrollsItsRowInOnceAndNoMore) {
  RowList list;
  Harness h(list, {200, 200});
  h.click({50, 10});
  for (int i = 0; i < 9; ++i) h.key(KeyEquivalent::downArrow);
  h.settle();
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, 0);  // row 9 ends at the bottom: no scroll yet
  h.key(KeyEquivalent::downArrow);
  h.settle();
  EXPECT_DOUBLE_EQ(h.findText("row 10").frame().y, 180);
  h.key(KeyEquivalent::end);
  h.settle();
  EXPECT_DOUBLE_EQ(h.findText("row 99").frame().y, 180);
  h.key(KeyEquivalent::upArrow);
  h.settle();
  EXPECT_DOUBLE_EQ(h.findText("row 99").frame().y, 180);  // row 98 is in view: nothing moves

  // The wheel takes the view elsewhere; a render that asks nothing new leaves it there.
  h.scroll({100, 100}, 0, -1000);
  h.key(KeyEquivalent::space);
  h.settle();
  EXPECT_DOUBLE_EQ(list.proxy.offset().y, 800);  // row 50 stays out of view
  h.key(KeyEquivalent::home);
  h.settle();
  EXPECT_DOUBLE_EQ(h.findText("row 0").frame().y, 0);
}

}  // namespace

// What a row scrolled into view looks like to a test: whole within the window, not cut by its edges.
TEST(ScrollReveal, TheHarnessTellsARowShownWholeFromOneCutOrOutside) {
  RowList list;
  Harness h(list, {200, 200});
  h.scroll({100, 100}, 0, 10);
  h.settle();
  ASSERT_DOUBLE_EQ(list.proxy.offset().y, 10);
  EXPECT_FALSE(h.showsWhole(h.findText("row 0")));   // cut by the top
  EXPECT_TRUE(h.showsWhole(h.findText("row 5")));
  EXPECT_FALSE(h.showsWhole(h.findText("row 10")));  // cut by the bottom
  EXPECT_FALSE(h.showsWhole(h.findText("row 50")));  // below the window
  EXPECT_FALSE(h.showsWhole(h.findText("no such row")));
}
