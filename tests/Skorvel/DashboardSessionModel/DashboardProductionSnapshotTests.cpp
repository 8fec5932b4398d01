/*
 * Checks how loaded traces, an optional selection and the receiver state become one dashboard
 * snapshot. DashboardProductionSnapshot::from is tested whole, and then its steps are tested
 * directly: resolving the session, scoping traces to it, filling the vital rings and writing the
 * context line. Further tests cover the order of the sparkline values and the routing of an
 * insight to the trace tree page. Most inputs are one-span traces from sessionTrace or hand-filled
 * structs, so the expected numbers can be worked out by hand.
 */
#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

using namespace skorvel::testing;

// Gives a trace with a single span, numbered 1, so traceLo has to differ between calls for the
// traces to have different trace ids. A failed span is what makes the trace count towards the
// error rate.
Trace sessionTrace(const std::string& label, std::uint64_t traceLo, const std::string& session, double start,
                   double end, bool error = false) {
  SpanBuilder span(traceLo, 1);
  span.time(start, end).attr("session.id", str(session)).resource("device.name", str("Pixel Lab"));
  if (error) span.error();
  return makeTrace(label, {span});
}

TEST(DashboardSnapshotTest, NothingLoaded) {
  DashboardSnapshotInputs inputs;
  auto snapshot = DashboardProductionSnapshot::from(inputs);
  EXPECT_TRUE(snapshot.sessions.empty());
  EXPECT_FALSE(snapshot.selectedSession);
  EXPECT_FALSE(snapshot.selectedTrace);
  EXPECT_EQ(snapshot.vitalMetrics, VitalMetrics{});
  EXPECT_EQ(snapshot.sparklineSeries, DashboardSparklineSeries::empty);
  EXPECT_EQ(snapshot.contextMetaString, "");

  // With no session to describe, the context line falls back to the discovered device count, and
  // the noun follows the number: 1 device, 2 devices.
  inputs.discoveredDeviceCount = 1;
  inputs.receiverRunning = true;
  snapshot = DashboardProductionSnapshot::from(inputs);
  EXPECT_EQ(snapshot.contextMetaString, "1 device discovered - OTLP connected");
  EXPECT_TRUE(snapshot.receiverLive);
  inputs.discoveredDeviceCount = 2;
  EXPECT_EQ(DashboardProductionSnapshot::from(inputs).contextMetaString, "2 devices discovered - OTLP connected");
}

TEST(DashboardSnapshotTest, DefaultsToTheNewestSessionAndItsFirstTrace) {
  // Session "new" starts at 9 and "old" at 0, so "new" is the default. Inside it new-b is loaded
  // before new-a although it starts later, which lets the test tell loaded order from time order.
  const std::vector<Trace> traces{sessionTrace("old", 1, "old", 0, 1), sessionTrace("new-b", 2, "new", 10, 12, true),
                                  sessionTrace("new-a", 3, "new", 9, 10)};
  DashboardSnapshotInputs inputs{traces};
  const auto snapshot = DashboardProductionSnapshot::from(inputs);
  ASSERT_EQ(snapshot.sessions.size(), 2u);
  ASSERT_TRUE(snapshot.selectedSession);
  EXPECT_EQ(snapshot.selectedSession->id, "new");
  ASSERT_TRUE(snapshot.selectedTrace);
  EXPECT_EQ(snapshot.selectedTrace->id(), traces[1].id());  // the first of the loaded order
  EXPECT_EQ(snapshot.metrics.totalTraces, 2);
  // One of the two traces in the selected session failed, giving 1 / 2 = 0.5. The health fill is
  // the remainder, 1 - 0.5. The trace of session "old" counts in neither.
  EXPECT_DOUBLE_EQ(snapshot.metrics.errorRate, 0.5);
  EXPECT_DOUBLE_EQ(snapshot.vitalMetrics.healthFill, 0.5);
  EXPECT_TRUE(snapshot.vitalMetrics.hasHealthData);
  EXPECT_EQ(snapshot.contextMetaString, "Pixel Lab - 2 sessions");
}

