// The Command design in the harness: its texts over the demo data, the stream's filters and
// pause, the heartbeat without rebuilds, reduce motion, and the rail over a real application
// state (a temporary traces folder with file-loaded traces), in both directions.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <QImage>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardView.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "tests/Skorvel/AppState/AppStateTestSupport.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

constexpr platform::foundation::Date kNow = 1'750'000'000;

class CommandDashboardTest : public test::AppStateFixture {
 protected:
  void SetUp() override {
    AppStateFixture::SetUp();
    ui::test::ensureApplication();
  }
  void TearDown() override {
    harness.reset();
    AppStateFixture::TearDown();
  }
  CommandDashboardView demo(std::optional<bool> receiverLive = true) {
    return CommandDashboardView{.demoMetrics = makeDashboardDemoMetrics(),
                                .demoSessions = makeDashboardDemoSessions(kNow),
                                .demoReceiverLive = receiverLive,
                                .bodyCount = bodies};
  }
  void open(CommandDashboardView view, AppState& app, ui::EnvironmentValues env = {}) {
    harness = std::make_unique<ui::test::Harness>(ui::View(std::move(view)).environment(app), ui::Size{1440, 900}, env);
    step();
  }
  void step() {
    manual.runUntilIdle();
    harness->settle();
    manual.runUntilIdle();
  }
  // The text right after `label` in reading order (a header's count).
  std::string after(std::string_view label) {
    const auto texts = harness->allTexts();
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i] == label) return texts[i + 1];
    return "(no " + std::string(label) + ")";
  }
  bool press(std::string_view label) {
    const bool pressed = harness->press(label);
    step();
    return pressed;
  }

  playgrounds::FixedPlaygroundClock clock{kNow};
  std::shared_ptr<int> bodies = std::make_shared<int>(0);
  std::unique_ptr<ui::test::Harness> harness;
};

TEST_F(CommandDashboardTest, DemoDataShowsItsFiguresAndNeverWritesTheSelection) {
  AppState& app = make();
  settle();
  const auto before = app.selectedTrace();
  open(demo(), app);
  for (const char* text : {"zolva@command", "RUNS", "PULSE CORE", "TTFT 142ms", "3 stalls", "2 anomaly", "p50 per trace  \u00B7  (ms)",
                           "tokens / second  \u00B7  (t/s)", "p95 902ms", "STREAM"})
    EXPECT_TRUE(harness->findText(text).exists()) << text;
  EXPECT_FALSE(harness->findText("Awaiting events").exists());
  // Key caps as this platform spells them; the palette's is its button's shortcut. The "new run"
  // footer has no action, so it shows no cap.
  EXPECT_TRUE(harness->findText("Ctrl+K").exists());
  EXPECT_TRUE(harness->findText("new run").exists());
  EXPECT_FALSE(harness->findText("Ctrl+N").exists());
  EXPECT_FALSE(harness->findText("\u2318N").exists());
  EXPECT_TRUE(harness->key('k', ui::EventModifiers::command));
  EXPECT_TRUE(harness->findLabel("selected a1b2c3d").exists());
  EXPECT_TRUE(harness->findLabel("Receiver online").exists());
  EXPECT_TRUE(harness->findLabel("GPU meter, 87.0%, 87 percent of peak").exists());
  EXPECT_EQ(after("RUNS"), "9");
  EXPECT_EQ(after("STREAM"), "40");
  ASSERT_TRUE(press("Run sess12f, Juno Phone"));
  EXPECT_TRUE(harness->findLabel("selected sess12f").exists());
  EXPECT_EQ(app.selectedTrace().has_value(), before.has_value());
  if (before) {
    EXPECT_EQ(app.selectedTrace()->id(), before->id());
  }
}

// The area the playground leaves at its smallest window is shorter than the three rows of
// cards: they scroll, and the top bar and the status bar stay whole in the window.
TEST_F(CommandDashboardTest, AShortWindowScrollsTheCardsAndKeepsBothBars) {
  AppState& app = make();
  harness = std::make_unique<ui::test::Harness>(ui::View(demo()).environment(app), ui::Size{1280, 700});
  step();
  for (const char* text : {"zolva@command", "PULSE CORE", "SIGNAL", "STREAM", "SELECTED"}) {
    const ui::Rect frame = harness->findText(text).frame();
    EXPECT_GE(frame.y, 0) << text;
    EXPECT_LE(frame.maxY(), 700) << text;
  }
}

