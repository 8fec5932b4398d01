#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Platform/UI/Text.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Pages/Dashboard/DashboardFirstTraceOnboardingView.h"
#include "Skorvel/Pages/Dashboard/HealthObservatoryView.h"
#include "Skorvel/Theme/ZolvaHexColor.h"
#include "Skorvel/Pages/Dashboard/ZolvaDashboardView.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"
#include "tests/Skorvel/Shell/ShellFixture.h"
#include "tests/support/FreeLoopbackPort.h"

namespace ui = platform::ui;
using namespace skorvel;
using skorvel::testing::makeTrace;
using skorvel::testing::SpanBuilder;
using skorvel::testing::str;
using ui::test::Harness;

namespace {

const ui::Size page{1440, 900};

// A shell fixture whose receiver, when started, listens on a free loopback port.
struct PageFixture : shelltest::Fixture {
  int port = skorvel::test::freeLoopbackPort();
  PageFixture() {
    scope.defaults.set(SettingsKey::otlpReceiverBindAll, false);
    scope.defaults.set(SettingsKey::otlpReceiverPort, port);
  }
  // Drives the manual executor's clock with the harness's.
  void link(Harness& h) {
    h.onAdvance = [this, last = 0.0](double now) mutable {
      scope.manual.advanceBy(std::chrono::microseconds(static_cast<long long>((now - last) * 1e6)));
      last = now;
    };
  }
  bool receiverRunning() {
    return scope.manual.runUntil([&] { return app.isReceiverRunning(); }, std::chrono::seconds(10));
  }
};

// Two sessions of two traces each, the older with errors and stalled tokens; newest first.
std::vector<zolva::tracekit::Trace> twoSessions() {
  std::vector<zolva::tracekit::Trace> traces;
  auto add = [&](std::uint64_t lo, const std::string& session, double start, bool failing) {
    SpanBuilder root(lo, 1);
    root.name("agent.run " + std::to_string(lo)).time(start, start + 2).attr("zolva.session.id", str(session));
    root.resource("service.name", str(session == "new" ? "Fresh App" : "Old App")).resource("device.name", str("Bench Phone"));
    SpanBuilder inference(lo, 2);
    inference.name("gen_ai.inference").parent(1).time(start + 0.1, start + 1.1).attr("zolva.session.id", str(session));
    inference.attr("gen_ai.operation.name", str("chat")).attr("zolva.latency.e2e_ms", skorvel::testing::num(900));
    if (failing) inference.error().event(start + 0.5, "zolva.anomaly.stalled_token");
    traces.push_back(makeTrace("t" + std::to_string(lo), {root, inference}));
  };
  add(1, "new", 2000, false);
  add(2, "new", 1990, false);
  add(3, "old", 1000, true);
  add(4, "old", 1010, true);
  return traces;
}

TEST(DashboardPage, SetupWhileEmptyThenMissionControlThenObservatory) {
  PageFixture f;
  Harness h(f.wrap(ZolvaDashboardView{}), page);
  EXPECT_TRUE(h.findText("First Trace Setup").exists());  // no traces wins over Mission Control
  f.app.setTraces(twoSessions());
  h.settle();
  EXPECT_FALSE(h.findText("First Trace Setup").exists());
  EXPECT_TRUE(h.findText("Mission Control").exists());
  f.app.showingMissionControl = false;
  h.settle();
  EXPECT_TRUE(h.findText("Dashboard").exists());
  EXPECT_TRUE(h.findText("AI INSIGHTS").exists());
  EXPECT_TRUE(h.findText("COMPUTE ROUTE").exists());
  EXPECT_TRUE(h.findText("HARDWARE").exists());
}

TEST(DashboardPage, EscapeReturnsToMissionControlOrPassesOn) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  f.app.showingMissionControl = false;
  f.app.selectTrace(f.app.traces().front());
  Harness h(f.wrap(ZolvaDashboardView{}), page);
  EXPECT_TRUE(h.key(ui::KeyEquivalent::escape));
  EXPECT_TRUE(f.app.showingMissionControl.peek());
  EXPECT_FALSE(f.app.selectedTrace());
  EXPECT_FALSE(h.key(ui::KeyEquivalent::escape));  // already there: ignored
}

TEST(DashboardPage, SessionsPageShowsTheObservatory) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  Harness h(f.wrap(ZolvaDashboardView{true}), page);
  EXPECT_FALSE(f.app.showingMissionControl.peek());
  EXPECT_TRUE(h.findText("AI INSIGHTS").exists());
}

