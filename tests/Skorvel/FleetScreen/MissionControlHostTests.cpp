// The Mission Control host over the real application state: skeleton, first rendering, the
// debounced refresh, the receiver's live flag with a real receiver, and closing the detail.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "Skorvel/Pages/MissionControl/MissionControlView.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"
#include "tests/Skorvel/Ingestion/IngestionTestSupport.h"
#include "tests/Skorvel/Shell/ShellFixture.h"

namespace ui = platform::ui;
using namespace skorvel;
using namespace skorvel::testing;
using ui::test::Harness;
using namespace std::chrono_literals;

namespace {

const ui::Size kPage{1440, 900};

std::vector<zolva::tracekit::Trace> fleetTraces(const std::vector<std::string>& devices) {
  const Date now = platform::foundation::currentDate();
  std::vector<zolva::tracekit::Trace> traces;
  std::uint64_t lo = 1;
  for (const auto& device : devices) {
    SpanBuilder root(lo, 1);
    root.name("agent.run").time(now - 60.0 * double(lo), now - 60.0 * double(lo) + 1).resource("device.name", str(device));
    traces.push_back(makeTrace("t" + std::to_string(lo++), {root}));
  }
  return traces;
}

struct HostFixture : shelltest::Fixture {
  std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> workerRuns{0}, mainRuns{0};
  double clockOffset = 0;  // seconds the test clock runs ahead of the wall clock
  // When set, the test clock is this date plus the virtual time since `anchorTime`.
  std::optional<Date> anchorDate;
  platform::concurrency::TimePoint anchorTime{};

