// A bar at the top or bottom edge takes its own strip and the main view is laid out in the rest:
// nothing of the main view lies under the bar, whatever the window's height.
#include <gtest/gtest.h>

#include "Platform/UI/SafeAreaInset.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

namespace platform::ui {
namespace {

View filling(std::string label) {
  return VStack(0, {Text(label + " top"), Spacer(), Text(label + " bottom")})
      .frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity});
}

TEST(SafeAreaInset, TheMainViewGetsWhatTheBarLeaves) {
  test::ensureApplication();
  struct Case {
    VerticalEdge edge;
    Size size;
  };
  for (const Case& c : {Case{VerticalEdge::top, {800, 600}}, Case{VerticalEdge::bottom, {800, 600}},
                        Case{VerticalEdge::top, {500, 90}}}) {
    SCOPED_TRACE(c.edge == VerticalEdge::top ? "top" : "bottom");
    View bar = Text("Switcher").frame(200, 40).padding(c.edge == VerticalEdge::top ? Edge::top : Edge::bottom, 30);
    test::Harness h(safeAreaInset(filling("design"), c.edge, bar, 8), c.size);
    const Rect switcher = h.findText("Switcher").frame();
    EXPECT_NEAR(switcher.midX(), c.size.width / 2, 1);
    if (c.edge == VerticalEdge::top) EXPECT_NEAR(switcher.minY(), 30 + (40 - switcher.height) / 2, 1);
    else EXPECT_NEAR(switcher.maxY(), c.size.height - 30 - (40 - switcher.height) / 2, 1);
    for (const char* text : {"design top", "design bottom"}) {
      const Rect r = h.findText(text).frame();
      SCOPED_TRACE(text);
      if (c.edge == VerticalEdge::top) EXPECT_GE(r.minY(), 30 + 40 + 8 - 0.5);
      else EXPECT_LE(r.maxY(), c.size.height - 30 - 40 - 8 + 0.5);
      EXPECT_FALSE(r.intersects(switcher));
    }
  }
}

TEST(SafeAreaInset, TheBarAndTheMainViewEachGetTheirOwnTaps) {
  test::ensureApplication();
  int barTaps = 0, mainTaps = 0;
  View main = Color_(Color::white()).onTapGesture([&] { ++mainTaps; });
  View bar = Color_(Color::black()).frame(100, 20).onTapGesture([&] { ++barTaps; });
  test::Harness h(safeAreaInset(main, VerticalEdge::bottom, bar), {200, 100});
  h.click({100, 90});
  h.click({100, 40});
  EXPECT_EQ(barTaps, 1);
  EXPECT_EQ(mainTaps, 1);
}

}  // namespace
}  // namespace platform::ui
