// The playground root over a small fleet: the chrome bar's pills and counter, the digit keys,
// stepping with "," and "." and the chevrons (wrapping), picking a session from a design, and an
// empty fleet.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"
#include "Skorvel/Playgrounds/SessionDetail/ChromeBar.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundRootView.h"
#include "tests/Skorvel/Playgrounds/SessionDetail/SessionDetailFixtures.h"

namespace skorvel::test {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

// Checks the playground's chrome in two ways. The bar's index arithmetic and counter text are
// called directly, while the rest mounts the whole root in a harness, sends keys or presses
// buttons, moves the harness clock on by 400 ms and then reads the texts on screen. The fixture
// only makes sure an application exists and builds roots, so each test starts from its own harness
// and shares no selection with the others. Picking and index resolution are asked of the view
// value itself, without rendering it.
TEST(ChromeBar, StepsWrapAndTheCounterReadsPositionAndRuntime) {
  struct Case {
    std::int64_t index, count, previous, next;
  };
  // Both ends wrap: index 0 of 12 steps back to 11, and 11 steps forward to 0. A lone session is
  // its own neighbour, and with a count of 0 the index comes back unchanged (3 stays 3), so
  // stepping must not take a remainder by the count there.
  for (const Case& c : {Case{0, 12, 11, 1}, Case{11, 12, 10, 0}, Case{0, 1, 0, 0}, Case{3, 0, 3, 3}}) {
    EXPECT_EQ(ChromeBar::previousIndex(c.index, c.count), c.previous) << c.index << " of " << c.count;
    EXPECT_EQ(ChromeBar::nextIndex(c.index, c.count), c.next) << c.index << " of " << c.count;
  }
  ChromeBar bar{.variant = ui::Binding<SessionDetailVariant>::constant(SessionDetailVariant::vitals),
                .sessionIndex = ui::Binding<std::int64_t>::constant(2),
                .sessionCount = 12,
                .currentSession = fixtureSession({.id = "x", .runtime = TraceRuntimeFilter::mlx})};
  // The index is zero-based and the counter one-based, so index 2 reads as 3.
  EXPECT_EQ(bar.counterText(), "3/12 \u00B7 MLX");
  bar.sessionCount = 0;
  bar.currentSession.reset();
  // The binding still holds 2 here; a count of 0 overrides it, and without a session the runtime
  // part goes along with its separator.
  EXPECT_EQ(bar.displayIndex(), 0);
  EXPECT_EQ(bar.counterText(), "0/0");
  EXPECT_EQ(ChromeBar::keyHint(0), "Ctrl+1");
}

class SessionDetailRootTest : public ::testing::Test {
 protected:
  SessionDetailRootTest() { ui::test::ensureApplication(); }

  static ui::View root(std::shared_ptr<const SessionDetailPlaygroundFleet> fleet,
                       SessionDetailVariant initial = SessionDetailVariant::timeline) {
    // The initial design is a parameter, but the view gets the shared follow-up store through the
    // environment, as every harness built from this helper does.
    return ui::View(SessionDetailPlaygroundRootView{.fleet = std::move(fleet), .initialVariant = initial})
        .environment(SessionFollowUpStore::shared());
  }
  bool shows(ui::test::Harness& h, std::string_view text) { return h.findText(text).exists(); }
};

TEST_F(SessionDetailRootTest, DigitsPickDesignsAndCommaAndPeriodStepWrapping) {
  ui::test::Harness h(root(fixtureFleet()), {1400, 900});
  EXPECT_TRUE(shows(h, "1/3 \u00B7 Ollama"));  // worst first
  EXPECT_TRUE(shows(h, "\u2500  Timeline"));
  EXPECT_TRUE(h.findText("Timeline").exists());  // the pill

  // Three sessions, starting at index 0: the comma wraps to the last, then one period wraps back
  // to the first and a second reaches 2/3.
  EXPECT_TRUE(h.key(','));
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "3/3 \u00B7 MLX"));
  EXPECT_TRUE(h.key('.'));
  h.advance(400ms);
  EXPECT_TRUE(h.key('.'));
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "2/3 \u00B7 LMS"));

  EXPECT_TRUE(h.key('3'));
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "\u00B6  Reader"));
  EXPECT_TRUE(shows(h, "2/3 \u00B7 LMS"));  // a new design keeps the session
  // The same digit choice works bare and with the command modifier, so 5 is tried in the second
  // form.
  EXPECT_TRUE(h.key('5', ui::EventModifiers::command));
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "\u2263  Ledger"));
  // No design answers to 9 or 0. The root must report such keys as unhandled and leave the current
  // design alone, which the Ledger check below confirms.
  EXPECT_FALSE(h.key('9'));
  EXPECT_FALSE(h.key('0'));
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "\u2263  Ledger"));
}

TEST_F(SessionDetailRootTest, ChevronsAndPillsGoThroughTheRoot) {
  ui::test::Harness h(root(fixtureFleet()), {1400, 900});
  ASSERT_TRUE(h.press("Previous session  (,)"));
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "3/3 \u00B7 MLX"));
  ASSERT_TRUE(h.press("Next session  (.)"));
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "1/3 \u00B7 Ollama"));
  ASSERT_TRUE(h.press("Reel"));
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "\u22B3  Reel"));
  EXPECT_TRUE(shows(h, "Ctrl+8"));
}

TEST_F(SessionDetailRootTest, PickingASessionFindsItAmongTheOrderedOnesOrStays) {
  SessionDetailPlaygroundRootView view{.fleet = fixtureFleet()};
  // The sessions passed in are built afresh with just an id, so the match cannot depend on their
  // being the fleet's own objects. The indices count in the fleet's worst-first order, hence 2 for
  // the calm one.
  EXPECT_EQ(view.pickSession(fixtureSession({.id = "calm"})), 2);
  EXPECT_EQ(view.pickSession(fixtureSession({.id = "worst"})), 0);
  EXPECT_EQ(view.pickSession(fixtureSession({.id = "stranger"})), std::nullopt);
  // An index beyond the fleet wraps instead of being clamped: 4 in a fleet of three gives 1, the
  // slow session, where clamping would give the calm one at 2.
  EXPECT_EQ(view.currentSession({.variant = SessionDetailVariant::atlas, .sessionIndex = 4})->id(), fixtureID("slow"));
}

TEST_F(SessionDetailRootTest, AnEmptyFleetShowsTheChromeAtZeroAndSteppingDoesNothing) {
  ui::test::Harness h(root(SessionDetailPlaygroundFleet::make({}, {}, {})), {1400, 900});
  EXPECT_TRUE(shows(h, "0/0"));
  EXPECT_FALSE(shows(h, "\u2500  Timeline"));
  h.key(',');
  // The chevron is still there to press with no sessions; only its effect is gone.
  ASSERT_TRUE(h.press("Next session  (.)"));
  h.key('4');
  h.advance(400ms);
  EXPECT_TRUE(shows(h, "0/0"));
}

}  // namespace
}  // namespace skorvel::test
