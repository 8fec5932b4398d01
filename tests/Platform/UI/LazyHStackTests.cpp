// The lazy horizontal stack of equally wide columns: only the columns that meet the viewport are
// made, they sit where an eager stack puts them, and the stack is as high as its tallest column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Controls.h"
#include "Platform/UI/LazyHStack.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

// A counter on the key and column builders shows what a frame asks for. Every fifth column is
// taller when `tallEvery5` is set.
struct Columns {
  size_t count;
  double width = 50;
  double spacing = 10;
  bool tallEvery5 = false;
  std::vector<size_t> measured;
  std::shared_ptr<size_t> built = std::make_shared<size_t>(0);
  std::shared_ptr<size_t> keysAsked = std::make_shared<size_t>(0);
  static double heightOf(size_t i, bool tall) { return tall && i % 5 == 4 ? 60 : 30; }
  View column(size_t i) const { return View(Text("col " + std::to_string(i)).frame(width, heightOf(i, tallEvery5), Alignment::topLeading())); }
  View stack() const {
    return LazyHStack(
        VAlign::center, spacing, width, count, [k = keysAsked](size_t i) -> uint64_t { ++*k; return i * 7 + 1; },
        [self = *this](size_t i) { ++*self.built; return self.column(i); }, measured);
  }
  View list() const { return ScrollView(stack(), ScrollAxes::horizontal, false).frame(300, 100, Alignment::topLeading()); }
};

size_t madeColumns(Harness& h) {
  size_t n = 0;
  h.host().rootElement()->visit([&](Element& e) {
    if (e.node->text().rfind("col ", 0) == 0) ++n;
  });
  return n;
}

TEST(LazyHStack, BuildsOnlyTheColumnsOnShow) {
  for (size_t count : {250u, 10000u}) {
    Columns cols{count};
    Harness h(cols.list(), {300, 100});
    // 300 pt of viewport and 80 pt of overscan at 60 pt a column: seven columns, not `count`.
    // Column 0 is always made: without named columns it sets the height.
    EXPECT_LE(*cols.built, 10u) << count;
    EXPECT_LE(*cols.keysAsked, 30u) << count;
    EXPECT_LE(madeColumns(h), 8u) << count;
    EXPECT_TRUE(h.findText("col 0").exists()) << count;

    *cols.built = *cols.keysAsked = 0;
    h.scroll({100, 50}, 60.0 * 200, 0);
    EXPECT_DOUBLE_EQ(h.findText("col 200").frame().x, 0) << count;
    EXPECT_FALSE(h.findText("col 100").exists()) << count;
    EXPECT_LE(*cols.built, 15u) << count;

    h.scroll({100, 50}, 1e12, 0);  // the last column ends at the right edge of the viewport
    EXPECT_DOUBLE_EQ(h.findText("col " + std::to_string(count - 1)).frame().x, 250) << count;
    EXPECT_LE(madeColumns(h), 8u) << count;
  }
}

TEST(LazyHStack, ANewDescriptionRebuildsOnlyTheColumnsOnShow) {
  Columns cols{10000};
  Harness h(cols.list(), {300, 100});
  *cols.built = *cols.keysAsked = 0;
  h.host().setRoot(cols.list());
  h.settle();
  EXPECT_GT(*cols.built, 0u);
  EXPECT_LE(*cols.built, 10u);
}

// Columns sit where an eager horizontal stack of the same columns puts them.
TEST(LazyHStack, ColumnsSitWhereAnEagerStackPutsThem) {
  struct Case {
    size_t count;
    double width, spacing;
    bool tall;
  };
  for (Case c : {Case{4, 50, 10, false}, Case{5, 40, 0, true}, Case{1, 80, 6, false}, Case{3, 33.5, 2.25, true}}) {
    Columns cols{c.count, c.width, c.spacing, c.tall, {4}};
    Views eager;
    for (size_t i = 0; i < c.count; ++i) eager.push_back(cols.column(i));
    Harness lazy(VStack(HAlign::leading, 0, {cols.stack()}).frame(600, 200, Alignment::topLeading()), {600, 200});
    Harness plain(VStack(HAlign::leading, 0, {HStack(VAlign::center, c.spacing, std::move(eager))}).frame(600, 200, Alignment::topLeading()),
                  {600, 200});
    for (size_t i = 0; i < c.count; ++i) {
      const std::string name = "col " + std::to_string(i);
      ASSERT_TRUE(lazy.findText(name).exists()) << c.count << " " << i;
      const Rect a = lazy.findText(name).frame(), b = plain.findText(name).frame();
      EXPECT_DOUBLE_EQ(a.x, b.x) << c.count << " " << i;
      EXPECT_DOUBLE_EQ(a.y, b.y) << c.count << " " << i;
      EXPECT_DOUBLE_EQ(a.height, b.height) << c.count << " " << i;
    }
  }
}

// A tall column far off screen sets the height when it is named; otherwise the columns on show do.
TEST(LazyHStack, HeightComesFromTheColumnsMade) {
  for (bool named : {true, false}) {
    auto built = std::make_shared<size_t>(0);
    auto column = [built](size_t i) {
      ++*built;
      return View(Text("col " + std::to_string(i)).frame(50, i == 999 ? 80 : 30));
    };
    View stack = LazyHStack(VAlign::top, 10, 50, 1000, nullptr, column, named ? std::vector<size_t>{999} : std::vector<size_t>{});
    Harness h(ScrollView(stack, ScrollAxes::horizontal, false).frame(300, 200, Alignment::topLeading()), {300, 200});
    double stackHeight = 0;
    h.host().rootElement()->visit([&](Element& e) {
      if (e.node && std::string(e.node->debugName()) == "LazyHStack") stackHeight = e.frame.height;
    });
    EXPECT_DOUBLE_EQ(stackHeight, named ? 80 : 30) << named;
    EXPECT_EQ(h.findText("col 999").exists(), named) << named;
    EXPECT_LE(*built, 10u) << named;
  }
}

TEST(LazyHStack, NoColumnsAndTapsOnColumns) {
  Columns none{0};
  Harness empty(none.list(), {300, 100});
  EXPECT_EQ(*none.built, 0u);
  EXPECT_EQ(madeColumns(empty), 0u);

  auto tapped = std::make_shared<std::vector<size_t>>();
  Harness h(ScrollView(LazyHStack(VAlign::center, 4, 60, 1000, nullptr,
                                  [tapped](size_t i) {
                                    return View(Button("tap " + std::to_string(i), [tapped, i] { tapped->push_back(i); }));
                                  }),
                       ScrollAxes::horizontal, false)
                .frame(300, 100),
            {300, 100});
  h.scroll({100, 50}, 64.0 * 500, 0);
  ASSERT_TRUE(h.press("tap 501"));
  EXPECT_EQ(*tapped, std::vector<size_t>{501});
}

}  // namespace