// The words of the laid-out page that its lines break inside ("AGENT" over "S").
std::vector<std::string> wordsBrokenInside(Harness& h) {
  std::vector<std::string> broken;
  auto gather = [&](auto& self, const std::vector<ui::VisibleText>& texts) -> void {
    for (const auto& t : texts) {
      if (t.brokenInsideWord) broken.push_back(*t.brokenInsideWord);
      self(self, t.parts);
    }
  };
  gather(gather, ui::laidOutWindow(h.host()).shown);
  return broken;
}

TEST(DashboardPage, SessionsChipsAndScoreCaptionsStayWholeOnASmallWindow) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  // A 960x600 window less the sidebar and the toolbar.
  Harness h(f.wrap(ZolvaDashboardView{true}), {708, 525});
  EXPECT_EQ(wordsBrokenInside(h), std::vector<std::string>{});
  // The chips keep their symbols and values, and still say what they count.
  EXPECT_TRUE(h.findTextContaining("AGENTS").exists());
  EXPECT_TRUE(h.findText("anomalies").exists());
  h.resize(page);
  EXPECT_EQ(wordsBrokenInside(h), std::vector<std::string>{});
  EXPECT_TRUE(h.findText("AGENTS").exists());  // a wide strip shows the captions
}

TEST(DashboardPage, DemoModeStartsNoReceiver) {
  PageFixture f;
  f.applyDemoData();
  Harness h(f.wrap(ZolvaDashboardView{}), page);
  f.scope.manual.runUntilIdle();
  h.settle();
  EXPECT_FALSE(f.app.otlpReceiver());
}

TEST(DashboardPage, EmptyHomeStartsTheReceiverAndListens) {
  PageFixture f;
  Harness h(f.wrap(ZolvaDashboardView{}), page);
  ASSERT_TRUE(f.receiverRunning());
  h.settle();
  EXPECT_TRUE(h.findText("LISTENING").exists());
  const std::string endpoint = "http://localhost:" + std::to_string(f.port) + "/v1/traces";
  EXPECT_TRUE(h.findText("Listening at " + endpoint).exists());
  f.app.stopOTLPReceiver();
}

// The home page shown while something else holds the receiver's port, once the start has failed;
// nothing when the port could not be taken first.
std::unique_ptr<Harness> showWithThePortTaken(PageFixture& f) {
  skorvel::test::LoopbackPortBlocker blocker(f.port);
  if (!blocker.holds()) return nullptr;
  auto h = std::make_unique<Harness>(f.wrap(ZolvaDashboardView{}), page);
  f.scope.manual.runUntil([&] { return f.app.receiverStartError().has_value(); }, std::chrono::seconds(10));
  h->settle();
  return h;
}

TEST(DashboardPage, TakenPortShowsFailedStepAndTheError) {
  PageFixture f;
  auto shown = showWithThePortTaken(f);
  ASSERT_TRUE(shown);
  Harness& h = *shown;
  ASSERT_TRUE(f.app.errorMessage.peek());
  EXPECT_TRUE(f.app.errorMessage.peek()->starts_with("Could not start OTLP receiver on port " + std::to_string(f.port) + ": "));
  EXPECT_TRUE(h.findText("SETUP").exists());
  EXPECT_TRUE(h.findText("FAILED").exists());
  EXPECT_FALSE(h.findText("Start Receiver").exists());
}

TEST(DashboardPage, AUserStopIsNeverUndoneAndAUserStartClearsIt) {
  PageFixture f;
  f.app.userStopOTLPReceiver();
  {
    Harness h(f.wrap(ZolvaDashboardView{}), page);
    f.scope.manual.runUntilIdle();
    h.settle();
    EXPECT_FALSE(f.app.otlpReceiver());
    EXPECT_TRUE(h.findText("SETUP").exists());
  }
  f.app.userStartOTLPReceiver();
  ASSERT_TRUE(f.receiverRunning());
  EXPECT_FALSE(AppSettings::isOTLPReceiverStoppedByUser());
  f.app.stopOTLPReceiver();  // not a user's stop: the next showing starts it again
  Harness again(f.wrap(ZolvaDashboardView{}), page);
  EXPECT_TRUE(f.receiverRunning());
  f.app.stopOTLPReceiver();
}

TEST(DashboardPage, AnUnrelatedErrorLeavesTheReceiverStep) {
  PageFixture f;
  Harness h(f.wrap(ZolvaDashboardView{}), page);
  ASSERT_TRUE(f.receiverRunning());
  f.app.errorMessage = std::string("Could not read the traces folder");
  h.settle();
  EXPECT_TRUE(h.findText("LISTENING").exists());
  EXPECT_FALSE(h.findText("FAILED").exists());
  EXPECT_TRUE(h.findTextContaining("Listening at http://").exists());
  f.app.stopOTLPReceiver();
}

