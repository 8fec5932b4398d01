// Scroll views, lazy stacks and grids, ViewThatFits, GeometryReader and custom layouts.
#include <gtest/gtest.h>

#include <QPainter>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

View rows(size_t n, double h = 20) {
  return ForEach(n, [h](size_t i) { return View(Text("row " + std::to_string(i)).frame(100, h, Alignment::topLeading())); });
}

size_t materialisedRows(Harness& h) {
  size_t n = 0;
  h.host().rootElement()->visit([&](Element& e) {
    if (e.node->text().rfind("row ", 0) == 0) ++n;
  });
  return n;
}

TEST(ScrollView, WheelMovesContentAndStopsAtTheEnd) {
  Harness h(ScrollView(VStack(0, {rows(50)})).frame(200, 200), {200, 200});
  EXPECT_DOUBLE_EQ(h.findText("row 0").frame().y, 0);
  h.scroll({100, 100}, 0, 100);
  EXPECT_DOUBLE_EQ(h.findText("row 0").frame().y, -100);
  h.scroll({100, 100}, 0, 100000);
  // Content is 1000 high in a 200 viewport: the last row ends at the bottom.
  EXPECT_DOUBLE_EQ(h.findText("row 49").frame().y, 180);
  h.scroll({100, 100}, 0, -100000);
  EXPECT_DOUBLE_EQ(h.findText("row 0").frame().y, 0);
}

TEST(ScrollView, ContentShorterThanTheViewportDoesNotScroll) {
  Harness h(ScrollView(VStack(0, {rows(3)})).frame(200, 200), {200, 200});
  h.scroll({100, 100}, 0, 50);
  EXPECT_DOUBLE_EQ(h.findText("row 0").frame().y, 0);
}

TEST(ScrollView, HorizontalIgnoresVerticalWheel) {
  Harness h(ScrollView(HStack(0, {ForEach(30, [](size_t i) { return View(Text("c" + std::to_string(i)).frame(50, 20, Alignment::topLeading())); })}),
                       ScrollAxes::horizontal)
                .frame(200, 40),
            {200, 40});
  h.scroll({100, 20}, 0, 80);
  EXPECT_DOUBLE_EQ(h.findText("c0").frame().x, 0);
  h.scroll({100, 20}, 80, 0);
  EXPECT_DOUBLE_EQ(h.findText("c0").frame().x, -80);
}

TEST(ScrollView, NestedScrollPassesTheWheelOnAtItsEdge) {
  View inner = ScrollView(VStack(0, {rows(10)})).frame(100, 100);
  Harness h(ScrollView(VStack(0, {inner, ForEach(20, [](size_t i) { return View(Text("outer " + std::to_string(i)).frame(100, 20, Alignment::topLeading())); })}))
                .frame(200, 200),
            {200, 200});
  h.scroll({50, 50}, 0, 100);  // the inner view scrolls to its end
  EXPECT_DOUBLE_EQ(h.findText("row 0").frame().y, -100);
  EXPECT_DOUBLE_EQ(h.findText("outer 0").frame().y, 100);
  h.scroll({50, 50}, 0, 40);  // nothing left inside: the outer view moves
  EXPECT_DOUBLE_EQ(h.findText("outer 0").frame().y, 60);
}

TEST(ScrollView, ProxyScrollsToAnId) {
  ScrollProxy proxy;
  Harness h(ScrollView(VStack(0, {ForEach(100, [](size_t i) {
                          return View(Text("row " + std::to_string(i)).frame(100, 20, Alignment::topLeading())).id("r" + std::to_string(i));
                        })}),
                       ScrollAxes::vertical, true, proxy)
                .frame(200, 200),
            {200, 200});
  proxy.scrollTo("r40");
  h.settle();
  EXPECT_DOUBLE_EQ(h.findText("row 40").frame().y, 0);
  proxy.scrollTo("r60", UnitPoint::bottom());
  h.settle();
  EXPECT_DOUBLE_EQ(h.findText("row 60").frame().y, 180);
}

