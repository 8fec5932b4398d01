// The band under a playground's floating switcher shows the design's own backdrop, not the
// window behind it: a black band above a grey design reads as a gap in the design.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cmath>
#include <string>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/Dashboard/Pulse/LinearPulseDashboardView.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressStyle.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/PlaygroundStage.h"
#include "Skorvel/Playgrounds/PlaygroundWindow.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::playgrounds::test {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

// Within two levels of eight bits a channel (the Linear canvas carries a faint grain).
bool near(QColor pixel, ui::Color expected) {
  // Both sides are compared as whole eight-bit levels: 0.5 becomes 127.5 and rounds away from zero
  // to 128. A channel may then be off by 2 and still match, but 3 fails.
  auto level = [](float v) { return int(std::lround(v * 255)); };
  // Each channel is held to the limit on its own, so one channel that is far off fails the match
  // even when the other two are exact. Alpha is not compared.
  return std::abs(pixel.red() - level(expected.red)) <= 2 && std::abs(pixel.green() - level(expected.green)) <= 2 &&
         std::abs(pixel.blue() - level(expected.blue)) <= 2;
}

// Gives the colour as "#rrggbb", so a failed check says what was painted instead.
std::string shown(QColor c) { return c.name().toStdString(); }

// Paints each listed design in its playground's own window frame at full size, then reads one
// pixel near each side of the band that holds the switcher.
TEST(PlaygroundBackdrop, TheSwitcherBandTakesTheDesignsColour) {
  ui::test::ensureApplication();
  platform::concurrency::ManualExecutor executor;
  // Installed before any root is built, so that work a design posts to the main executor waits for
  // the runUntilIdle calls below and lands at the same point on every run.
  platform::concurrency::setMainExecutor(&executor);
  FixedPlaygroundClock clock(platform::foundation::dateFromUnixSeconds(1'750'000'000));
  struct Case {
    const char* playground;
    const char* variant;
    // Chooses the row that is read: 6 points below the top, or 6 above the bottom, as the
    // dashboard case needs.
    ui::VerticalEdge switcherEdge;
    ui::Color backdrop;
  };
  const Case cases[] = {
      {"settings", "linear", ui::VerticalEdge::top, LinearPalette::canvas},
      {"settings", "vercel", ui::VerticalEdge::top, ui::Color::black()},
      {"dashboard", "linearPulse", ui::VerticalEdge::bottom, LinearPulseDashboardView::background},
      {"missionControl", "atlasPress", ui::VerticalEdge::top, atlaspress::Press::bg},
      {"evaluation", "classic", ui::VerticalEdge::top, EvaluationStyle::bg},
      {"workspace", "vercelAnalytics", ui::VerticalEdge::top, WorkspaceVercelPalette::bg},
      {"workspace", "linearCycle", ui::VerticalEdge::top, ui::Color::black()},
  };
  for (const Case& c : cases) {
    const PlaygroundDescriptor& playground = **findPlayground(c.playground);
    const ui::Size size = playground.window.contentSize;
    {
      // The harness lives in its own block so that it is gone before the executor is drained after
      // it. Work posted while the view is torn down then still runs within this case, not during
      // the next.
      ui::test::Harness h(playgroundContentView(playground.window, playground.makeRoot(c.variant)), size);
      // Each round runs posted work first and then moves the frame clock, so a result that arrives
      // in one round is drawn in it. Three rounds make 900 ms for opening animations to settle.
      for (int i = 0; i < 3; ++i) {
        executor.runUntilIdle();
        h.advance(300ms);
      }
      const QImage picture = h.render(1);
      // Beside the switcher, a few points in from the window's edge.
      const int y = c.switcherEdge == ui::VerticalEdge::top ? 6 : int(size.height) - 6;
      // Both ends of the row are read, so a backdrop that covers only one side of the switcher
      // fails. A window 1440 wide is read at x = 6 and x = 1434.
      for (const int x : {6, int(size.width) - 6}) {
        const QColor pixel = picture.pixelColor(x, y);
        EXPECT_TRUE(near(pixel, c.backdrop)) << c.playground << " " << c.variant << " at (" << x << ", " << y
                                             << "): " << shown(pixel);
      }
    }
    executor.runUntilIdle();
  }
  // The main executor is a pointer to a local, so it is cleared before that local goes out of
  // scope.
  platform::concurrency::setMainExecutor(nullptr);
}

// The design itself keeps the area the switcher leaves: its backdrop lies only behind it.
TEST(PlaygroundBackdrop, TheBackdropLiesBehindTheDesignAndTheSwitcher) {
  ui::test::ensureApplication();
  // Red and blue lie 200 levels apart in two channels, so no pixel can pass for both within the
  // tolerance of 2.
  const ui::Color design = ui::Color::rgb8(200, 0, 0), backdrop = ui::Color::rgb8(0, 0, 200);
  ui::test::Harness h(playgroundStage(ui::Color_(design), ui::VerticalEdge::top, ui::Text("Switcher").frame(100, 30), 10, 8,
                                      ui::Color_(backdrop)),
                      {400, 300});
  const QImage picture = h.render(1);
  // The two points share the column x = 20, so only the height tells them apart: y = 20 falls in
  // the switcher's band, y = 200 well below it in the design.
  EXPECT_TRUE(near(picture.pixelColor(20, 20), backdrop)) << shown(picture.pixelColor(20, 20));
  EXPECT_TRUE(near(picture.pixelColor(20, 200), design)) << shown(picture.pixelColor(20, 200));
  EXPECT_TRUE(h.findText("Switcher").exists());
}

}  // namespace
}  // namespace skorvel::playgrounds::test
