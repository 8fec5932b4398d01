// A beat's phase runs on the frame clock from when it appears, even when its screen renders in
// the same frame without an animation, and rests under reduce motion.
#include <gtest/gtest.h>

#include <chrono>

#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/PlaygroundBeat.h"

namespace skorvel::playgrounds::test {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

// A screen that changes its own state as it appears. Its second render comes without an animation,
// which is the moment a repeating beat could be stopped.
struct RefreshingScreen {
  bool reduceMotion = false;
  struct State {
    int refreshed = 0;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    // The opacity is 1 - phase, so the test can read the phase from the laid-out view: an opacity
    // of 0.75 means a phase of 0.25.
    ui::View beat = ui::View(PlaygroundBeat{.name = "halo",
                                            .animation = ui::Animation::linear(1).repeatForever(false),
                                            .content = [](double phase) {
                                              return ui::Circle().frame(8, 8).accessibilityLabel("halo").opacity(1 - phase);
                                            },
                                            .restingPhase = 0.25});
    return ui::VStack({ui::Text("refreshed " + std::to_string(s.refreshed)), beat})
        .reduceMotion(reduceMotion)
        .onAppear([st] { st.update([](State& v) { ++v.refreshed; }); });
  }
};

TEST(PlaygroundBeat, RunsFromItsAppearanceAndRestsUnderReduceMotion) {
  ui::test::ensureApplication();
  {
    ui::test::Harness h(ui::View(RefreshingScreen{}), {200, 200});
    h.advance(16ms);
    double lowest = 1, highest = 0;
    // Eight steps of 130 ms cover 1040 ms, a little more than the one-second cycle. A running beat
    // thus passes both near 0 and near 1, while a stopped one gives a single opacity that cannot
    // meet both bounds below.
    for (int i = 0; i < 8; ++i) {
      h.advance(130ms);
      const double o = h.findLabel("halo").opacity();
      lowest = std::min(lowest, o), highest = std::max(highest, o);
    }
    EXPECT_LT(lowest, 0.3);
    EXPECT_GT(highest, 0.7);
  }
  ui::test::Harness still(ui::View(RefreshingScreen{.reduceMotion = true}), {200, 200});
  still.advance(500ms);
  EXPECT_NEAR(still.findLabel("halo").opacity(), 0.75, 1e-9);
  // At rest the beat must ask for no more frames, or an idle window would keep drawing.
  EXPECT_FALSE(still.host().needsFrame());
}

}  // namespace
}  // namespace skorvel::playgrounds::test