TEST(DashboardSnapshotTest, ExplicitTraceOutsideTheSessionScopesTheMetrics) {
  const std::vector<Trace> traces{sessionTrace("a", 1, "s1", 0, 1), sessionTrace("b", 2, "s1", 1, 2),
                                  sessionTrace("c", 3, "s2", 5, 6)};
  // The selected session is s1 but the selected trace belongs to s2. The selection stays as given,
  // and the metrics cover that one trace instead of the two in s1.
  DashboardSnapshotInputs inputs{traces, std::string("s1"), traces[2]};
  const auto snapshot = DashboardProductionSnapshot::from(inputs);
  EXPECT_EQ(snapshot.selectedSession->id, "s1");
  EXPECT_EQ(snapshot.selectedTrace->id(), traces[2].id());
  EXPECT_EQ(snapshot.metrics.totalTraces, 1);
}

TEST(DashboardSnapshotTest, UnknownSessionIdFallsBackToTheTraceThenTheNewest) {
  const std::vector<Trace> traces{sessionTrace("a", 1, "s1", 0, 1), sessionTrace("c", 3, "s2", 5, 6)};
  const auto sessions = DashboardSessionBuilder::buildSessions(traces);
  // An id that matches no session is not an error. The session holding the given trace is tried
  // next, here s1 even though s2 is newer, and without a trace the newest session is taken.
  auto resolved = DashboardProductionSnapshot::resolveSelectedSession(sessions, std::string("gone"), traces[0]);
  EXPECT_EQ(resolved->id, "s1");
  resolved = DashboardProductionSnapshot::resolveSelectedSession(sessions, std::string("gone"), std::nullopt);
  EXPECT_EQ(resolved->id, "s2");
  EXPECT_FALSE(DashboardProductionSnapshot::resolveSelectedSession({}, std::nullopt, std::nullopt));
}

TEST(DashboardSnapshotTest, MembershipByFileIdOrTraceIdHex) {
  const auto trace = sessionTrace("a", 0xfe, "s", 0, 1);
  DashboardSession session;
  // originTraceIDs may hold either the hex text of the trace id or the id of the loaded trace, and
  // a match on one of them is enough for membership.
  session.originTraceIDs = {trace.traceID().text()};
  EXPECT_TRUE(DashboardProductionSnapshot::belongs(trace, session));
  session.originTraceIDs = {trace.id()};
  EXPECT_TRUE(DashboardProductionSnapshot::belongs(trace, session));
  session.originTraceIDs = {"other"};
  EXPECT_FALSE(DashboardProductionSnapshot::belongs(trace, session));
  EXPECT_TRUE(DashboardProductionSnapshot::scopedTraces(session, std::nullopt, std::vector<Trace>{trace}).empty());
}

TEST(DashboardSnapshotTest, VitalRingFills) {
  struct Case {
    std::int64_t tools, spans, traces;
    double p50, errorRate;
    VitalMetrics expected;
  };
  // The first fill follows tool calls and is full at 50, so 25 gives 0.5 and 80 is capped at 1.0.
  // The second falls as p50 grows: 0.5 gives 1.0, 2.75 gives 0.5 and 7.0 gives 0.0. The third is 1
  // - errorRate. The flags tell a fill of zero with data, as in the third row, from one without,
  // as in the last.
  const std::vector<Case> cases{
      {25, 1, 1, 0.5, 0.0, {0.5, 1.0, 1.0, true, true, true}},
      {50, 1, 1, 2.75, 0.25, {1.0, 0.5, 0.75, true, true, true}},
      {80, 1, 1, 7.0, 1.0, {1.0, 0.0, 0.0, true, true, true}},
      {0, 1, 1, 0.1, 0.0, {0.0, 1.0, 1.0, false, true, true}},
      {0, 0, 0, 0.0, 0.0, {0.0, 0.0, 0.0, false, false, false}},
  };
  for (const auto& c : cases) {
    DashboardMetrics metrics;
    metrics.toolCallCount = c.tools;
    metrics.totalSpans = c.spans;
    metrics.totalTraces = c.traces;
    metrics.p50Duration = c.p50;
    metrics.errorRate = c.errorRate;
    EXPECT_EQ(DashboardProductionSnapshot::vitalMetricsFrom(metrics), c.expected) << c.tools << " " << c.p50;
  }
  // The score is not a plain mean, which would be 83 for these fills. Taking 0.3 for the first and
  // 0.7 for the other two together gives 0.15 + 0.7 = 0.85.
  EXPECT_EQ((VitalMetrics{0.5, 1.0, 1.0, true, true, true}).compositeScore(), 85);
  // Fills whose flag is false are left out altogether, so the 0.2 and 1.0 have no effect and the
  // score is 0.5 of 100.
  EXPECT_EQ((VitalMetrics{0.5, 0.2, 1.0, true, false, false}).compositeScore(), 50);
  EXPECT_EQ(VitalMetrics{}.compositeScore(), 0);
}