TEST(DashboardPage, DismissingTheStartErrorClearsTheFailedStep) {
  PageFixture f;
  auto shown = showWithThePortTaken(f);
  ASSERT_TRUE(shown);
  Harness& h = *shown;
  EXPECT_TRUE(h.findText("FAILED").exists());
  f.app.dismissErrorMessage();
  h.settle();
  EXPECT_FALSE(h.findText("FAILED").exists());
}

TEST(FirstTraceSetup, DeviceSeenWithTheReceiverStoppedOpensStepTwo) {
  DashboardFirstTraceReadiness::Inputs in;
  in.discoveredDeviceNames = {"Lab Phone"};
  int starts = 0;
  Harness h(DashboardFirstTraceOnboardingView{DashboardFirstTraceReadiness::resolve(in), [&] { ++starts; },
                                              ui::Color::white(1, 0.08), ui::Color::white(1, 0.14), colorFromHex("22D3EE")},
            page);
  EXPECT_TRUE(h.findText("SETUP").exists());
  EXPECT_TRUE(h.findText("OTEL_EXPORTER_OTLP_TRACES_ENDPOINT=http://localhost:4318/v1/traces\nOTEL_TRACES_EXPORTER=otlp").exists());
  EXPECT_TRUE(h.press("Copy Endpoint"));
  EXPECT_EQ(h.host().pasteboard(), "http://localhost:4318/v1/traces");
  EXPECT_TRUE(h.findText("First Trace Setup").exists());  // no feedback, nothing else changes
  EXPECT_TRUE(h.press("Start Receiver"));
  EXPECT_EQ(starts, 1);
}

TEST(FirstTraceSetup, FreshStartOpensStepOneWithWhatAnOpenTelemetrySdkNeeds) {
  DashboardFirstTraceReadiness::Inputs in;
  in.port = 4400;
  Harness h(DashboardFirstTraceOnboardingView{DashboardFirstTraceReadiness::resolve(in), {},
                                              ui::Color::white(1, 0.08), ui::Color::white(1, 0.14), colorFromHex("22D3EE")},
            page);
  EXPECT_TRUE(h.findText("Receiver not running").exists());
  // On Linux there is no Swift package to add: the standard exporter variables stand in for it.
  const std::string lines = "OTEL_EXPORTER_OTLP_ENDPOINT=http://localhost:4400\nOTEL_EXPORTER_OTLP_PROTOCOL=http/protobuf";
  EXPECT_TRUE(h.findText("Point your OpenTelemetry exporter here").exists());
  EXPECT_TRUE(h.findText(lines).exists());
  // Both lines shown, not squeezed into one.
  Harness oneLine(ui::Text("x").font(ui::Font::monospaced(11)), {200, 100});
  EXPECT_GT(h.findText(lines).frame().height, 1.8 * oneLine.findText("x").frame().height);
  // The explanation wraps rather than trailing off, also in a narrow window.
  h.resize({1000, 900});
  Harness oneTextLine(ui::Text("x").font(ui::Font::system(12)), {200, 100});
  EXPECT_GT(h.findTextContaining("any OpenTelemetry SDK reads them").frame().height,
            1.8 * oneTextLine.findText("x").frame().height);
  EXPECT_FALSE(h.findText("Add the Swift package").exists());
  EXPECT_FALSE(h.findText(DashboardFirstTraceOnboardingView::packageDependencyLine()).exists());
  EXPECT_TRUE(DashboardFirstTraceOnboardingView::packageDependencyLine().starts_with(".package(url: \"https://"));
  ASSERT_TRUE(h.press("Copy"));
  EXPECT_EQ(h.host().pasteboard(), lines);
  EXPECT_FALSE(h.findText("Start Receiver").exists());  // step 02 is closed
  // Only the open step is current; the ones after it wait for it.
  EXPECT_EQ(h.findAllText("CURRENT").size(), 1u);
  EXPECT_EQ(h.findAllText("WAITING").size(), 3u);
  EXPECT_FALSE(h.findText("DONE").exists());
}

