// The dashboard playground: its window, its designs in switcher order, the fixed demo data, and
// digits and arrows over the root with a real application state.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundHost.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
// A fixed time in seconds, so that every timestamp derived from it can be compared exactly.
constexpr platform::foundation::Date kNow = 1'750'000'000;

TEST(DashboardPlaygroundHost, WindowAndDesignsInSwitcherOrder) {
  // The lookup result wraps a pointer to the descriptor, hence the double dereference below.
  auto found = playgrounds::findPlayground("dashboard");
  ASSERT_TRUE(found);
  const auto& d = **found;
  EXPECT_EQ(d.window.title, "Dashboard \u2014 Design Playground");
  EXPECT_EQ(d.window.contentSize, (ui::Size{1440, 900}));
  EXPECT_EQ(d.window.minimumSize, (ui::Size{1280, 800}));
  std::string order;
  // Joining the names into one string checks the count, the order and both names of each design at
  // once. The digit and "n of 7" tests below depend on this order.
  for (const auto& v : d.variants) order += v.rawValue + "=" + v.shortTitle + ";";
  EXPECT_EQ(order, "linear=Classic;liveOps=Live Ops;observatory=Observatory;edge=Edge;flow=Flow;command=Command;linearPulse=Pulse;");
}

TEST(DashboardPlaygroundDemoData, MetricsAreFixed) {
  const DashboardMetrics m = makeDashboardDemoMetrics();
  EXPECT_EQ(m.totalTraces, 1284);
  EXPECT_EQ(m.totalSpans, 18432);
  EXPECT_DOUBLE_EQ(m.p95Duration, 0.902);
  EXPECT_DOUBLE_EQ(m.ttftP99, 0.51);
  // The tail figures are multiples of a base value: 0.21 * 2.5 is 0.525 s, and 0.012 * 4 is 0.048
  // s.
  EXPECT_DOUBLE_EQ(m.decodeP95, 0.21 * 2.5);
  EXPECT_DOUBLE_EQ(m.queueP99, 0.012 * 4);
  EXPECT_EQ(m.anomalyCount, 2);
  EXPECT_EQ(m.recommendationCount, 4);
}

TEST(DashboardPlaygroundDemoData, NineSessionsNewestFirst) {
  const auto sessions = makeDashboardDemoSessions(kNow);
  ASSERT_EQ(sessions.size(), 9u);
  struct Case {
    int k;
    std::string id;
    std::optional<std::string> model;
    bool simulator;
  };
  // The chosen rows cover the exceptions: 0 has an id of its own form, 2 is a simulator, 4 has no
  // model, and 8 has the same model as 2 on a real device.
  for (const Case& c : {Case{0, "a1b2-c3d4-e5f6", "llama-3.1-8b-instruct", false}, Case{1, "sess-1-2f9c", "phi-3-mini", false},
                        Case{2, "sess-2-2f9c", "gemma-2b-it", true}, Case{4, "sess-4-2f9c", std::nullopt, false},
                        Case{8, "sess-8-2f9c", "gemma-2b-it", false}}) {
    const auto& s = sessions[std::size_t(c.k)];
    EXPECT_EQ(s.id, c.id);
    // Sessions start 540 seconds apart, counting back from kNow: row 0 at 540 s before it and row
    // 8 at 4860 s.
    EXPECT_DOUBLE_EQ(s.startedAt, kNow - 540.0 * (c.k + 1)) << c.k;
    ASSERT_EQ(s.inferenceSamples.size(), 8u);
    EXPECT_DOUBLE_EQ(s.inferenceSamples[0].latencyMs, 212 + 7.0 * c.k);
    EXPECT_DOUBLE_EQ(s.inferenceSamples[7].timestamp, s.startedAt + 280);
    // A session ends when its last call does. For row 2 that call starts at 280 s and takes 388 +
    // 14 = 402 ms, so the end is 280.402 s after the start.
    EXPECT_DOUBLE_EQ(s.endedAt, s.startedAt + 280 + (388 + 7.0 * c.k) / 1000);
    EXPECT_EQ(s.inferenceSamples[3].modelName, c.model) << c.k;
    EXPECT_EQ(s.device.isSimulator, c.simulator) << c.k;
    ASSERT_EQ(s.llmGenerations.size(), 1u);
    ASSERT_EQ(s.llmGenerations[0].points.size(), 1u);
    EXPECT_DOUBLE_EQ(s.llmGenerations[0].points[0].tokensPerSecond, 30.0 + c.k);
  }
  EXPECT_EQ(sessions[0].device.name, "Orrin Tablet");
  EXPECT_EQ(sessions[0].device.osVersion, "17.4");
  std::set<std::string> names;
  for (const auto& s : sessions) names.insert(s.device.name);
  // A set drops duplicates, so nine entries mean that no two sessions share a device name.
  EXPECT_EQ(names.size(), 9u);
}

