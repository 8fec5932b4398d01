// Layout behaviour: stacks sharing space, spacers, frames, padding, fixed size and ZStacks.
#include <gtest/gtest.h>

#include <cctype>

#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

View box(double w, double h) { return Rectangle().frame(w, h); }

TEST(Layout, SpacerTakesWhatTheFixedChildrenLeave) {
  Harness h(HStack(0, {box(50, 20).id("a"), Spacer(), Text("end").fixedSize()}).frame(300, 40), {300, 40});
  Rect a = h.findText("end").frame();
  EXPECT_DOUBLE_EQ(a.maxX(), 300);
}

TEST(Layout, TwoSpacersShareEqually) {
  Harness h(HStack(0, {Spacer(), Text("mid"), Spacer()}).frame(400, 40), {400, 40});
  Rect m = h.findText("mid").frame();
  EXPECT_NEAR(m.midX(), 200, 0.01);
}

TEST(Layout, SpacerMinimumLengthHoldsWhenCrowded) {
  Harness h(HStack(0, {Text("a").frame(100, 10, Alignment::leading()), Spacer(30), Text("x")}).frame(120, 20), {120, 20});
  Rect a = h.findText("a").frame(), t = h.findText("x").frame();
  EXPECT_NEAR(t.x - (a.x + 100), 30, 1e-9);  // the spacer keeps its 30 even though the row overflows
}

TEST(Layout, TextsBesideSpacersGetTheirWidthBeforeTheSpacers) {
  // A one-line text next to a spacer keeps its full width; labels between spacers do not wrap.
  const std::string longText = "Demo Release Gate with a long name";
  Harness one(HStack(8, {Text("Suite").frame(92, std::nullopt), Spacer(0), Text(longText).lineLimit(1)}).frame(360, 20),
              {360, 20});
  const double ideal = one.findText(longText).frame().width;
  Harness alone(Text(longText).fixedSize(), {600, 20});
  EXPECT_NEAR(ideal, alone.findText(longText).frame().width, 0.5);

  Views days;
  for (const char* d : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}) {
    days.push_back(Text(d));
    if (std::string_view(d) != "Sun") days.push_back(Spacer());
  }
  Harness axis(HStack(0, std::move(days)).frame(228, 40), {228, 40});
  EXPECT_LT(axis.findText("Mon").frame().height, 20);  // one line
  EXPECT_NEAR(axis.findText("Sun").frame().maxX(), 228, 0.5);
}

TEST(Layout, FlexibleChildrenShareByFlexibility) {
  // The least flexible child is served first; the two flexible fills split the rest.
  Harness h(HStack(0, {box(100, 10), Color_(Color::black()).id("l"), Color_(Color::white()).id("r")}).frame(300, 10),
            {300, 10});
  auto* root = h.host().rootElement();
  std::vector<Rect> fills;
  root->visit([&](Element& e) {
    if (std::string(e.node->debugName()) == "Color") fills.push_back(e.frame);
  });
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_DOUBLE_EQ(fills[0].width, 100);
  EXPECT_DOUBLE_EQ(fills[1].width, 100);
  EXPECT_DOUBLE_EQ(fills[1].x, 200);
}

TEST(Layout, LayoutPriorityServesFirst) {
  Harness h(HStack(0, {Color_(Color::black()).layoutPriority(1).id("p"), Color_(Color::white()).frame(FrameBounds{.minWidth = 40})})
                .frame(300, 10),
            {300, 10});
  std::vector<Rect> fills;
  h.host().rootElement()->visit([&](Element& e) {
    if (std::string(e.node->debugName()) == "Color") fills.push_back(e.frame);
  });
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_DOUBLE_EQ(fills[0].width, 260);  // the other keeps only its minimum
}

TEST(Layout, PaddingAddsItsInsets) {
  Harness h(VStack({Text("pad").padding(EdgeInsets{1, 2, 3, 4})}).fixedSize(), {400, 400});
  Rect t = h.findText("pad").frame();
  Size whole = h.host().rootElement()->frame.size();
  EXPECT_DOUBLE_EQ(whole.width, t.width + 6);
  EXPECT_DOUBLE_EQ(whole.height, t.height + 4);
}

struct FrameCase {
  const char* name;
  FrameBounds bounds;
  double proposed;
  double childIdeal;
  double expected;
};

class FlexibleFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FlexibleFrame, WidthFollowsBoundsAndProposal) {
  const auto& c = GetParam();
  // A fixed-size child of `childIdeal` inside the flexible frame, offered `proposed`.
  View v = box(c.childIdeal, 10).frame(c.bounds).frame(c.proposed, 10, Alignment::leading());
  Harness h(v, {1000, 100});
  Rect f;
  h.host().rootElement()->visit([&](Element& e) {
    if (std::string(e.node->debugName()) == "FlexFrame") f = e.frame;
  });
  EXPECT_DOUBLE_EQ(f.width, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, FlexibleFrame,
    ::testing::Values(FrameCase{"maxWidth infinity fills", {.maxWidth = infinity}, 300, 50, 300},
                      FrameCase{"maxWidth caps", {.maxWidth = 120}, 300, 50, 120},
                      FrameCase{"minWidth raises", {.minWidth = 80}, 300, 50, 80},
                      FrameCase{"min and max clamp the proposal", {.minWidth = 80, .maxWidth = 200}, 150, 50, 150},
                      FrameCase{"child wider than max is still bounded", {.maxWidth = 40}, 300, 50, 40},
                      FrameCase{"min beats a smaller proposal", {.minWidth = 250}, 200, 50, 250}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (auto& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Layout, FrameAlignsItsChild) {
  Harness h(Text("tl").frame(200, 100, Alignment::topLeading()), {200, 100});
  Rect t = h.findText("tl").frame();
  EXPECT_DOUBLE_EQ(t.x, 0);
  EXPECT_DOUBLE_EQ(t.y, 0);
  Harness b(Text("br").frame(200, 100, Alignment::bottomTrailing()), {200, 100});
  Rect r = b.findText("br").frame();
  EXPECT_NEAR(r.maxX(), 200, 1e-9);
  EXPECT_NEAR(r.maxY(), 100, 1e-9);
}

TEST(Layout, VStackAlignmentAndSpacing) {
  Harness h(VStack(HAlign::leading, 10, {Text("short"), Text("a much longer line")}), {400, 200});
  Rect a = h.findText("short").frame(), b = h.findText("a much longer line").frame();
  EXPECT_DOUBLE_EQ(a.x, b.x);
  EXPECT_NEAR(b.y - a.maxY(), 10, 1e-9);
  Harness t(VStack(HAlign::trailing, 0, {Text("short"), Text("a much longer line")}), {400, 200});
  EXPECT_NEAR(t.findText("short").frame().maxX(), t.findText("a much longer line").frame().maxX(), 1e-9);
}

TEST(Layout, ZStackAlignsEveryLayer) {
  Harness h(ZStack(Alignment::bottomTrailing(), {box(100, 100), Text("corner")}), {100, 100});
  Rect t = h.findText("corner").frame();
  EXPECT_NEAR(t.maxX(), 100, 1e-9);
  EXPECT_NEAR(t.maxY(), 100, 1e-9);
}

TEST(Layout, BackgroundTakesTheContentSize) {
  Harness h(Text("label").padding(8).background(Color::black()), {300, 300});
  Rect t = h.findText("label").frame();
  Rect whole = h.host().rootElement()->frame;
  EXPECT_NEAR(whole.width, t.width + 16, 1e-9);
}

TEST(Layout, OffsetMovesWithoutChangingLayout) {
  Harness h(HStack(0, {Text("a").offset(10, 5), Text("b")}), {300, 100});
  Harness base(HStack(0, {Text("a"), Text("b")}), {300, 100});
  EXPECT_NEAR(h.findText("a").frame().x, base.findText("a").frame().x + 10, 1e-9);
  EXPECT_NEAR(h.findText("b").frame().x, base.findText("b").frame().x, 1e-9);
}

TEST(Layout, EmptyViewsTakeNoSpacing) {
  Harness h(VStack(0, {Text("a"), If(false, Text("hidden")), Text("b")}).fixedSize(), {300, 300});
  EXPECT_NEAR(h.findText("b").frame().y, h.findText("a").frame().maxY(), 1e-9);
  EXPECT_FALSE(h.findText("hidden").exists());
}

TEST(Layout, DividerFollowsItsStack) {
  Harness h(VStack(0, {Text("x"), Divider(), Text("y")}).frame(200, 100), {200, 100});
  Rect d;
  h.host().rootElement()->visit([&](Element& e) {
    if (std::string(e.node->debugName()) == "Divider") d = e.frame;
  });
  EXPECT_DOUBLE_EQ(d.height, 1);
  EXPECT_DOUBLE_EQ(d.width, 200);
}

TEST(Layout, FirstBaselineAlignmentLinesUpTexts) {
  Harness h(HStack(VAlign::firstTextBaseline, 4, {Text("Big").font(Font::system(30)), Text("small").font(Font::system(10))}),
            {400, 100});
  Rect big = h.findText("Big").frame(), small = h.findText("small").frame();
  // Baselines: top + ascent; the small text sits lower.
  EXPECT_GT(small.y, big.y + 10);
}

// Grids: columns take their widest single cell; a spanning cell wider than its columns widens them.
struct GridSpanCase {
  const char* name;
  double a, b, spanning;        // widths of the two single cells and of the cell spanning both
  double widthA, widthB;        // expected column widths (spacing 10)
};

class GridSpans : public ::testing::TestWithParam<GridSpanCase> {};

TEST_P(GridSpans, ColumnWidths) {
  const auto& c = GetParam();
  Harness h(Grid(HAlign::leading, 10, 0,
                 {GridRow({box(c.a, 10).id("a"), box(c.b, 10).id("b"), box(5, 10).id("c")}),
                  GridRow({gridCellColumns(box(c.spanning, 10), 2), box(5, 10)})})
                .fixedSize(),
            {600, 100});
  std::vector<Rect> boxes;
  h.host().rootElement()->visit([&](Element& e) {
    if (std::string(e.node->debugName()) == "Frame") boxes.push_back(e.frame);
  });
  ASSERT_EQ(boxes.size(), 5u);
  // The third column starts after both (widened) columns and their spacing.
  EXPECT_NEAR(boxes[2].x - boxes[0].x, c.widthA + 10 + c.widthB + 10, 1e-9) << c.name;
  EXPECT_NEAR(boxes[1].x - boxes[0].x, c.widthA + 10, 1e-9) << c.name;
  EXPECT_NEAR(boxes[4].x, boxes[2].x, 1e-9) << c.name;  // the last cells share the third column
}

INSTANTIATE_TEST_SUITE_P(Grid, GridSpans,
                         ::testing::Values(GridSpanCase{"narrow span leaves the columns", 40, 60, 80, 40, 60},
                                           GridSpanCase{"exact fit", 40, 60, 110, 40, 60},
                                           GridSpanCase{"wide span shares the extra", 40, 60, 150, 60, 80},
                                           GridSpanCase{"span over empty-width columns", 0, 0, 50, 20, 20}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (auto& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A stack placed at the size it answered keeps the children's sizes from that answer: rows of
// a scroll view's content are not squeezed to share the content's own height.
TEST(Layout, StackPlacedAtItsIdealSizeKeepsItsChildren) {
  const std::string words = "one two three four five six seven";
  Harness h(ScrollView(VStack(0, {Text(words).frame(60, std::nullopt),
                                  Color_(Color::black()).frame(FrameBounds{.minHeight = 10, .maxHeight = infinity})})),
            {200, 400});
  Harness free(Text(words).frame(60, std::nullopt).fixedSize(false, true), {200, 400});
  // The wrapped text keeps all its lines; the fill its ideal height under it.
  EXPECT_NEAR(h.findText(words).frame().height, free.findText(words).frame().height, 1e-9);
  EXPECT_GT(h.findText(words).frame().height, 40);
}

// A frame around a scroll view's content offers the stack in it its ideal height again, as a
// number: offered exactly its ideal length, the stack keeps its children's ideal lengths (a
// wrapped text keeps every line beside a greedy sibling, nothing is left over to centre it in),
// as the stack placed alone does.
TEST(Layout, StackOfferedItsIdealLengthKeepsItsChildren) {
  const std::string words = "one two three four five six seven";
  auto stack = [&] {
    return VStack(HAlign::leading, 0,
                  {Text(words).frame(60, std::nullopt), Color_(Color::black()).frame(FrameBounds{.minHeight = 10, .maxHeight = infinity})});
  };
  Harness free(Text(words).frame(60, std::nullopt).fixedSize(false, true), {200, 400});
  const double wrapped = free.findText(words).frame().height;
  ASSERT_GT(wrapped, 40);
  struct Case {
    const char* what;
    View content;
  };
  for (const Case& c : {Case{"flexible frame", stack().frame(FrameBounds{.maxWidth = infinity, .alignment = Alignment::leading()})},
                        Case{"width alone", stack().frame(120, std::nullopt)},
                        Case{"padded flexible frame", stack().frame(FrameBounds{.maxWidth = infinity}).padding(8)}}) {
    SCOPED_TRACE(c.what);
    Harness h(ScrollView(c.content), {200, 400});
    const Rect text = h.findText(words).frame();
    EXPECT_NEAR(text.height, wrapped, 1e-9);
    EXPECT_NEAR(text.y, c.what == std::string("padded flexible frame") ? 8 : 0, 1e-9);
  }
}

}  // namespace