// A row brought into view moves the content as little as it takes, and not at all when it shows.
TEST(ScrollView, ProxyScrollsARectIntoViewByTheLeastMove) {
  ScrollProxy proxy;
  Harness h(ScrollView(LazyVStack(HAlign::leading, 0, 20, 1000, nullptr,
                                  [](size_t i) { return View(Text("row " + std::to_string(i)).frame(100, 20, Alignment::topLeading())); }),
                       ScrollAxes::vertical, true, proxy)
                .frame(200, 200),
            {200, 200});
  struct Step {
    Rect rect;
    double offset;
  };
  for (const Step& st : {Step{{0, 20 * 30, 100, 20}, 20 * 31 - 200}, Step{{0, 20 * 25, 100, 20}, 20 * 31 - 200},
                         Step{{0, 20 * 5, 100, 20}, 100}, Step{{0, 0, 100, 500}, 0}}) {
    proxy.scrollToVisible(st.rect);
    h.settle();
    EXPECT_DOUBLE_EQ(proxy.offset().y, st.offset) << st.rect.y;
  }
}

// The indicator is one antialiased rounded bar, where the offset puts it, at every scale.
TEST(ScrollView, IndicatorLooksLikeOneFill) {
  struct Case {
    double scale, offset, top;  // top: where the 36-point bar starts, from the offset
  };
  for (const Case c : {Case{1, 0, 2}, Case{1.5, 333, 2 + 160.0 * 333 / 800}, Case{2, 800, 162}}) {
    SCOPED_TRACE(c.scale);
    Harness h(ScrollView(Color_(Color::clear()).frame(200, 1000)).frame(200, 200), {200, 200});
    h.scroll({100, 100}, 0, c.offset);
    const QImage shown = h.render(c.scale);
    QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Color::white().toQColor());
    QPainter q(&expected);
    q.scale(c.scale, c.scale);
    q.setRenderHint(QPainter::Antialiasing, true);
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(128, 128, 128, 90));
    q.drawRoundedRect(QRectF(193, c.top, 5, 36), 2.5, 2.5);
    q.end();
    EXPECT_EQ(shown, expected);
  }
}

// A label column beside a grid that scrolls both ways: the labels follow it up and down only,
// and only the labels beside rows on show are made.
TEST(ScrollFollowing, FollowsItsScrollViewAlongItsAxisAndMakesOnlyTheRowsOnShow) {
  ScrollProxy proxy;
  auto labelsBuilt = std::make_shared<size_t>(0);
  View grid = ScrollView(Color_(Color::rgb(0.9, 0.9, 0.9)).frame(2000, 20.0 * 1000), ScrollAxes::both, false, proxy);
  View labels = LazyVStack(HAlign::leading, 0, 20, 1000, nullptr, [labelsBuilt](size_t i) {
    ++*labelsBuilt;
    return View(Text("label " + std::to_string(i)).frame(80, 20, Alignment::topLeading()));
  });
  Harness h(grid.overlay(ScrollFollowing(labels, proxy, ScrollAxes::vertical).allowsHitTesting(false), Alignment::topLeading()).frame(300, 200), {300, 200});
  EXPECT_DOUBLE_EQ(h.findText("label 0").frame().y, 0);
  EXPECT_LE(*labelsBuilt, 20u);

  struct Step {
    double dx, dy;
    std::size_t probe;
    double y;
  };
  // Sideways the labels stay; down and back they move with the rows.
  for (const Step& st : {Step{300, 0, 3, 60}, Step{0, 420, 25, 80}, Step{-100, 20000, 990, 0}, Step{0, -20000, 2, 40}}) {
    *labelsBuilt = 0;
    h.scroll({150, 100}, st.dx, st.dy);
    const test::Found f = h.findText("label " + std::to_string(st.probe));
    ASSERT_TRUE(f.exists()) << st.probe;
    EXPECT_DOUBLE_EQ(f.frame().y, st.y) << st.probe;
    EXPECT_DOUBLE_EQ(f.frame().x, 0) << st.probe;
    EXPECT_DOUBLE_EQ(proxy.offset().y, 20.0 * double(st.probe) - st.y) << st.probe;
    EXPECT_LE(*labelsBuilt, 30u) << st.probe;
  }
  // Far from the top, the first labels are not made at all.
  h.scroll({150, 100}, 0, 5000);
  EXPECT_FALSE(h.findText("label 0").exists());
}