  MissionControlView view() {
    MissionControlView v;
    v.compute = [this](std::span<const zolva::tracekit::Trace> t, std::span<const MissionControlDeviceRosterEntry> r, Date now) {
      ++(std::this_thread::get_id() == mainThread ? mainRuns : workerRuns);
      return MissionControlViewModel::compute(t, r, now);
    };
    v.clock = [this] {
      if (!anchorDate) return platform::foundation::currentDate() + clockOffset;
      return *anchorDate + std::chrono::duration<double>(scope.manual.now() - anchorTime).count();
    };
    return v;
  }
  // Drives the manual executor's clock with the harness's.
  void link(Harness& h) {
    h.onAdvance = [this, last = 0.0](double now) mutable {
      scope.manual.advanceBy(std::chrono::microseconds(static_cast<long long>((now - last) * 1e6)));
      last = now;
    };
  }
  void waitForWorkers(int runs) {
    ASSERT_TRUE(scope.manual.runUntil([&] { return workerRuns.load() >= runs; }, 20s));
    scope.manual.runUntilIdle();
  }
};

TEST(MissionControlHost, SkeletonHasEightCardsInRowsOfThreeTwoThree) {
  HostFixture f;
  Harness h(MissionControlView::loadingSkeleton(ui::Color::white()), kPage);
  auto skeleton = h.findLabel("Loading fleet");
  ASSERT_TRUE(skeleton.exists());
  std::map<double, int> rows;
  skeleton.element()->visit([&](ui::Element& e) {
    if (e.children.empty() && e.frame.height >= 100) ++rows[e.frame.height];
  });
  EXPECT_EQ(rows, (std::map<double, int>{{100, 2}, {120, 3}, {200, 3}}));
  EXPECT_TRUE(skeleton.isRedacted());
}

TEST(MissionControlHost, NoTracesShowsTheFleetScreenUnredacted) {
  HostFixture f;
  Harness h(f.wrap(f.view()), kPage);
  auto zero = h.findText("NO SESSIONS YET");
  ASSERT_TRUE(zero.exists());
  EXPECT_FALSE(zero.isRedacted());
  EXPECT_FALSE(h.findLabel("Loading fleet").exists());
  EXPECT_EQ(f.mainRuns + f.workerRuns, 0);
}

TEST(MissionControlHost, FirstRenderingIsCurrentAndABurstGivesOneComputation) {
  HostFixture f;
  f.app.setTraces(fleetTraces({"Lab Mac", "Bench Phone"}));
  Harness h(f.wrap(f.view()), kPage);
  f.link(h);
  // Before any refresh run the rendering already shows these traces, computed once on the spot.
  EXPECT_TRUE(h.findText("Lab Mac").exists());
  EXPECT_TRUE(h.findText(" \u00B7 2 active \u00B7 click to inspect").exists());
  EXPECT_EQ(f.mainRuns, 1);
  h.advance(100ms);
  EXPECT_EQ(f.mainRuns, 1);  // not once per frame

  // Generation changes 0.1 s apart for a second: no refresh run before the last one settles.
  const std::uint64_t base = f.app.tracesGeneration();
  for (int i = 1; i <= 10; ++i) {
    f.app.setTracesGenerationForTesting(base + std::uint64_t(i));
    h.settle();
    h.advance(100ms);
  }
  EXPECT_EQ(f.workerRuns, 0);
  h.advance(190ms);  // 0.29 s after the last change
  EXPECT_EQ(f.workerRuns, 0);
  h.advance(20ms);
  f.waitForWorkers(1);
  h.settle();
  h.advance(1000ms);
  EXPECT_EQ(f.workerRuns, 1);

  // New traces: shown at once, before the refresh run.
  f.app.setTraces(fleetTraces({"Lab Mac", "Bench Phone", "Studio"}));
  EXPECT_TRUE(h.findText("Studio").exists());
}

// A run too large to compute within a frame is computed by the refresh run alone, on a worker;
// until it lands the screen shows no figures of its own (redacted), then the run's.
TEST(MissionControlHost, ALargeRunIsComputedOffTheMainThreadOnly) {
  HostFixture f;
  const Date now = platform::foundation::currentDate();
  std::vector<zolva::tracekit::TelemetrySpan> spans;
  for (std::uint64_t id = 1; id <= MissionControlView::interimOnMainSpanCount + 1; ++id) {
    SpanBuilder span(1, id);
    span.name(id == 1 ? "agent.run" : "tool.call").time(now - 1500 + 0.01 * double(id), now - 1499 + 0.01 * double(id));
    span.resource("device.name", str("Lab Mac"));
    if (id > 1) span.parent(1);
    spans.push_back(span);
  }
  f.app.setTraces({makeTrace("large", spans)});
  Harness h(f.wrap(f.view()), kPage);
  f.link(h);
  EXPECT_EQ(f.mainRuns, 0);
  EXPECT_FALSE(h.findText("Lab Mac").exists());
  const auto empty = h.findText("NO SESSIONS YET");
  EXPECT_TRUE(!empty.exists() || empty.isRedacted());
  h.advance(310ms);
  // The worker's run counts as it starts; its metrics land on the main thread when it ends.
  EXPECT_TRUE(f.scope.manual.runUntil([&] { return h.findText("Lab Mac").exists(); }, 20s));
  EXPECT_EQ(f.mainRuns, 0);
  EXPECT_EQ(f.workerRuns, 1);
}

TEST(MissionControlHost, LiveFlagFromARealReceiverTurnsBackToListeningAfterFiveSeconds) {
  HostFixture f;
  f.app.setTraces(fleetTraces({"Lab Mac"}));
  const int port = skorvel::test::freeLoopbackPort();
  f.scope.defaults.set(SettingsKey::otlpReceiverBindAll, false);
  f.scope.defaults.set(SettingsKey::otlpReceiverPort, port);
  f.app.startOTLPReceiver();
  ASSERT_TRUE(f.scope.manual.runUntil([&] { return f.app.isReceiverRunning(); }, 10s));

  Harness h(f.wrap(f.view()), kPage);
  f.link(h);
  // Running, but nothing arrived yet: the receiver listens.
  EXPECT_TRUE(h.findText("LISTENING").exists());
  EXPECT_FALSE(h.findText("IDLE").exists());

  const std::string body = R"({"resourceSpans":[{"scopeSpans":[{"spans":[{"traceId":"5B8EFFF798038103D269B633813FC60C",
    "spanId":"EEE19B7EC3C1B174","name":"chat","startTimeUnixNano":"1700000000000000000","endTimeUnixNano":"1700000001000000000"}]}]}]})";
  const std::string reply = roundTrip(std::uint16_t(port), {post(body, "Content-Type: application/json\r\n")});
  ASSERT_EQ(statusLine(reply), "HTTP/1.1 200 OK") << reply;
  ASSERT_TRUE(f.scope.manual.runUntil([&] { return f.app.lastTraceArrivalAt().has_value(); }, 10s));
  // The arrival also reloads the folder, and a load that brings a new trace is an arrival too: let
  // it finish, so the last arrival stands still while the clock moves.
  f.scope.manual.advanceBy(AppState::telemetryThrottle + 50ms);
  f.settle();
  f.anchorDate = *f.app.lastTraceArrivalAt();
  f.anchorTime = f.scope.manual.now();
  h.settle();
  EXPECT_TRUE(h.findText("LIVE").exists());

  h.advance(5000ms);
  EXPECT_TRUE(h.findText("LIVE").exists());  // nothing rendered the flag again yet
  h.advance(60ms);
  EXPECT_TRUE(h.findText("LISTENING").exists());

  // A reload brings nothing new: the receiver still listens.
  f.app.requestReload();
  f.settle();
  h.settle();
  EXPECT_TRUE(h.findText("LISTENING").exists());

  // Stopped, it is idle.
  f.app.stopOTLPReceiver();
  f.scope.manual.runUntilIdle();
  h.settle();
  EXPECT_TRUE(h.findText("IDLE").exists());
}

