// The parts of the first-trace setup page that the first-run window must leave in view: they lie
// where the shell draws them, and the window placed by them keeps clear of them on the common
// screen sizes.
#include <gtest/gtest.h>

#include <string>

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
    ASSERT_EQ(landmarks.size(), 3u);
    const PlacementRect& header = landmarks[0];
    const PlacementRect& states = landmarks[1];
    const PlacementRect& exporter = landmarks[2];
    // The first step's exporter lines, the step's very instructions.
    const auto lines = h.findTextContaining("OTEL_EXPORTER_OTLP_ENDPOINT=");
    ASSERT_TRUE(lines.exists()) << h.dump();
    const ui::Rect r = lines.frame();
    EXPECT_TRUE(inside(r, exporter)) << "lines at " << r.x << "," << r.y << " " << r.width << "x" << r.height << " block "
                                     << exporter.x << "," << exporter.y << " " << exporter.width << "x" << exporter.height;
    EXPECT_NE(lines.text().find("OTEL_EXPORTER_OTLP_PROTOCOL="), std::string::npos) << lines.text();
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
  ui::test::ensureApplication();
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

// The first-run window as its controller places it, with a window manager's title bar above it:
// clear of the header, the states and the exporter lines, on the screen, at its own height where
// that fits beside them and never below what its content needs.
TEST(FirstRunWindowPlacement, LeavesTheSetupPagesHeaderStatesAndExporterLinesInViewAtTheFourScreenSizes) {
  constexpr double titleBar = 30;
  const PlacementSize own = OnboardingWindowController::contentSize;
  const double shortest = OnboardingWindowController::shortestContentHeight;
  struct Case {
    PlacementSize screen;
    bool ownHeight;  // its 420 points fit beside what must stay in view
  };
  const Case cases[] = {{{1280, 800}, false}, {{1440, 900}, false}, {{1600, 1000}, true}, {{1920, 1080}, true}};
  ui::test::ensureApplication();  // the landmarks measure the page's texts
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.width << "x" << c.screen.height);
    const PlacementRect screen{0, 0, c.screen.width, c.screen.height};
    const PlacementRect main = MainWindowPlacement::defaultContentFrame(screen);
    const auto keepClear = setupPageLandmarks(main, false, false);
    const PlacementRect frame =
        besideFrame(main, {own.width, own.height + titleBar}, screen, keepClear, shortest + titleBar);
    SCOPED_TRACE(::testing::Message() << "frame " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height
                                      << " lines " << keepClear[2].x << "," << keepClear[2].y << " " << keepClear[2].width
                                      << "x" << keepClear[2].height);
    for (const auto& part : keepClear) EXPECT_FALSE(overlaps(frame, part));
    EXPECT_GE(frame.x, screen.x);
    EXPECT_LE(frame.maxX(), screen.maxX());
    EXPECT_GE(frame.y, screen.y);
    EXPECT_LE(frame.maxY(), screen.maxY());
    EXPECT_GE(frame.height, shortest + titleBar);
    EXPECT_EQ(frame.height == own.height + titleBar, c.ownHeight);
  }
}

}  // namespace