TEST(FirstTraceSetup, SdkVariablesNameTheBaseAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://localhost:4318/v1/traces", "http://localhost:4318"},
      {"http://192.168.1.20:4319/v1/traces", "http://192.168.1.20:4319"},
      {"http://localhost:4318", "http://localhost:4318"},
  };
  for (const auto& [endpoint, base] : cases) {
    EXPECT_EQ(DashboardFirstTraceOnboardingView::sdkEnvironment(endpoint),
              std::string("OTEL_EXPORTER_OTLP_ENDPOINT=") + base + "\nOTEL_EXPORTER_OTLP_PROTOCOL=http/protobuf")
        << endpoint;
  }
}

TEST(Observatory, OneSnapshotPerKey) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  f.app.showingMissionControl = false;
  Harness h(f.wrap(HealthObservatoryView{}), page);
  const auto built = HealthObservatoryView::snapshotBuildCount();
  f.app.searchQuery = "x";  // unrelated change
  h.settle();
  h.resize({1400, 900});
  EXPECT_EQ(HealthObservatoryView::snapshotBuildCount(), built);
  f.app.selectTrace(f.app.traces().back());
  h.settle();
  EXPECT_EQ(HealthObservatoryView::snapshotBuildCount(), built + 1);
  f.app.setTraces(twoSessions());
  h.settle();
  EXPECT_EQ(HealthObservatoryView::snapshotBuildCount(), built + 2);
}

TEST(Observatory, ANewGenerationOfTheSameTracesKeepsTheSnapshot) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  f.app.showingMissionControl = false;
  Harness h(f.wrap(HealthObservatoryView{}), page);
  const auto built = HealthObservatoryView::snapshotBuildCount();
  const auto parts = HealthObservatoryView::partBuildCount();
  f.app.setTraces(f.app.traces());
  h.settle();
  EXPECT_EQ(HealthObservatoryView::snapshotBuildCount(), built);
  EXPECT_EQ(HealthObservatoryView::partBuildCount(), parts);
  // A trace of a new session is a change: the snapshot is built again and shows it.
  auto traces = f.app.traces();
  SpanBuilder span(9, 1);
  span.name("agent.run 9").time(3000, 3001).attr("zolva.session.id", str("newest")).resource("service.name", str("Newest App"));
  traces.push_back(makeTrace("t9", {span}));
  f.app.setTraces(traces);
  h.settle();
  EXPECT_EQ(HealthObservatoryView::snapshotBuildCount(), built + 1);
  EXPECT_TRUE(h.findText("Newest App").exists());
}

TEST(Observatory, ReplayOfAPastSession) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  Harness h(f.wrap(HealthObservatoryView{}), page);
  f.link(h);
  EXPECT_FALSE(h.findText("Session Replay").exists());  // the newest session is never replayed
  ASSERT_TRUE(h.press("Old App"));
  EXPECT_EQ(f.app.dashboardSelectedSessionID.peek(), "old");
  ASSERT_TRUE(h.findText("Session Replay").exists());
  EXPECT_TRUE(h.findText("Session Length 00:12").exists());
  ASSERT_TRUE(h.press("Replay"));
  h.advance(std::chrono::milliseconds(210));
  EXPECT_TRUE(h.findText("Pause").exists());
  EXPECT_TRUE(h.findText("Replay Head 00:00").exists());  // 0.04 × 12 s
  {
    // The head shows what cutting the session there shows.
    const auto sessions = DashboardSessionBuilder::buildSessions(f.app.traces());
    const auto old = std::find_if(sessions.begin(), sessions.end(), [](const DashboardSession& s) { return s.id == "old"; });
    ASSERT_NE(old, sessions.end());
    const auto cut = old->replayed(old->startedAt + 0.04 * (old->endedAt - old->startedAt));
    EXPECT_TRUE(h.findText("Replaying " + std::to_string(cut.inferenceSamples.size()) + " of 2 inference calls from disk.").exists());
  }
  h.advance(std::chrono::milliseconds(24 * 200));
  EXPECT_TRUE(h.findText("Replay").exists());
  EXPECT_TRUE(h.findText("Replay Head 00:12").exists());

  // Dragging the slider pauses.
  ASSERT_TRUE(h.press("Replay"));
  h.advance(std::chrono::milliseconds(410));
  ASSERT_TRUE(h.findText("Pause").exists());
  auto slider = h.find(ui::test::role::slider);
  ASSERT_TRUE(slider.exists());
  const ui::Rect r = slider.frame();
  h.drag({r.x + 2, r.y + r.height / 2}, {r.x + r.width / 2, r.y + r.height / 2});
  EXPECT_TRUE(h.findText("Resume").exists());
  ASSERT_TRUE(h.press("Reset"));
  EXPECT_TRUE(h.findText("Replay").exists());
}

