// Large inputs build their sessions in runs on the worker pool; these tests hold the result to the
// one the calling thread reaches alone, down to every text, figure and order.

#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using Options = DashboardSessionBuilder::BuildOptions;

// Sessions of uneven sizes (or one session of them all), traces out of start order, routes,
// thermal and memory signals, loads and token events, and traces without a session id that each
// become a session of their own. In one session the observed route comes late, after estimated and
// requested ones, so that runs read apart must join their routes in trace order.
std::vector<Trace> mixedTraces(int count, bool oneSession = false) {
  static const char* kThermal[] = {"nominal", "fair", "serious", "critical"};
  static const char* kRoutes[] = {"ane", "gpu", "cpu"};
  std::vector<Trace> traces;
  for (int t = 0; t < count; ++t) {
    const auto lo = static_cast<std::uint64_t>(t + 1);
    const double start = 1000.0 + ((t * 37) % 101) * 3.0;
    std::vector<TelemetrySpan> spans;
    for (int s = 0; s < 1 + t % 6; ++s) {
      SpanBuilder span(lo, static_cast<std::uint64_t>(s + 1));
      span.time(start + s * 0.5, start + s * 0.5 + 0.25 + (t % 3) * 0.1)
          .name(s % 2 == 0 ? "gen_ai.inference" : "tool.call")
          .resource("device.name", str("Device " + std::to_string(t % 5)))
          .resource("os.version", str("15." + std::to_string(t % 3)));
      if (s > 0) span.parent(1);
      if (oneSession) {
        span.attr("zolva.session.id", str("everything"));
      } else if (t % 9 != 4) {
        span.attr("zolva.session.id", str("session-" + std::to_string((t * t) % 13)));
      }
      if (s % 2 == 0) {
        span.attr("gen_ai.request.model", str(t % 2 ? "phi-3" : "qwen-2"))
            .attr("zolva.latency.ttft_ms", num(50.5 + t % 17))
            .attr("zolva.stream.tokens_per_second", num(10.25 + (t * s) % 23));
      }
      if ((t + s) % 4 == 0) span.attr("zolva.thermal.state", str(kThermal[(t + s) % 4]));
      if ((t + s) % 3 == 0) span.attr("zolva.hw.rss_mb", integer(700 + (t * 11 + s) % 300));
      const int late = (t * 37) % 101;  // the trace's place in start order
      if (oneSession ? late > 80 && s == 1 : (t + s) % 7 == 0) {
        span.attr("zolva.exec.route.observed", str(kRoutes[(t + s) % 3]));
      }
      if (late > 30 && (t + s) % 11 == 5) span.attr("zolva.exec.route.estimated_primary", str(kRoutes[t % 3]));
      if (late > 50 && (t + s) % 13 == 6) span.attr("zolva.exec.route.requested", str(kRoutes[(t + 1) % 3]));
      if ((t + s) % 5 == 0) span.attr("zolva.model.load.kind", str(t % 2 ? "cold" : "warm"));
      span.event(start + s * 0.5 + 0.05, "token", attrs({{"zolva.stream.tokens_per_second", num(12.5 + t % 9)}}));
      span.event(start + s * 0.5 + 0.02, "memory", attrs({{"memory.pressure", str(t % 2 ? "warning" : "normal")}}));
      if (t % 4 == 1) span.event(start + s * 0.5 + 0.1, "cold load");
      if (t % 11 == 3) span.error();
      spans.push_back(span);
    }
    traces.push_back(makeTrace("t" + std::to_string(t), std::move(spans)));
  }
  return traces;
}

TEST(DashboardSessionSplitTest, SplitSessionsMatchTheOneThreadSessions) {
  const auto traces = mixedTraces(160);
  const auto alone = DashboardSessionBuilder::buildSessions(traces, Options{.threads = 1});
  ASSERT_GT(alone.size(), 10u);
  for (std::size_t threads : {2u, 3u, 8u}) {
    const auto split = DashboardSessionBuilder::buildSessions(traces, Options{.threads = threads, .minimumTraces = 2});
    ASSERT_EQ(split.size(), alone.size()) << threads << " threads";
    for (std::size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ(split[i], alone[i]) << "session " << i << " (" << alone[i].id << ") on " << threads << " threads";
    }
  }
  // The default options split an input this large over the shared pool.
  EXPECT_EQ(DashboardSessionBuilder::buildSessions(traces), alone);
}

TEST(DashboardSessionSplitTest, OneLargeSessionReadInRunsMatchesTheOneThreadSession) {
  const auto traces = mixedTraces(200, true);
  const auto alone = DashboardSessionBuilder::buildSessions(traces, Options{.threads = 1});
  ASSERT_EQ(alone.size(), 1u);
  ASSERT_TRUE(alone.front().computePathEstimate);
  for (std::size_t threads : {2u, 5u, 8u}) {
    EXPECT_EQ(DashboardSessionBuilder::buildSessions(traces, Options{.threads = threads, .minimumTraces = 2}), alone)
        << threads << " threads";
  }
}

TEST(DashboardSessionSplitTest, SplitSnapshotMatchesTheOneThreadSnapshot) {
  const auto traces = mixedTraces(120);
  DashboardSnapshotInputs inputs;
  inputs.traces = traces;
  inputs.discoveredDeviceCount = 3;
  inputs.receiverRunning = true;
  for (const std::optional<std::string>& selected : {std::optional<std::string>{}, std::optional<std::string>{"session-9"}}) {
    inputs.dashboardSelectedSessionID = selected;
    const auto alone = DashboardProductionSnapshot::from(inputs, Options{.threads = 1});
    const auto split = DashboardProductionSnapshot::from(inputs, Options{.threads = 8, .minimumTraces = 2});
    EXPECT_EQ(split.sessions, alone.sessions);
    EXPECT_EQ(split.selectedSession, alone.selectedSession);
    ASSERT_TRUE(split.selectedTrace && alone.selectedTrace);
    EXPECT_EQ(split.selectedTrace->id(), alone.selectedTrace->id());
    EXPECT_EQ(split.sparklineSeries, alone.sparklineSeries);
    EXPECT_EQ(split.vitalMetrics, alone.vitalMetrics);
    EXPECT_EQ(split.metrics.totalTraces, alone.metrics.totalTraces);
    EXPECT_EQ(split.contextMetaString, alone.contextMetaString);
  }
}

TEST(DashboardSessionSplitTest, SmallAndSingleSessionInputsGiveTheSameSessions) {
  const auto traces = mixedTraces(5);
  for (std::size_t minimum : {2u, 64u}) {
    EXPECT_EQ(DashboardSessionBuilder::buildSessions(traces, Options{.threads = 8, .minimumTraces = minimum}),
              DashboardSessionBuilder::buildSessions(traces, Options{.threads = 1}));
  }
  EXPECT_TRUE(DashboardSessionBuilder::buildSessions({}, Options{.threads = 8, .minimumTraces = 0}).empty());
}

}  // namespace
}  // namespace skorvel