TEST(LazyVStack, MakesOnlyTheRowsOnShow) {
  Harness h(ScrollView(LazyVStack(HAlign::leading, 0, {rows(10000)})).frame(300, 200), {300, 200});
  size_t made = materialisedRows(h);
  EXPECT_GT(made, 9u);
  EXPECT_LT(made, 30u);
  h.scroll({100, 100}, 0, 20 * 5000);
  EXPECT_TRUE(h.findText("row 5000").exists());
  EXPECT_FALSE(h.findText("row 10").exists());
  EXPECT_LT(materialisedRows(h), 30u);
}

TEST(LazyVStack, ContentHeightFollowsMeasuredRows) {
  Harness h(ScrollView(LazyVStack(HAlign::leading, 0, {rows(100, 30)})).frame(300, 300), {300, 300});
  h.scroll({100, 100}, 0, 1e9);
  EXPECT_DOUBLE_EQ(h.findText("row 99").frame().y, 270);
}

TEST(LazyVStack, RowStateSurvivesWhileOnShow) {
  struct Row {
    size_t index;
    struct State {
      int taps = 0;
    };
    View body(State& s, Context& ctx) const {
      return Button("tap " + std::to_string(index) + " (" + std::to_string(s.taps) + ")",
                    [st = ctx.state(s)] { st.update([](State& x) { ++x.taps; }); });
    }
    bool operator==(const Row&) const = default;
  };
  Harness h(ScrollView(LazyVStack(HAlign::leading, 0, {ForEach(1000, [](size_t i) { return View(Row{i}); })})).frame(300, 200),
            {300, 200});
  ASSERT_TRUE(h.press("tap 2 (0)"));
  EXPECT_TRUE(h.findText("tap 2 (1)").exists());
  h.scroll({100, 100}, 0, 10);
  EXPECT_TRUE(h.findText("tap 2 (1)").exists());
}

TEST(LazyVStack, LayoutAgainKeepsTheRowsOnShowAndBuildsOnlyNewOnes) {
  auto built = std::make_shared<size_t>(0);
  auto list = [built] {
    return ScrollView(LazyVStack(HAlign::leading, 0, {ForEach(1000, [built](size_t i) {
                        ++*built;
                        return View(Text("row " + std::to_string(i)).frame(100, 20, Alignment::topLeading()));
                      })}))
        .frame(300, 200);
  };
  Harness h(list(), {300, 200});
  const size_t onShow = materialisedRows(h);
  ASSERT_GT(onShow, 9u);
  struct Case {
    const char* name;
    double scrollBy;
    size_t mostBuilt;
  };
  const Case cases[] = {
      {"half a row: nothing new shows", 10, 0},
      {"three rows: three or four new ones", 60, 4},
      {"far away: every row is new", 20 * 500, 30},
  };
  for (const auto& c : cases) {
    *built = 0;
    h.scroll({100, 100}, 0, c.scrollBy);
    EXPECT_LE(*built, c.mostBuilt) << c.name;
  }
  EXPECT_TRUE(h.findText("row 503").exists());
  // A new description brings the rows on show up to date.
  *built = 0;
  h.host().setRoot(list());
  h.settle();
  EXPECT_GT(*built, 0u);
  EXPECT_TRUE(h.findText("row 503").exists());
}

// The uniform-row path: a counter on the key and row builders shows what a frame asks for.
struct UniformRows {
  size_t count;
  double rowHeight = 20;
  std::shared_ptr<size_t> rowsBuilt = std::make_shared<size_t>(0);
  std::shared_ptr<size_t> keysAsked = std::make_shared<size_t>(0);
  View list(double spacing = 0) const {
    return ScrollView(LazyVStack(
        HAlign::leading, spacing, rowHeight, count,
        [k = keysAsked](size_t i) -> uint64_t { ++*k; return i * 7 + 1; },
        [r = rowsBuilt](size_t i) { ++*r; return View(Text("row " + std::to_string(i)).frame(100, 5, Alignment::topLeading())); }));
  }
};