TEST(DashboardSnapshotTest, ContextLineOfASelectedSession) {
  DashboardSession session;
  session.device.name = "Studio";
  const std::vector<DashboardSession> sessions{session};
  // The device count of 4 must not show up, because a selected session is described by its own
  // device. The OS part is skipped while osVersion is unset.
  EXPECT_EQ(DashboardProductionSnapshot::makeContextMetaString(session, sessions, 4, false), "Studio - 1 session");
  session.device.osVersion = "15.2";
  EXPECT_EQ(DashboardProductionSnapshot::makeContextMetaString(session, sessions, 4, true),
            "Studio - OS 15.2 - 1 session - OTLP connected");
}

TEST(DashboardSparklineTest, SeriesOrdering) {
  DashboardSession session;
  // The second value is the time and the third the latency. Samples b and c share time 5, so their
  // latencies 50 and 55 also show that ties keep their given order.
  session.inferenceSamples = {{"b", 5, 50, {}, "t", "s", "l"}, {"a", 1, 10, {}, "t", "s", "l"},
                              {"c", 5, 55, {}, "t", "s", "l"}};
  DashboardLLMGeneration late{"late", "t", "m", 30.0, {}, {}, {{"p1", 20, 0, 7, DashboardThermalState::unknown}}};
  DashboardLLMGeneration none{"none", "t", "m", 99.0, {}, {}, {}};
  DashboardLLMGeneration early{"early", "t", "m", std::nullopt, {}, {},
                               {{"p2", 25, 0, 3, DashboardThermalState::unknown},
                                {"p3", 10, 0, 1, DashboardThermalState::unknown}}};
  session.llmGenerations = {late, none, early};
  const auto series = DashboardSparklineSeries::from(session);
  EXPECT_EQ(series.latencyMs, (std::vector<double>{10, 50, 55}));
  // "early" has no time to first token and adds nothing. "none" has no points to date it and comes
  // before "late", whose only point is at 20.
  EXPECT_EQ(series.ttftMs, (std::vector<double>{99, 30}));
  // Points of all generations are merged by their own time, 10, 20, 25, so the value from "late"
  // lands between the two from "early".
  EXPECT_EQ(series.tokensPerSecond, (std::vector<double>{1, 7, 3}));
  EXPECT_EQ(DashboardSparklineSeries::from(std::nullopt), DashboardSparklineSeries::empty);
}

// Stands in for the navigation and records what the router does. The text "untouched" differs from
// the "none" that selectTrace stores for an empty trace, so a test can tell a call without a trace
// from no call at all.
class RecordingNavigation : public DashboardTraceNavigation {
 public:
  void selectTrace(const std::optional<Trace>& trace) override { selected = trace ? trace->id() : "none"; }
  bool isOnTraceTreePage() const override { return onTree; }
  void openTraceTreePage() override { onTree = true; ++pageSwitches; }
  bool showingMissionControl() const override { return missionControl; }
  void setShowingMissionControl(bool showing) override { missionControl = showing; }

  std::string selected = "untouched";
  bool onTree = false;
  bool missionControl = true;
  int pageSwitches = 0;
};

TEST(DashboardInsightRouterTest, OpenTraceLandsOnTheTreeWithMissionControlHidden) {
  RecordingNavigation navigation;
  // Without a trace the current selection is left alone, yet the page still opens and mission
  // control is still hidden.
  DashboardInsightRouter::openTrace(std::nullopt, navigation);
  EXPECT_EQ(navigation.selected, "untouched");
  EXPECT_TRUE(navigation.onTree);
  EXPECT_FALSE(navigation.missionControl);

  const auto trace = sessionTrace("a", 1, "s", 0, 1);
  DashboardInsightRouter::openTrace(trace, navigation);
  EXPECT_EQ(navigation.selected, trace.id());
  // The first call already opened the tree page. The second finds isOnTraceTreePage true and must
  // not open it again, so the count stays at 1.
  EXPECT_EQ(navigation.pageSwitches, 1);
}

}  // namespace
}  // namespace skorvel
