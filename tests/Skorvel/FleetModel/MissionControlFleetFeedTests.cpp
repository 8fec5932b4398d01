/*
 * Checks how incidents and notable sessions are merged into one feed, and how sessions and metrics
 * are turned into display values. The two helpers build inputs with a chosen time; the feed tests
 * pass them to the static build call and read the result by position, since its order is what
 * matters. The last tests call the presentation and production data functions directly. No state
 * is shared between tests.
 */
#include "Skorvel/Models/MissionControl/Fleet/MissionControlFleetFeed.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using Severity = MissionControlFleetFeedItem::Severity;

Incident incident(std::string id, Incident::IncidentSeverity severity, Date at) {
  return {std::move(id), severity, "desc " + std::to_string(at), "dev", at};
}

// The timestamp is set after construction, so ordering depends on `at` and not on the span times
// inside the trace.
NotableSession notable(const std::string& traceLabel, NotableReason reason, Date at) {
  NotableSession session{makeTrace(traceLabel, {SpanBuilder(1, 1)})};
  session.reason = std::move(reason);
  session.timestamp = at;
  session.deviceName = "phone";
  return session;
}

TEST(FleetFeedTest, EmptyInputsGiveAnEmptyFeed) {
  EXPECT_TRUE(MissionControlFleetFeedBuilder::build({}, {}).empty());
}

TEST(FleetFeedTest, SeverityFirstThenNewestAndIncidentsBeforeSessions) {
  const std::vector<Incident> incidents{incident("w", Incident::IncidentSeverity::warning, 990),
                                        incident("c", Incident::IncidentSeverity::critical, 100)};
  const std::vector<NotableSession> sessions{notable("a", NotableReason::anomaly("Anomaly detected"), 5000),
                                             notable("e", NotableReason::error("boom"), 100),
                                             notable("t-1", NotableReason::highLatency("E2E latency 2.0s"), 995)};
  // Critical items lead although both are the oldest at 100, and that tie puts the incident ahead
  // of the session. Among the warnings the session at 995 comes before the incident at 990. The
  // anomaly is last in spite of its time of 5000, because info ranks below both.
  const auto feed = MissionControlFleetFeedBuilder::build(incidents, sessions);
  std::vector<std::string> ids;
  for (const auto& item : feed) ids.push_back(item.id);
  const std::string prefix = "notable-1700000000000-";
  EXPECT_EQ(ids, (std::vector<std::string>{"incident-c", prefix + "e-error", prefix + "t-1-latency", "incident-w",
                                           prefix + "a-anomaly"}));
  EXPECT_EQ(feed[1].severity, Severity::critical);
  EXPECT_EQ(feed[1].description, "boom");
  EXPECT_EQ(feed[1].device, "phone");
  EXPECT_EQ(feed[4].severity, Severity::info);
  EXPECT_EQ(feed[0].timestamp, 100);
}

TEST(FleetFeedTest, ThermalIsAWarning) {
  const std::vector<NotableSession> sessions{notable("x", NotableReason::thermal("Thermal event detected"), 1)};
  const auto feed = MissionControlFleetFeedBuilder::build({}, sessions);
  ASSERT_EQ(feed.size(), 1u);
  EXPECT_EQ(feed[0].severity, Severity::warning);
  EXPECT_TRUE(feed[0].id.ends_with("-thermal"));
}

TEST(FleetFeedTest, SeverityRawValues) {
  EXPECT_EQ(MissionControlFleetFeedItem::severityFromRaw(0), Severity::critical);
  EXPECT_EQ(MissionControlFleetFeedItem::severityFromRaw(2), Severity::info);
  // Values just outside 0 to 2 give no severity instead of being clamped to the nearest one.
  EXPECT_EQ(MissionControlFleetFeedItem::severityFromRaw(3), std::nullopt);
  EXPECT_EQ(MissionControlFleetFeedItem::severityFromRaw(-1), std::nullopt);
}

TEST(FleetSessionPresentationTest, ModelLabel) {
  SessionSummary session{makeTrace("x", {SpanBuilder(1, 1)})};
  session.runtime = TraceRuntimeFilter::mlx;
  // A name made of spaces counts as missing and reads the same as nullopt below; a real name is
  // trimmed before the runtime is added.
  session.modelName = "  ";
  EXPECT_EQ(MissionControlSessionPresentation::modelLabel(session), "Model unavailable · MLX");
  session.modelName = std::nullopt;
  EXPECT_EQ(MissionControlSessionPresentation::modelLabel(session), "Model unavailable · MLX");
  session.modelName = " llama-3 ";
  session.runtime = TraceRuntimeFilter::llamaCpp;
  EXPECT_EQ(MissionControlSessionPresentation::modelLabel(session), "llama-3 · llama.cpp");
}

TEST(FleetProductionDataTest, CarriesTheMetricsListsAndLabels) {
  MissionControlMetrics metrics;
  metrics.allSessions.push_back(SessionSummary{makeTrace("x", {SpanBuilder(1, 1)})});
  const auto data = MissionControlProductionData::from(metrics, false);
  EXPECT_EQ(data.sessions.size(), 1u);
  EXPECT_TRUE(data.notable.empty());
  EXPECT_EQ(data.timeWindowLabel, "Last 24h");
  EXPECT_EQ(data.comparisonWindowLabel, "Previous 24h");
  EXPECT_FALSE(data.isSkeleton);
}

}  // namespace
}  // namespace skorvel
