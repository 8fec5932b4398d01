/*
 * Tests how a dashboard session is condensed into figures and cut at a moment in time. Small
 * helpers make single records, and replaySession puts them together into a fixture spanning 100 to
 * 200, built afresh on every call so that tests share no state. The earlier tests fix percentile,
 * thermalDistribution, thermalState and latestTimestamp with numbers worked by hand. The replay
 * tests then check the lists, rates and summary of the session that replayed returns. The last
 * tests take replayed as the reference and hold DashboardSessionReplay::at to it, so the two must
 * agree at every moment tried.
 */
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionReplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace skorvel {
namespace {

using State = DashboardThermalState;

// The fields are filled by position, so this depends on the member order of the struct. The
// default id is shared by many records, which is enough where a test tells them apart by time or
// state.
DashboardThermalTransition transition(Date t, State state, std::string id = "t") {
  return {std::move(id), t, state, "zolva.thermal.state"};
}

// The empty optional leaves the model name unset; only time, latency and id vary between samples.
DashboardInferenceSample sample(Date t, double latency, std::string id = "s") {
  return {std::move(id), t, latency, std::nullopt, "trace", "span", "mach_absolute_time"};
}

// The thermal state stays unknown, since the tests look at a point's time and speed only.
DashboardLLMGenerationPoint point(Date t, double tps, std::string id = "p") {
  return {std::move(id), t, 0, tps, State::unknown};
}

// Parsing is case-sensitive and answers nullopt for a text it does not know, rather than falling
// back to State::unknown. The size is asserted first because index 4 is read afterwards.
TEST(DashboardThermalStateTest, RawValuesMatchExactly) {
  EXPECT_EQ(dashboardThermalStateFromRaw("serious"), State::serious);
  EXPECT_EQ(dashboardThermalStateFromRaw("Serious"), std::nullopt);
  EXPECT_EQ(rawValue(State::unknown), "unknown");
  EXPECT_EQ(dashboardModelLoadKindFromRaw("warm"), DashboardModelLoadKind::warm);
  EXPECT_EQ(dashboardModelLoadKindFromRaw("WARM"), std::nullopt);
  ASSERT_EQ(std::size(kAllDashboardThermalStates), 5u);
  EXPECT_EQ(kAllDashboardThermalStates[0], State::nominal);
  EXPECT_EQ(kAllDashboardThermalStates[4], State::unknown);
}

struct PercentileCase {
  std::vector<double> values;
  // A fraction of one, so 0.95 rather than 95.
  double p;
  double expected;
};

class DashboardPercentileTest : public ::testing::TestWithParam<PercentileCase> {};

// A tolerance is used because interpolation weights such as 0.8 or 0.96 have no exact binary form.
TEST_P(DashboardPercentileTest, InterpolatesBetweenNeighbours) {
  const auto& c = GetParam();
  EXPECT_NEAR(DashboardSessionBuilder::percentile(c.values, c.p), c.expected, 1e-9);
}

// The expected values follow from the rank p * (n - 1), interpolated between its two neighbours.
// For five values and p = 0.95 the rank is 3.8, giving 400 + 0.8 * 100 = 480; for {10, 20} it is
// 0.95, giving 19.5. An empty list gives 0 and a single value is returned as it is.
INSTANTIATE_TEST_SUITE_P(Table, DashboardPercentileTest,
                         ::testing::Values(PercentileCase{{}, 0.5, 0}, PercentileCase{{42}, 0.99, 42},
                                           PercentileCase{{100, 200, 300, 400, 500}, 0.5, 300},
                                           PercentileCase{{100, 200, 300, 400, 500}, 0.95, 480},
                                           PercentileCase{{100, 200, 300, 400, 500}, 0.99, 496},
                                           PercentileCase{{10, 20}, 0.5, 15}, PercentileCase{{10, 20}, 0.95, 19.5},
                                           PercentileCase{{10, 20}, 0.99, 19.9}));

TEST(DashboardSessionSummaryTest, EmptySessionHasZeroSummary) {
  DashboardSession session;
  session.startedAt = 0;
  session.endedAt = 10;
  const auto summary = session.summary();
  EXPECT_EQ(summary.totalInferenceCalls, 0);
  EXPECT_EQ(summary.latencyP50Ms, 0);
  EXPECT_EQ(summary.latencyP95Ms, 0);
  EXPECT_EQ(summary.latencyP99Ms, 0);
  EXPECT_EQ(summary.peakMemoryMB, 0);
  EXPECT_EQ(summary.coldLoadCount, 0);
  EXPECT_EQ(summary.warmLoadCount, 0);
  // Without transitions the whole span counts as unknown, so the map still holds one entry with
  // share 1 instead of being empty.
  EXPECT_EQ(summary.thermalDistribution, (std::map<State, double>{{State::unknown, 1.0}}));
}

TEST(DashboardSessionSummaryTest, SortsLatenciesAndCountsLoads) {
  DashboardSession session;
  session.startedAt = 0;
  session.endedAt = 10;
  // The order matters here. The middle element is 300 even before sorting, so p95 and p99 are the
  // figures that show the sort: rank 3.8 in the unsorted list would give 200 + 0.8 * 200 = 360,
  // not 480.
  for (double latency : {500.0, 100.0, 300.0, 200.0, 400.0}) session.inferenceSamples.push_back(sample(1, latency));
  // The peak sits in the middle, so taking the first or the last sample would not pass.
  session.memorySamples = {{"m1", 1, 300, "x"}, {"m2", 2, 900, "x"}, {"m3", 3, 450, "x"}};
  session.modelLoadEvents = {{"l1", 1, DashboardModelLoadKind::cold, 10, "x"},
                             {"l2", 2, DashboardModelLoadKind::warm, 2, "x"},
                             {"l3", 3, DashboardModelLoadKind::cold, 8, "x"}};
  const auto summary = session.summary();
  EXPECT_EQ(summary.totalInferenceCalls, 5);
  EXPECT_DOUBLE_EQ(summary.latencyP50Ms, 300);
  EXPECT_DOUBLE_EQ(summary.latencyP95Ms, 480);
  EXPECT_DOUBLE_EQ(summary.latencyP99Ms, 496);
  EXPECT_DOUBLE_EQ(summary.peakMemoryMB, 900);
  EXPECT_EQ(summary.coldLoadCount, 2);
  EXPECT_EQ(summary.warmLoadCount, 1);
}

TEST(DashboardThermalDistributionTest, SharesFollowTransitions) {
  // Listed latest first, so the result depends on ordering by time and not on list order. Fair
  // holds from 20 to 60 and is also credited with the 20 before it, 60 of 100; serious holds the
  // remaining 40.
  const std::vector<DashboardThermalTransition> transitions{transition(60, State::serious),
                                                            transition(20, State::fair)};
  const auto distribution = DashboardSessionBuilder::thermalDistribution(transitions, 0, 100);
  // Only states that occur get an entry; nominal, critical and unknown are absent, not zero.
  ASSERT_EQ(distribution.size(), 2u);
  EXPECT_DOUBLE_EQ(distribution.at(State::fair), 0.6);
  EXPECT_DOUBLE_EQ(distribution.at(State::serious), 0.4);
}

TEST(DashboardThermalDistributionTest, TransitionAfterTheEndGetsAZeroEntry) {
  const std::vector<DashboardThermalTransition> transitions{transition(0, State::nominal),
                                                            transition(15, State::critical)};
  // Nominal is cut off at the end, 10, and so fills the whole span. Critical begins at 15 and
  // earns no time, yet it keeps its key with share 0.
  const auto distribution = DashboardSessionBuilder::thermalDistribution(transitions, 0, 10);
  EXPECT_EQ(distribution, (std::map<State, double>{{State::nominal, 1.0}, {State::critical, 0.0}}));
}

// A span of zero or negative length has nothing to divide by, so the answer is unknown with share
// 1 even when a transition is present.
TEST(DashboardThermalDistributionTest, ZeroLengthOrNoTransitionsIsUnknown) {
  const std::map<State, double> unknown{{State::unknown, 1.0}};
  const std::vector<DashboardThermalTransition> one{transition(5, State::fair)};
  EXPECT_EQ(DashboardSessionBuilder::thermalDistribution(one, 5, 5), unknown);
  EXPECT_EQ(DashboardSessionBuilder::thermalDistribution(one, 10, 5), unknown);
  EXPECT_EQ(DashboardSessionBuilder::thermalDistribution({}, 0, 5), unknown);
}

TEST(DashboardThermalDistributionTest, IntervalsBeforeTheStartAreClippedToTheSession) {
  // A transition observed before the session started would otherwise credit time outside it.
  const std::vector<DashboardThermalTransition> transitions{transition(-50, State::serious),
                                                            transition(5, State::nominal)};
  // Serious runs from -50 to 5, but only 0 to 5 lies inside the session: 5 of 10, not 55 of 10.
  const auto distribution = DashboardSessionBuilder::thermalDistribution(transitions, 0, 10);
  EXPECT_DOUBLE_EQ(distribution.at(State::serious), 0.5);
  EXPECT_DOUBLE_EQ(distribution.at(State::nominal), 0.5);
  double total = 0;
  for (const auto& [state, share] : distribution) total += share;
  EXPECT_LE(total, 1.0 + 1e-12);
}

TEST(DashboardThermalDistributionTest, LeadInIsCreditedToTheFirstState) {
  // The 4 before the first transition go to fair along with the 6 after it, which makes 10 of 10.
  const std::vector<DashboardThermalTransition> transitions{transition(4, State::fair)};
  const auto distribution = DashboardSessionBuilder::thermalDistribution(transitions, 0, 10);
  EXPECT_EQ(distribution, (std::map<State, double>{{State::fair, 1.0}}));
  // A lead-in beyond the end counts only up to the end.
  const std::vector<DashboardThermalTransition> late{transition(30, State::fair)};
  EXPECT_EQ(DashboardSessionBuilder::thermalDistribution(late, 0, 10), (std::map<State, double>{{State::fair, 1.0}}));
}

// The transitions are again listed latest first. One exactly at the moment already counts, as at
// 10. Before the first transition the state is unknown, unlike in thermalDistribution, which
// credits that stretch to the first state.
TEST(DashboardThermalStateAtTest, LastTransitionAtOrBeforeTheMoment) {
  const std::vector<DashboardThermalTransition> transitions{transition(10, State::serious),
                                                            transition(5, State::fair)};
  EXPECT_EQ(DashboardSessionBuilder::thermalState(10, transitions), State::serious);
  EXPECT_EQ(DashboardSessionBuilder::thermalState(7, transitions), State::fair);
  EXPECT_EQ(DashboardSessionBuilder::thermalState(4.9, transitions), State::unknown);
  EXPECT_EQ(DashboardSessionBuilder::thermalState(4.9, {}), State::unknown);
}

// The last argument acts as a floor: a signal at 50 raises 42 to 50, while one at 1 leaves it
// alone. A generation counts through the times of its points, here 70.
TEST(DashboardLatestTimestampTest, FallbackUnlessALaterSignal) {
  EXPECT_EQ(DashboardSessionBuilder::latestTimestamp({}, {}, {}, {}, {}, 42), 42);
  const std::vector<DashboardMemoryPressureEvent> pressure{{"p", 50, "Critical", "Memory Pressure"}};
  EXPECT_EQ(DashboardSessionBuilder::latestTimestamp({}, {}, pressure, {}, {}, 42), 50);
  DashboardLLMGeneration generation;
  generation.points = {point(70, 10)};
  const std::vector<DashboardLLMGeneration> generations{generation};
  EXPECT_EQ(DashboardSessionBuilder::latestTimestamp({}, {}, {}, {}, generations, 42), 70);
  const std::vector<DashboardThermalTransition> early{transition(1, State::fair)};
  EXPECT_EQ(DashboardSessionBuilder::latestTimestamp(early, {}, {}, {}, {}, 42), 42);
}

TEST(DashboardLatestTimestampTest, InferenceSamplesDoNotMoveTheEnd) {
  DashboardSession session;
  session.startedAt = 0;
  session.endedAt = 10;
  session.inferenceSamples = {sample(5, 1)};
  // The cutoff 100 lies past the end, so endedAt stays at 10 and does not follow the cutoff.
  const auto cut = session.replayed(100);
  EXPECT_EQ(cut.endedAt, 10);
}

DashboardSession replaySession() {
  DashboardSession session;
  session.id = "s";
  session.device = {"d", "D", "App", std::nullopt, false};
  session.startedAt = 100;
  session.endedAt = 200;
  // Several records sit exactly on 100 and 150, which lets the tests show that a cutoff includes
  // records at its own moment.
  session.inferenceSamples = {sample(100, 1, "a"), sample(150, 2, "b"), sample(190, 3, "c")};
  session.thermalTransitions = {transition(100, State::nominal, "t1"), transition(150, State::serious, "t2")};
  session.memorySamples = {{"m1", 120, 100, "x"}, {"m2", 160, 200, "x"}};
  session.memoryPressureEvents = {{"p1", 170, "Warning", "Memory Pressure"}};
  session.modelLoadEvents = {{"l1", 100, DashboardModelLoadKind::cold, 10, "x"}};
  // The stored rates of 99 deliberately disagree with the points (10 and 20), so a rate carried
  // over instead of recomputed shows up at once.
  DashboardLLMGeneration g1{"g1", "trace", "model", 40.0, 99.0, 99.0, {point(110, 10, "g1a"), point(160, 20, "g1b")}};
  DashboardLLMGeneration g2{"g2", "trace", "model", std::nullopt, std::nullopt, std::nullopt, {point(180, 5, "g2a")}};
  // This generation has a time to first token but no points, so every cut drops it.
  DashboardLLMGeneration g3{"g3", "trace", "ttft only", 12.0, std::nullopt, std::nullopt, {}};
  session.llmGenerations = {g1, g2, g3};
  session.computePathEstimate = "ane";
  session.computePathSourceLabel = "label";
  session.originTraceIDs = {"t-1"};
  return session;
}

TEST(DashboardReplayTest, CutsEveryListAtTheCutoffInclusively) {
  const auto session = replaySession();
  const auto cut = session.replayed(150);
  ASSERT_EQ(cut.inferenceSamples.size(), 2u);
  EXPECT_EQ(cut.inferenceSamples[1].id, "b");
  // The second transition is at 150 itself and stays; the memory sample at 160 and the pressure
  // event at 170 go.
  ASSERT_EQ(cut.thermalTransitions.size(), 2u);
  ASSERT_EQ(cut.memorySamples.size(), 1u);
  EXPECT_TRUE(cut.memoryPressureEvents.empty());
  ASSERT_EQ(cut.modelLoadEvents.size(), 1u);
  // Only g1 has a point by 150. g2 starts at 180, and a generation left without points is removed,
  // not kept empty.
  ASSERT_EQ(cut.llmGenerations.size(), 1u);
  EXPECT_EQ(cut.llmGenerations[0].id, "g1");
  ASSERT_EQ(cut.llmGenerations[0].points.size(), 1u);
  // With the single point of speed 10 left, median and p95 are both 10. The time to first token
  // does not depend on the points and is carried over.
  EXPECT_EQ(cut.llmGenerations[0].medianTokensPerSecond, 10.0);
  EXPECT_EQ(cut.llmGenerations[0].p95TokensPerSecond, 10.0);
  EXPECT_EQ(cut.llmGenerations[0].ttftMs, 40.0);
  EXPECT_EQ(cut.endedAt, 150);
  EXPECT_EQ(cut.startedAt, 100);
  EXPECT_EQ(cut.id, session.id);
  EXPECT_EQ(cut.device, session.device);
  EXPECT_EQ(cut.computePathEstimate, session.computePathEstimate);
  EXPECT_EQ(cut.originTraceIDs, session.originTraceIDs);
  // The session itself is unchanged.
  EXPECT_EQ(session, replaySession());
}

// The cutoff 0 is raised to the start, 100, so records at exactly 100 survive. The span then has
// no length, which is why the thermal share is unknown although the transition at 100 is kept.
TEST(DashboardReplayTest, BeforeTheStartCutsAtTheStart) {
  const auto cut = replaySession().replayed(0);
  EXPECT_EQ(cut.endedAt, 100);
  ASSERT_EQ(cut.inferenceSamples.size(), 1u);
  EXPECT_EQ(cut.inferenceSamples[0].timestamp, 100);
  EXPECT_TRUE(cut.llmGenerations.empty());
  EXPECT_EQ(cut.summary().thermalDistribution, (std::map<State, double>{{State::unknown, 1.0}}));
}

TEST(DashboardReplayTest, AfterTheEndKeepsEverythingButRecomputesRates) {
  const auto cut = replaySession().replayed(1e9);
  EXPECT_EQ(cut.endedAt, 200);
  EXPECT_EQ(cut.inferenceSamples.size(), 3u);
  ASSERT_EQ(cut.llmGenerations.size(), 2u);  // the generation without points is dropped
  // Recomputed from the speeds 10 and 20: the median is 15 and p95 is 10 + 0.95 * 10 = 19.5.
  EXPECT_EQ(cut.llmGenerations[0].medianTokensPerSecond, 15.0);
  EXPECT_EQ(cut.llmGenerations[0].p95TokensPerSecond, 19.5);
  EXPECT_EQ(cut.llmGenerations[1].medianTokensPerSecond, 5.0);
  EXPECT_EQ(cut.llmGenerations[1].p95TokensPerSecond, 5.0);
}

// The shares divide by the cut span, 175 - 100 = 75, not by the full 100. Nominal holds from 100
// to 150 and serious from 150 to 175.
TEST(DashboardReplayTest, ThermalSharesOfACutSessionSpanUpToTheCutoff) {
  const auto summary = replaySession().replayed(175).summary();
  EXPECT_DOUBLE_EQ(summary.thermalDistribution.at(State::nominal), 50.0 / 75.0);
  EXPECT_DOUBLE_EQ(summary.thermalDistribution.at(State::serious), 25.0 / 75.0);
}

// The replay's head must show what cutting the session shows, at every kind of moment: before the
// start, on a record, between records, at the end and past it, and on records out of time order.
DashboardSession unorderedSession() {
  auto session = replaySession();
  // Samples b and d tie at 150 with different latencies, and n has a time that compares false with
  // every cutoff. Both paths must treat such records alike.
  session.inferenceSamples = {sample(190, 3, "c"), sample(100, 1, "a"), sample(150, 2, "b"), sample(150, 7, "d"),
                              sample(std::numeric_limits<double>::quiet_NaN(), 9, "n")};
  // The points run backwards in time, so a cutoff between 120 and 170 keeps the second and drops
  // the first.
  DashboardLLMGeneration late{"g4", "trace", "late", 8.0, std::nullopt, std::nullopt, {point(170, 30, "g4a"), point(120, 25, "g4b")}};
  // Its point shares the time 110 with the first point of g1, which puts records of two
  // generations on one moment.
  DashboardLLMGeneration tied{"g5", "trace", "tied", 9.0, std::nullopt, std::nullopt, {point(110, 11, "g5a")}};
  session.llmGenerations.push_back(late);
  session.llmGenerations.push_back(tied);
  return session;
}

// Compares exactly, without tolerance. A NaN never equals itself, so for a NaN moment both sides
// must still give an ordinary endedAt.
void expectHeadMatchesCut(const DashboardSession& session, Date until) {
  const DashboardSessionReplay replay(session);
  const auto head = replay.at(until);
  const auto cut = session.replayed(until);
  EXPECT_EQ(head.inferenceCalls, cut.inferenceSamples.size()) << until;
  EXPECT_EQ(head.endedAt, cut.endedAt) << until;
  EXPECT_EQ(head.latencyP95Ms, cut.summary().latencyP95Ms) << until;
  EXPECT_EQ(head.series, DashboardSparklineSeries::from(cut)) << until;
  std::vector<double> speeds;
  for (const auto& generation : cut.llmGenerations)
    for (const auto& p : generation.points) speeds.push_back(p.tokensPerSecond);
  // Speeds are pooled over all generations before the median is taken, not averaged per
  // generation. For replaySession at 190 the pool is 5, 10, 20 and the median is 10.
  std::sort(speeds.begin(), speeds.end());
  // With no points left the head must hold no median at all; percentile would give 0 for the empty
  // list.
  if (speeds.empty()) {
    EXPECT_FALSE(head.medianTokensPerSecond) << until;
  } else {
    EXPECT_EQ(head.medianTokensPerSecond, DashboardSessionBuilder::percentile(speeds, 0.5)) << until;
  }
}

TEST(DashboardReplayHeadTest, ShowsWhatTheCutShows) {
  // 110 and 150 fall on tied records, 159.5 lies just before the records at 160, and 1e9 is far
  // past the end.
  const Date moments[] = {0, 100, 105, 110, 120, 150, 159.5, 160, 175, 190, 200, 1e9,
                          std::numeric_limits<double>::quiet_NaN()};
  // The default session covers the case where no field has been set. The list keeps its sessions
  // alive for the whole loop, so the reference stays valid.
  for (const auto& session : {replaySession(), unorderedSession(), DashboardSession{}}) {
    for (Date until : moments) expectHeadMatchesCut(session, until);
  }
}

// The moment 25 lies between start and end, so it becomes endedAt even without records. The
// missing figures differ in form: latency falls back to 0, while the median speed is absent.
TEST(DashboardReplayHeadTest, ASessionWithoutRecordsShowsNothing) {
  DashboardSession session;
  session.startedAt = 10;
  session.endedAt = 40;
  const auto head = DashboardSessionReplay(session).at(25);
  EXPECT_EQ(head.inferenceCalls, 0u);
  EXPECT_EQ(head.endedAt, 25);
  EXPECT_EQ(head.latencyP95Ms, 0);
  EXPECT_FALSE(head.medianTokensPerSecond);
  EXPECT_EQ(head.series, DashboardSparklineSeries::empty);
}

}  // namespace
}  // namespace skorvel
