// The parts of the first-trace setup page that the first-run window must leave in view: they lie
// where the shell draws them, and the window placed by them keeps clear of them on the common
// screen sizes.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "Skorvel/App/MainWindowPlacement.h"
#include "Skorvel/App/OnboardingWindows.h"
#include "Skorvel/Shell/Root/SetupPageLandmarks.h"

namespace {

namespace ui = platform::ui;
using namespace skorvel;
using skorvel::shell::CommandCenterView;
using skorvel::shell::setupPageLandmarks;

constexpr PlacementSize screens[] = {{1280, 800}, {1440, 900}, {1600, 1000}, {1920, 1080}};

// Within half a point: text widths differ by fractions of a point from one font load to another.
bool inside(const ui::Rect& r, const PlacementRect& area) {
  constexpr double slack = 0.5;
  return r.x >= area.x - slack && r.y >= area.y - slack && r.x + r.width <= area.maxX() + slack &&
         r.y + r.height <= area.maxY() + slack;
}

bool overlaps(const PlacementRect& a, const PlacementRect& b) {
  return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

TEST(SetupPageLandmarks, HoldTheListeningAddressAndEveryStepsStateAtTheFourScreenSizes) {
  for (const auto& screen : screens) {
    const PlacementSize window = MainWindowPlacement::defaultContentSize({0, 0, screen.width, screen.height});
    SCOPED_TRACE(::testing::Message() << window.width << "x" << window.height);
    shelltest::Fixture f;
    f.signIn();
    f.startReceiver();
    ui::test::Harness h(f.wrap(CommandCenterView{}), {window.width, window.height});
    f.scope.manual.runUntilIdle();
    h.settle();
    const auto landmarks = setupPageLandmarks({0, 0, window.width, window.height}, false, false);
    ASSERT_EQ(landmarks.size(), 2u);
    const PlacementRect& header = landmarks[0];
    const PlacementRect& states = landmarks[1];
    const auto listening = h.findTextContaining("Listening at http://");
    ASSERT_TRUE(listening.exists()) << h.dump();
    EXPECT_TRUE(inside(listening.frame(), header));
    EXPECT_TRUE(inside(h.findText("LISTENING").frame(), header));
    std::size_t labels = 0;
    for (const char* label : {"CURRENT", "WAITING", "DONE"})
      for (const auto& found : h.findAllText(label)) {
        ++labels;
        const ui::Rect r = found.frame();
        EXPECT_TRUE(inside(r, states)) << label << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                                       << " column " << states.x << "," << states.y << " " << states.width << "x"
                                       << states.height;
      }
    EXPECT_EQ(labels, 4u);
    f.app.stopOTLPReceiver();
  }
}

TEST(SetupPageLandmarks, FollowTheCollapsedSidebarAndTheErrorBanner) {
  const PlacementRect content{100, 50, 1232, 752};
  const auto open = setupPageLandmarks(content, false, false);
  const auto collapsed = setupPageLandmarks(content, true, false);
  const auto banner = setupPageLandmarks(content, false, true);
  EXPECT_LT(collapsed[1].x, open[1].x);
  EXPECT_EQ(banner[0].maxY(), open[0].maxY() + CommandCenterView::errorBannerHeight);
  EXPECT_EQ(open[0].x, content.x);
  EXPECT_EQ(open[0].width, content.width);
  EXPECT_LE(open[1].maxY(), content.maxY());
}

// The first-run window at its own size, with room for a window manager's title bar above it.
TEST(FirstRunWindowPlacement, LeavesTheSetupPagesHeaderAndStatesInViewAtTheFourScreenSizes) {
  constexpr double titleBar = 30;
  const PlacementSize own{560, 420};
  for (const auto& size : screens) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    const PlacementRect screen{0, 0, size.width, size.height};
    const PlacementRect main = MainWindowPlacement::defaultContentFrame(screen);
    const auto keepClear = setupPageLandmarks(main, false, false);
    const PlacementRect frame = besideFrame(main, own, screen, keepClear);
    const PlacementRect decorated{frame.x, frame.y - titleBar, frame.width, frame.height + titleBar};
    for (const auto& part : keepClear) EXPECT_FALSE(overlaps(decorated, part));
    EXPECT_GE(frame.x, screen.x);
    EXPECT_LE(frame.maxX(), screen.maxX());
    // No room beside the main window at these sizes: it takes the lower edge.
    EXPECT_EQ(frame.maxY(), screen.maxY());
  }
}

}  // namespace