TEST(DashboardPlaygroundDemoData, ReadsThePlaygroundClock) {
  // The clock is passed to nothing: while this object lives, the demo data function picks it up by
  // itself.
  playgrounds::FixedPlaygroundClock clock(kNow);
  EXPECT_EQ(makeDashboardPlaygroundDemoData().sessions, makeDashboardDemoSessions(kNow));
}

// Runs the playground root on a hand-driven main executor and simulated time, so queued work and
// animations move only when settle() drives them.
class DashboardPlaygroundRootTest : public ::testing::Test {
 protected:
  DashboardPlaygroundRootTest() {
    ui::test::ensureApplication();
    // The main executor is global and has to be in place before open() builds the root.
    platform::concurrency::setMainExecutor(&executor);
  }
  ~DashboardPlaygroundRootTest() override {
    // The order matters: the views go first, then the work they left queued runs, and only then is
    // the global pointer cleared, before the executor itself is destroyed.
    harness.reset();
    executor.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
  }
  void open(std::optional<std::string> variant = std::nullopt) {
    // On a second open() the new harness is built before the assignment destroys the old one, so
    // both exist for a moment.
    harness = std::make_unique<ui::test::Harness>(DashboardPlaygroundHost::descriptor().makeRoot(variant),
                                                  ui::Size{1440, 900});
    settle();
  }
  void settle() {
    // Queued work can start animations, and advancing time can queue more work, so the two
    // alternate for four rounds, 1.6 simulated seconds in all.
    for (int i = 0; i < 4; ++i) {
      executor.runUntilIdle();
      harness->advance(400ms);
    }
  }
  bool shows(std::string_view text) { return harness->findText(text).exists(); }
  platform::concurrency::ManualExecutor executor;
  playgrounds::FixedPlaygroundClock clock{kNow};
  std::unique_ptr<ui::test::Harness> harness;
};

TEST_F(DashboardPlaygroundRootTest, DigitsAndArrowsSwitchWithWrapAround) {
  open();
  EXPECT_TRUE(shows("1 of 7"));
  EXPECT_TRUE(harness->key('4'));
  settle();
  EXPECT_TRUE(shows("4 of 7"));
  EXPECT_TRUE(harness->key('7'));
  settle();
  EXPECT_TRUE(shows("7 of 7"));
  EXPECT_TRUE(harness->key(ui::KeyEquivalent::rightArrow));
  settle();
  EXPECT_TRUE(shows("1 of 7"));
  EXPECT_TRUE(harness->key(ui::KeyEquivalent::leftArrow));
  settle();
  EXPECT_TRUE(shows("7 of 7"));
  // A digit past the last design is reported as not handled.
  EXPECT_FALSE(harness->key('8'));  // no eighth design here
}

TEST_F(DashboardPlaygroundRootTest, StartsOnTheRequestedVariant) {
  open("edge");
  EXPECT_TRUE(shows("4 of 7"));
  open("command");
  EXPECT_TRUE(shows("6 of 7"));
  open("linearPulse");
  EXPECT_TRUE(shows("7 of 7"));
  // An unknown name falls back to the first design.
  open("nosuch");
  EXPECT_TRUE(shows("1 of 7"));
}

}  // namespace
}  // namespace skorvel