TEST(UniformLazyVStack, BuildsOnlyTheRowsOnShowAt100000Rows) {
  UniformRows rows{100000};
  Harness h(rows.list().frame(300, 200), {300, 200});
  // 200 pt of viewport plus 80 pt of overscan below: 14 rows of 20 pt, and their keys.
  EXPECT_LE(*rows.rowsBuilt, 20u);
  EXPECT_LE(*rows.keysAsked, 40u);
  EXPECT_TRUE(h.findText("row 0").exists());
  EXPECT_LT(materialisedRows(h), 20u);

  *rows.rowsBuilt = *rows.keysAsked = 0;
  h.scroll({100, 100}, 0, 20.0 * 50000);
  EXPECT_DOUBLE_EQ(h.findText("row 50000").frame().y, 0);
  EXPECT_FALSE(h.findText("row 0").exists());
  EXPECT_LE(*rows.rowsBuilt, 30u);
  EXPECT_LE(*rows.keysAsked, 60u);

  h.scroll({100, 100}, 0, 1e12);  // the last row ends at the bottom of the viewport
  EXPECT_DOUBLE_EQ(h.findText("row 99999").frame().y, 180);
}

TEST(UniformLazyVStack, ANewDescriptionRebuildsOnlyTheRowsOnShow) {
  UniformRows rows{100000};
  Harness h(rows.list().frame(300, 200), {300, 200});
  *rows.rowsBuilt = *rows.keysAsked = 0;
  h.host().setRoot(rows.list().frame(300, 200));
  h.settle();
  EXPECT_GT(*rows.rowsBuilt, 0u);
  EXPECT_LE(*rows.rowsBuilt, 20u);
  EXPECT_LE(*rows.keysAsked, 60u);
}

TEST(UniformLazyVStack, RowsSitAtTheirStrideWithTheGivenHeight) {
  struct Case {
    size_t count;
    double spacing, rowHeight;
    size_t probe;
    double y;
  };
  for (Case c : {Case{10, 4, 52, 3, 3 * 56.0}, Case{10, 0, 20, 9, 180}, Case{1, 4, 30, 0, 0}}) {
    UniformRows rows{c.count, c.rowHeight};
    Harness h(rows.list(c.spacing).frame(300, 600), {300, 600});
    test::Found f = h.findText("row " + std::to_string(c.probe));
    ASSERT_TRUE(f.exists()) << c.count;
    EXPECT_DOUBLE_EQ(f.frame().y, c.y) << c.count;
  }
}

TEST(UniformLazyVStack, NoRowsAndTapsOnRows) {
  UniformRows none{0};
  Harness empty(none.list().frame(300, 200), {300, 200});
  EXPECT_EQ(*none.rowsBuilt, 0u);
  EXPECT_EQ(materialisedRows(empty), 0u);

  auto tapped = std::make_shared<std::vector<size_t>>();
  Harness h(ScrollView(LazyVStack(HAlign::leading, 4, 30, 1000, nullptr,
                                  [tapped](size_t i) {
                                    return View(Button("tap " + std::to_string(i), [tapped, i] { tapped->push_back(i); }));
                                  }))
                .frame(300, 200),
            {300, 200});
  h.scroll({100, 100}, 0, 34.0 * 500);
  ASSERT_TRUE(h.press("tap 501"));
  EXPECT_EQ(*tapped, std::vector<size_t>{501});
}