TEST_F(CommandDashboardTest, FiltersCountTheirRowsAndPausingShowsTheChip) {
  AppState& app = make();
  open(demo(), app);
  // Five sessions make the newest 40 calls: two of each eight reach 700 ms, three reach 500 ms.
  const struct {
    const char* segment;
    const char* count;
  } cases[] = {{"Errors", "10"}, {"Slow", "15"}, {"All", "40"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(press(c.segment)) << c.segment;
    EXPECT_EQ(after("STREAM"), c.count) << c.segment;
  }
  ASSERT_TRUE(press("Pause stream"));
  EXPECT_TRUE(harness->findText("STREAM PAUSED").exists());
  ASSERT_TRUE(press("Resume stream"));
  harness->advance(500ms);
  step();
  EXPECT_FALSE(harness->findText("STREAM PAUSED").exists());
  EXPECT_EQ(after("STREAM"), "40");
}

TEST_F(CommandDashboardTest, HoveringAChartReadsItsPointAndLeavingClearsIt) {
  AppState& app = make();
  open(demo(), app);
  const ui::Rect card = harness->findText("p50 per trace  \u00B7  (ms)").frame();
  const auto readouts = [&] {
    int n = 0;
    for (const auto& t : harness->allTexts()) n += t.ends_with("ms") && t.find(' ') == std::string::npos;
    return n;
  };
  const int resting = readouts();
  harness->hover({card.x + 150, card.y + 80});  // over the plot, left of the last point
  step();
  EXPECT_EQ(readouts(), resting + 1);
  harness->unhover();
  harness->advance(300ms);
  step();
  EXPECT_EQ(readouts(), resting);
}

TEST_F(CommandDashboardTest, WithoutEventsTheStreamWaitsAndEveryFilterCountsZero) {
  AppState& app = make();
  open(CommandDashboardView{.demoMetrics = makeDashboardDemoMetrics(), .demoSessions = std::vector<DashboardSession>{}}, app);
  EXPECT_TRUE(harness->findText("Awaiting events").exists());
  EXPECT_TRUE(harness->findText("No runs yet").exists());
  EXPECT_EQ(after("STREAM"), "0");
  ASSERT_TRUE(press("Errors"));
  EXPECT_TRUE(harness->findText("Awaiting events").exists());
  // No receiver in the test's application state, and no demo receiver flag: offline.
  EXPECT_TRUE(harness->findLabel("Receiver offline").exists());
}

TEST_F(CommandDashboardTest, TheHeartbeatRunsWithoutRebuildingTheDesign) {
  AppState& app = make();
  open(demo(), app);
  harness->advance(600ms);  // the entrance ends
  step();
  const int settled = *bodies;
  const QImage before = harness->render(1);
  for (int i = 0; i < 66; ++i) harness->advance(16ms);
  EXPECT_EQ(*bodies, settled);
  // Both the receiver's ring (top bar) and the pulse core's ring beat.
  const QImage after = harness->render(1);
  auto changedIn = [&](QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (before.pixel(x, y) != after.pixel(x, y)) return true;
    return false;
  };
  EXPECT_TRUE(changedIn(QRect(1300, 0, 140, 44)));
  EXPECT_TRUE(changedIn(QRect(250, 110, 300, 160)));
}

TEST_F(CommandDashboardTest, ReduceMotionShowsEverythingAtOnceWithoutThePulseRings) {
  AppState& app = make();
  ui::EnvironmentValues still;
  still.reduceMotion = true;
  open(demo(), app, still);
  EXPECT_DOUBLE_EQ(harness->findText("zolva@command").opacity(), 1);
  const auto lines = [](const std::string& dump) { return std::ranges::count(dump, '\n'); };
  const auto stillTree = lines(harness->dump());
  harness.reset();
  open(demo(), app);
  harness->advance(600ms);
  step();
  // The receiver's ring and the breathing ring are the two layers reduce motion leaves out.
  EXPECT_GT(lines(harness->dump()), stillTree);
}

TEST_F(CommandDashboardTest, LiveRunsAndTracesFollowEachOther) {
  writeFile("700000000001", {test::span(11, 1, 100, 101)});
  writeFile("700000000002", {test::span(12, 1, 200, 202)});
  AppState& app = make();
  settle();
  ASSERT_EQ(app.traces().size(), 2u);
  open(CommandDashboardView{.bodyCount = bodies}, app);
  const auto sessions = DashboardSessionBuilder::buildSessions(app.traces());
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(after("RUNS"), "2");
  // Run to trace: the rail selects the run's trace in the application. Both runs read
  // "tracese" (their ids share a prefix), so the second row is clicked where it is drawn.
  const DashboardSession& second = sessions[1];
  const auto firstRow = harness->findLabel("Run " + command::shortRunId(sessions[0].id) + ", " + sessions[0].device.name);
  ASSERT_TRUE(firstRow.exists());
  const ui::Rect row = firstRow.frame();
  harness->click({row.x + row.width / 2, row.maxY() + row.height / 2});
  step();
  ASSERT_TRUE(app.selectedTrace().has_value());
  EXPECT_EQ(command::selectedRun(&*app.selectedTrace(), sessions), second.id);
  EXPECT_TRUE(harness->findLabel("selected " + app.selectedTrace()->traceID().text().substr(0, 7)).exists());
  // Trace to run: selecting the other trace elsewhere moves the status and the metrics.
  const auto other = command::traceOfRun(sessions[0], app.traces());
  ASSERT_TRUE(other.has_value());
  app.selectTrace(*other);
  step();
  EXPECT_TRUE(harness->findLabel("selected " + other->traceID().text().substr(0, 7)).exists());
  EXPECT_TRUE(harness->findLabel("traces: 1").exists());  // the metrics of the selected trace alone
}

}  // namespace
}  // namespace skorvel