TEST(Observatory, AReplayStepRebuildsOnlyWhatFollowsTheHead) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  Harness h(f.wrap(HealthObservatoryView{}), page);
  f.link(h);
  ASSERT_TRUE(h.press("Old App"));
  ASSERT_TRUE(h.press("Replay"));
  h.advance(std::chrono::milliseconds(210));
  ASSERT_TRUE(h.findText("Pause").exists());
  const auto before = HealthObservatoryView::partBuildCount();
  h.advance(std::chrono::milliseconds(200));  // one ticker step
  // The session card and the three sparkline cards; header, strip, switcher, rings, pipeline,
  // hardware, agent flow and insights stay as they were.
  EXPECT_EQ(HealthObservatoryView::partBuildCount() - before, 4u);
  // A new snapshot rebuilds every part.
  f.app.setTraces(twoSessions());
  h.settle();
  EXPECT_GE(HealthObservatoryView::partBuildCount() - before, 4u + 10u);
}

TEST(Observatory, InsightActions) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  f.app.selectDashboardSession(std::optional<std::string>("old"));
  Harness h(f.wrap(HealthObservatoryView{}), {1440, 1600});  // tall enough to show the insights
  h.advance(std::chrono::milliseconds(1000));  // the rows' entrance
  ASSERT_TRUE(h.findText("Elevated Error Rate").exists());
  ASSERT_TRUE(h.press("Filter Errors"));
  ASSERT_TRUE(h.press("Filter Errors"));
  EXPECT_TRUE(f.app.showOnlyErrors.peek());
  ASSERT_TRUE(h.findText("Stalled Token Generation").exists());
  ASSERT_TRUE(h.press("View Spans"));
  EXPECT_EQ(f.app.activePage.peek(), AppPage::traceTree);
  EXPECT_FALSE(f.app.showingMissionControl.peek());
  ASSERT_TRUE(h.press("Dismiss"));
  EXPECT_FALSE(h.findText("Elevated Error Rate").exists());
  EXPECT_FALSE(h.findText("All Clear").exists());
}

TEST(Observatory, ErrorsPillTogglesAndAlwaysClears) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  f.app.selectDashboardSession(std::optional<std::string>("old"));
  Harness h(f.wrap(HealthObservatoryView{}), page);
  auto errors = h.findLabel("Error rate 100.0%, tap to filter errors");
  ASSERT_TRUE(errors.exists()) << h.dump();
  h.click({errors.frame().x + errors.frame().width / 2, errors.frame().y + errors.frame().height / 2});
  EXPECT_TRUE(f.app.showOnlyErrors.peek());
  errors = h.findLabel("Error rate 100.0%, tap to filter errors");
  h.click({errors.frame().x + errors.frame().width / 2, errors.frame().y + errors.frame().height / 2});
  EXPECT_FALSE(f.app.showOnlyErrors.peek());
}

TEST(Observatory, AllMetricsPopoverSummarisesEveryTrace) {
  PageFixture f;
  f.app.setTraces(twoSessions());
  Harness h(f.wrap(HealthObservatoryView{}), page);
  EXPECT_FALSE(h.findText("PIPELINE LATENCY").exists());
  ASSERT_TRUE(h.press("Show all metrics"));
  EXPECT_TRUE(h.findText("PIPELINE LATENCY").exists());
  EXPECT_TRUE(h.findText("Runtime Parity").exists());
  EXPECT_TRUE(h.findText("50.0%").exists());  // all four traces, not the selected session's two
}

TEST(Observatory, Pngs) {
  for (auto mode : {ZolvaThemeMode::glass(), ZolvaThemeMode::softUI(ZolvaThemeAppearance::dark),
                    ZolvaThemeMode::softUI(ZolvaThemeAppearance::light)}) {
    PageFixture f;
    f.theme.setMode(mode);
    f.applyDemoData();
    f.app.showingMissionControl = false;
    Harness h(f.wrap(ZolvaDashboardView{}), page);
    h.advance(std::chrono::milliseconds(1500));
    EXPECT_TRUE(h.findText("Dashboard").exists());
    h.writePng("dashboard-observatory-" + std::string(persistedText(mode)) + ".png");
    PageFixture empty;
    empty.theme.setMode(mode);
    Harness setup(empty.wrap(ZolvaDashboardView{}), page);
    empty.receiverRunning();
    setup.settle();
    setup.writePng("dashboard-first-trace-" + std::string(persistedText(mode)) + ".png");
    empty.app.stopOTLPReceiver();
  }
}

}  // namespace