struct GridCase {
  const char* name;
  std::vector<GridItem> items;
  double width;
  std::vector<double> expected;
};
class GridColumns : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridColumns, Maths) {
  auto got = gridColumnWidths(GetParam().items, GetParam().width, 8);
  ASSERT_EQ(got.size(), GetParam().expected.size()) << GetParam().name;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], GetParam().expected[i], 1e-9) << GetParam().name << " column " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GridColumns,
    ::testing::Values(GridCase{"fixed", {GridItem::fixed(50), GridItem::fixed(70)}, 500, {50, 70}},
                      GridCase{"flexible share", {GridItem::flexible(), GridItem::flexible()}, 208, {100, 100}},
                      GridCase{"flexible capped", {GridItem::flexible(10, 60), GridItem::flexible()}, 208, {60, 140}},
                      GridCase{"fixed then flexible", {GridItem::fixed(40), GridItem::flexible()}, 208, {40, 160}},
                      GridCase{"adaptive packs", {GridItem::adaptive(60)}, 208, {64, 64, 64}},
                      GridCase{"adaptive at least one", {GridItem::adaptive(300)}, 208, {300}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (auto& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(LazyVGrid, PlacesItemsInRows) {
  Views cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Text("cell " + std::to_string(i)).frame(50, 30));
  Harness h(LazyVGrid({GridItem::flexible(), GridItem::flexible()}, 10, std::move(cells)).frame(208, 200, Alignment::top()), {208, 200});
  Rect c0 = h.findText("cell 0").frame(), c1 = h.findText("cell 1").frame(), c2 = h.findText("cell 2").frame();
  EXPECT_DOUBLE_EQ(c0.y, c1.y);
  EXPECT_DOUBLE_EQ(c2.y, c0.y + 40);
  EXPECT_NEAR(c1.midX() - c0.midX(), 108, 1e-9);
}

TEST(ViewThatFits, ChoosesTheFirstThatFits) {
  auto pick = [](double width) {
    Harness h(ViewThatFits({Text("a rather long label").fixedSize(), Text("short").fixedSize(), Text("s").fixedSize()}).frame(width, 30), {400, 30});
    for (const char* t : {"a rather long label", "short", "s"}) {
      bool shown = h.findText(t).exists();
      for (Element* x = h.findText(t).element(); x && shown; x = x->parent) shown = !x->hitTestingDisabled;
      if (shown) return std::string(t);
    }
    return std::string();
  };
  EXPECT_EQ(pick(400), "a rather long label");
  EXPECT_EQ(pick(60), "short");
  EXPECT_EQ(pick(5), "s");
}

TEST(ViewThatFits, ListsOnlyTheChosenCandidate) {
  // The others are laid out at their own size, centred on the chosen one: they must not read as
  // shown (a snapshot's text would list both).
  Harness h(ViewThatFits({HStack({Text("wide one"), Text("wide two")}).fixedSize(), Text("narrow").fixedSize()},
                         ScrollAxes::horizontal)
                .frame(60, 30),
            {200, 30});
  std::vector<std::string> texts;
  for (const auto& t : visibleTexts(h.host())) texts.push_back(t.text);
  EXPECT_EQ(texts, std::vector<std::string>{"narrow"});
  EXPECT_EQ(h.findText("wide one").opacity(), 0);
  EXPECT_EQ(h.findText("narrow").opacity(), 1);
  EXPECT_TRUE(clickPointOf(h.host(), "narrow"));
  EXPECT_FALSE(clickPointOf(h.host(), "wide one"));
}

TEST(GeometryReader, SeesItsSize) {
  Harness h(GeometryReader([](Size s) { return View(Text(std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)))); }).frame(120, 80),
            {300, 300});
  EXPECT_TRUE(h.findText("120x80").exists());
}

class Diagonal : public Layout {
 public:
  Size sizeThatFits(ProposedSize, const std::vector<LayoutSubview>& subviews) const override {
    double w = 0, hgt = 0;
    for (auto& s : subviews) {
      Size z = s.sizeThatFits(ProposedSize());
      w += z.width;
      hgt += z.height;
    }
    return {w, hgt};
  }
  void placeSubviews(const Rect& b, ProposedSize, const std::vector<LayoutSubview>& subviews) const override {
    Point at = b.origin();
    for (auto& s : subviews) {
      Size z = s.sizeThatFits(ProposedSize());
      s.place(at, UnitPoint::topLeading(), ProposedSize());
      at = {at.x + z.width, at.y + z.height};
    }
  }
};

TEST(CustomLayout, PlacesSubviews) {
  Harness h(CustomLayout(std::make_shared<Diagonal>(), {Text("one").frame(40, 20, Alignment::topLeading()), Text("two").frame(40, 20, Alignment::topLeading())}), {300, 300});
  Rect a = h.findText("one").frame(), b = h.findText("two").frame();
  EXPECT_NEAR(b.x - a.x, 40, 1e-9);
  EXPECT_NEAR(b.y - a.y, 20, 1e-9);
}

}  // namespace
