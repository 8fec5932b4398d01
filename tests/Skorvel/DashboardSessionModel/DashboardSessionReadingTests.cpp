// The session builder reads each span's maps through the key order of the previous map of the same
// size and keeps texts as views; these tests change that order and the kinds of values under it.

#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

using namespace skorvel::testing;

TEST(DashboardSessionReadingTest, MapsOfOneSizeWithOtherKeysReadTheirOwnValues) {
  // Three two-key maps: the same position holds another key each time.
  const auto trace = makeTrace(
      "shapes", {SpanBuilder(0x51, 1).time(0, 1).attr("zolva.hw.rss_mb", integer(100)).attr("zolva.latency.ttft_ms", num(50)),
                 SpanBuilder(0x51, 2).time(1, 2).attr("a.other", integer(1)).attr("zolva.hw.rss_mb", integer(200)),
                 SpanBuilder(0x51, 3)
                     .time(2, 3)
                     .attr("process.memory.peak_mb", integer(300))
                     .attr("zolva.hw.rss_mb", integer(999)),
                 SpanBuilder(0x51, 4).time(3, 4).attr("zolva.hw.rss_mb", integer(400)).attr("zolva.latency.ttft_ms", num(60))});
  const auto sessions = DashboardSessionBuilder::buildSessions(std::vector<Trace>{trace});
  ASSERT_EQ(sessions.size(), 1u);
  const auto& session = sessions[0];
  std::vector<double> footprints;
  for (const auto& sample : session.memorySamples) footprints.push_back(sample.footprintMB);
  EXPECT_EQ(footprints, (std::vector<double>{100, 200, 300, 400}));
  ASSERT_EQ(session.llmGenerations.size(), 2u);
  EXPECT_EQ(session.llmGenerations[0].ttftMs, 50);
  EXPECT_EQ(session.llmGenerations[1].ttftMs, 60);
}

TEST(DashboardSessionReadingTest, TextsSpelledFromOtherKindsOutliveTheirSpan) {
  // A model name and routes given as numbers are spelled into a scratch text; each must keep its own
  // spelling after later spans reuse the scratch.
  const auto trace = makeTrace(
      "spelled", {SpanBuilder(0x52, 1)
                      .time(0, 1)
                      .attr("gen_ai.operation.name", str("chat"))
                      .attr("gen_ai.request.model", integer(7))
                      .attr("zolva.exec.route.estimated_primary", num(2.5)),
                  SpanBuilder(0x52, 2)
                      .time(1, 2)
                      .attr("gen_ai.operation.name", str("chat"))
                      .attr("gen_ai.request.model", flag(true))
                      .event(1.5, "pressure", attrs({{"zolva.hw.memory_pressure", integer(3)}})),
                  SpanBuilder(0x52, 3).time(2, 3).attr("gen_ai.operation.name", str("chat")).attr("gen_ai.request.model",
                                                                                                   str("  llama  "))});
  const auto sessions = DashboardSessionBuilder::buildSessions(std::vector<Trace>{trace});
  ASSERT_EQ(sessions.size(), 1u);
  const auto& session = sessions[0];
  ASSERT_EQ(session.inferenceSamples.size(), 3u);
  EXPECT_EQ(session.inferenceSamples[0].modelName, std::optional<std::string>("7"));
  EXPECT_EQ(session.inferenceSamples[1].modelName, std::optional<std::string>("true"));
  EXPECT_EQ(session.inferenceSamples[2].modelName, std::optional<std::string>("llama"));
  EXPECT_EQ(session.computePathEstimate, std::optional<std::string>("2.5"));
  ASSERT_EQ(session.memoryPressureEvents.size(), 1u);
  EXPECT_EQ(session.memoryPressureEvents[0].level, "3");
  EXPECT_EQ(session.memoryPressureEvents[0].id, "0000000000000002-memory-pressure-0");
}

TEST(DashboardSessionReadingTest, SimulatorKeysFollowTheirPrecedenceWhereverTheMapHoldsThem) {
  // "simulator" sorts after the other keys, yet the first key of the list decides first.
  const auto trace = makeTrace("simulator", {SpanBuilder(0x53, 1)
                                                 .time(0, 1)
                                                 .resource("simulator", str("yes"))
                                                 .resource("zolva.device.is_simulator", str("no"))});
  const std::vector<const Trace*> traces{&trace};
  EXPECT_FALSE(DashboardSessionBuilder::dashboardDevice(traces).isSimulator);
  const auto undecided = makeTrace("undecided", {SpanBuilder(0x54, 1)
                                                     .time(0, 1)
                                                     .resource("simulator", str("yes"))
                                                     .resource("zolva.device.is_simulator", str("maybe"))});
  const std::vector<const Trace*> second{&undecided};
  EXPECT_TRUE(DashboardSessionBuilder::dashboardDevice(second).isSimulator);
}

}  // namespace
}  // namespace skorvel