TEST(MissionControlHost, EscapeCtrlWAndCloseEachClearTheInspectedSession) {
  HostFixture f;
  f.app.setTraces(fleetTraces({"Lab Mac"}));
  Harness h(f.wrap(f.view()), kPage);
  f.link(h);
  const auto metrics = MissionControlViewModel::compute(f.app.traces(), {}, platform::foundation::currentDate());
  ASSERT_EQ(metrics.allSessions.size(), 1u);
  const SessionSummary session = metrics.allSessions.front();

  auto open = [&] {
    f.app.setInspectedSession(session);
    h.settle();
    h.advance(300ms);
    ASSERT_TRUE(h.findLabel("Close session detail").exists());
  };
  open();
  EXPECT_TRUE(h.key(ui::KeyEquivalent::escape));
  EXPECT_FALSE(f.app.inspectedSession().has_value());
  open();
  EXPECT_TRUE(h.key('w', ui::EventModifiers::command));
  EXPECT_FALSE(f.app.inspectedSession().has_value());
  open();
  EXPECT_TRUE(h.press("Close session detail"));
  EXPECT_FALSE(f.app.inspectedSession().has_value());
  h.advance(300ms);
  EXPECT_FALSE(h.findLabel("Close session detail").exists());

  // Click the canvas, Down, Return: the detail opens.
  h.click({700, 250});
  h.key(ui::KeyEquivalent::downArrow);
  h.key(ui::KeyEquivalent::returnKey);
  ASSERT_TRUE(f.app.inspectedSession().has_value());
  EXPECT_EQ(f.app.inspectedSession()->id(), session.id());
}

TEST(MissionControlHost, ARelatedSessionOpensAFreshDetail) {
  HostFixture f;
  f.app.setTraces(fleetTraces({"Lab Mac", "Lab Mac"}));
  Harness h(f.wrap(f.view()), kPage);
  f.link(h);
  h.advance(310ms);
  f.waitForWorkers(1);
  h.settle();
  const auto metrics = MissionControlViewModel::compute(f.app.traces(), {}, platform::foundation::currentDate());
  ASSERT_EQ(metrics.allSessions.size(), 2u);
  f.app.setInspectedSession(metrics.allSessions.front());
  auto prepared = [&] {
    return f.scope.manual.runUntil([&] {
      h.advance(50ms);
      return !h.findText("Preparing session\u2026").exists();
    }, 20s);
  };
  ASSERT_TRUE(prepared());
  // Open the help card, then pick the related session: the new detail starts without it.
  EXPECT_TRUE(h.key(ui::KeyEquivalent('?'), ui::EventModifiers::shift, "?"));
  h.advance(300ms);
  ASSERT_TRUE(h.findText("KEYBOARD").exists());
  const std::string other = metrics.allSessions.back().id();
  ASSERT_TRUE(h.press("Related session: Lab Mac, Other"));
  ASSERT_TRUE(f.app.inspectedSession().has_value());
  EXPECT_EQ(f.app.inspectedSession()->id(), other);
  h.advance(300ms);
  EXPECT_FALSE(h.findText("KEYBOARD").exists());
  ASSERT_TRUE(prepared());
  EXPECT_TRUE(h.findText("RELATED \u00B7 1").exists());
}

}  // namespace
