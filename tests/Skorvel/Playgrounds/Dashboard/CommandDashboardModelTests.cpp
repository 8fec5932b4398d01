// The Command design's data: seeded curves, stream events and groups, filters, the cache rule,
// the run and status texts, and the small number formats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardModel.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandKpiText.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel::command {
namespace {

namespace tk = zolva::tracekit;

// Each pair in `samples` is a timestamp and a latency in milliseconds. All samples get the same
// model; std::nullopt makes samples without one.
DashboardSession session(std::string id, std::string device, std::vector<std::pair<double, double>> samples,
                         std::optional<std::string> model = "m") {
  DashboardSession s;
  s.id = std::move(id);
  s.device.name = std::move(device);
  for (const auto& [time, latency] : samples) {
    DashboardInferenceSample sample;
    sample.timestamp = time;
    sample.latencyMs = latency;
    sample.modelName = model;
    s.inferenceSamples.push_back(sample);
  }
  return s;
}

// The id is only device plus model, so events of the same pair share it. `ok` follows the latency
// limit, which itself already counts as slow.
StreamEvent event(std::string device, std::string model, double latency) {
  return {.id = device + model, .device = device, .model = model, .latencyMs = latency, .ok = latency < kSlowLatencyMs};
}

TEST(CommandSeries, SeedsZeroAndOneAgreeAndEqualInputsGiveEqualCurves) {
  // A seed of 0 gives the same curve as 1, while 7 and 8 must give different ones.
  EXPECT_EQ(buildSparkSeries(0.3, 48, 0), buildSparkSeries(0.3, 48, 1));
  EXPECT_EQ(buildSparkValues(0.3, 0, 0.22), buildSparkValues(0.3, 1, 0.22));
  EXPECT_EQ(buildSparkSeries(0.3, 48, 7), buildSparkSeries(0.3, 48, 7));
  EXPECT_NE(buildSparkSeries(0.3, 48, 7), buildSparkSeries(0.3, 48, 8));
  // A base of zero still gives all 48 points, with ids and x running from 0 to 47.
  const auto empty = buildSparkSeries(0, 48, 1);
  ASSERT_EQ(empty.size(), 48u);
  for (std::size_t i = 0; i < empty.size(); ++i) {
    EXPECT_EQ(empty[i].id, std::int64_t(i));
    EXPECT_DOUBLE_EQ(empty[i].x, double(i));
    EXPECT_GE(empty[i].y, 0);
    EXPECT_LT(empty[i].y, 0.01);  // around the 0.001 floor
  }
  // NaN is replaced by 0.0001 before the curve is built. As NaN never equals itself, this equality
  // also shows that none got into the values.
  EXPECT_EQ(buildSparkValues(std::nan(""), 11, 0.22), buildSparkValues(0.0001, 11, 0.22));
}

TEST(CommandCaches, EmptyInputsStillGiveStagesSeriesAndSparks) {
  Caches caches;
  // With no traces and no sessions the stream stays empty, but the stages, both series and the
  // sparks keep their full sizes, so their readers need no empty case.
  caches.rebuildIfNeeded(emptyMetrics(), {}, 0, false, 1000);
  EXPECT_TRUE(caches.streamEvents.empty());
  EXPECT_TRUE(caches.groupedStream.empty());
  ASSERT_EQ(caches.stages.size(), 5u);
  EXPECT_EQ(caches.stages[3].name, "TTFT");
  EXPECT_EQ(caches.latencySeries.size(), 48u);
  EXPECT_EQ(caches.throughputSeries.size(), 48u);
  for (const char* key : {"p50", "ttft", "tok", "err"}) EXPECT_EQ(caches.sparks[key].size(), 20u) << key;
}

TEST(CommandCaches, SparkBasesAreFloored) {
  DashboardMetrics m;
  m.tokensPerSecondP50 = 0.5;
  m.errorRate = 0;
  Caches caches;
  caches.rebuildIfNeeded(m, {}, 0, false, 0);
  // 0.5 tokens per second is raised to a base of 1, and an error rate of 0 to a base of 0.4. The
  // second argument is the seed, a different one for each spark.
  EXPECT_EQ(caches.sparks["tok"], buildSparkValues(1, 13, 0.22));
  EXPECT_EQ(caches.sparks["err"], buildSparkValues(0.4, 14, 0.35));
}

TEST(CommandCaches, EqualSummariesRebuildNothingAndAPausedStreamKeepsItsEvents) {
  DashboardMetrics m;
  m.totalTraces = 3;
  m.p50Duration = 0.2;
  const std::vector<DashboardSession> sessions{session("a", "Phone", {{10, 100}})};
  Caches caches;
  caches.rebuildIfNeeded(m, sessions, 0, false, 100);
  const std::string relative = caches.streamEvents.at(0).relative;
  DashboardMetrics changedErrorRate = m;
  changedErrorRate.errorRate = 0.5;
  // The clock moved from 100 to 5000 as well, and that alone does not cause a rebuild either: the
  // relative time text stays as it was first written.
  caches.rebuildIfNeeded(changedErrorRate, sessions, 0, false, 5000);  // only the error rate moved
  EXPECT_EQ(caches.otherBuilds, 1);
  EXPECT_EQ(caches.streamBuilds, 1);
  EXPECT_EQ(caches.streamEvents.at(0).relative, relative);
  // Metrics and sessions are equal to the first call's; only the third argument went from 0 to 1,
  // and that is enough to rebuild the stream and the rest.
  caches.rebuildIfNeeded(m, sessions, 1, false, 100);  // a reload of equal size
  EXPECT_EQ(caches.otherBuilds, 2);

  DashboardMetrics more = m;
  more.totalTraces = 4;
  const auto eventId = caches.streamEvents.at(0).id;
  // The trace count changed, so the other data is rebuilt for the third time. The pause holds back
  // the stream alone: the new sample at time 20 does not appear.
  caches.rebuildIfNeeded(more, {session("a", "Phone", {{10, 100}, {20, 800}})}, 1, /*streamPaused=*/true, 100);
  EXPECT_EQ(caches.otherBuilds, 3);
  EXPECT_EQ(caches.streamBuilds, 2);  // unchanged since the last unpaused rebuild
  ASSERT_EQ(caches.streamEvents.size(), 1u);
  EXPECT_EQ(caches.streamEvents[0].id, eventId);

  DashboardMetrics nan = m;
  nan.p50Duration = std::nan("");
  // Two identical calls count as two changes, taking otherBuilds from 3 to 5, because the stored
  // NaN differs from the equal input.
  caches.rebuildIfNeeded(nan, sessions, 1, false, 100);
  caches.rebuildIfNeeded(nan, sessions, 1, false, 100);
  EXPECT_EQ(caches.otherBuilds, 5);  // a NaN duration never equals itself
}

TEST(CommandStream, TheNewestFortySamplesStableForEqualTimes) {
  std::vector<std::pair<double, double>> many;
  for (int i = 0; i < 39; ++i) many.push_back({double(i), 100});
  // 39 samples at times 0 to 38 plus three more make 42. The newest 40 are the three at time 38
  // and those from 37 down to 1.
  const std::vector<DashboardSession> sessions{session("a", "A", many), session("b", "B", {{38, 699.9}, {38, 700}, {-5, 1}})};
  const auto events = buildStreamEvents(sessions, 100);
  ASSERT_EQ(events.size(), kStreamEventLimit);
  EXPECT_EQ(events[0].device, "A");  // time 38: session order first
  EXPECT_EQ(events[1].device, "B");
  // The limit is exclusive: 699.9 ms is still ok and 700 ms is not.
  EXPECT_TRUE(events[1].ok);          // 699.9
  EXPECT_FALSE(events[2].ok);         // 700
  EXPECT_EQ(events.back().timestamp, 1);  // 0 and -5 fell off
  const auto noModel = buildStreamEvents({session("c", "C", {{1, 5}}, std::nullopt)}, 100);
  // A sample without a model shows a dash in its place.
  EXPECT_EQ(noModel.at(0).model, "\u2014");
}

TEST(CommandStream, NeighboursOfOneDeviceAndModelGroup) {
  // Only adjacent events merge: A, A, B, A gives three groups, as B separates the last A from the
  // first two.
  const auto groups = groupStream({event("A", "m", 1), event("A", "m", 2), event("B", "m", 3), event("A", "m", 4)});
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].events.size(), 2u);
  // Both groups hold device A, model m and events with equal ids, so a group's id cannot rest on
  // those alone.
  EXPECT_NE(groups[0].id, groups[2].id);
  EXPECT_TRUE(groupStream({}).empty());
}

TEST(CommandStream, FiltersKeepTheirEventsAndGiveStableIds) {
  // Warnings start at 500 ms inclusive, so 500 and 900 pass and 499.9 does not; errors keep just
  // the 900. B's only event passes neither filter, so its group disappears instead of staying
  // empty.
  const auto groups = groupStream({event("A", "m", 499.9), event("A", "m", 500), event("A", "m", 900), event("B", "m", 100)});
  EXPECT_EQ(filteredStreamGroups(groups, StreamFilter::all)[0].id, groups[0].id);
  const struct {
    StreamFilter filter;
    std::size_t groups, events;
  } cases[] = {{StreamFilter::all, 2, 4}, {StreamFilter::warnings, 1, 2}, {StreamFilter::errors, 1, 1}};
  for (const auto& c : cases) {
    const auto kept = filteredStreamGroups(groups, c.filter);
    EXPECT_EQ(kept.size(), c.groups) << title(c.filter);
    EXPECT_EQ(eventCount(kept), c.events) << title(c.filter);
  }
  EXPECT_EQ(filteredStreamGroups(groups, StreamFilter::warnings)[0].id, filteredStreamGroups(groups, StreamFilter::warnings)[0].id);
  // Both results come from the same source group, yet the filter changes the id. Filtering twice
  // in the same way gives the same id.
  EXPECT_NE(filteredStreamGroups(groups, StreamFilter::warnings)[0].id, filteredStreamGroups(groups, StreamFilter::errors)[0].id);
  EXPECT_EQ(noMatchText(StreamFilter::warnings), "No events match \"slow\"");
  EXPECT_EQ(noMatchText(StreamFilter::errors), "No events match \"errors\"");
}

TEST(CommandFormats, TooltipsMetersAndCaptions) {
  // For "ms", tooltips and axis labels take seconds (0.25 gives 250ms), while formatMeter takes
  // the value as it stands (12 gives "12.0 ms"). Meters show one decimal below 100 and none from
  // 100 on; the test is made before rounding, so 99.96 reads "100.0%". The spoken percentage is
  // cut, not rounded: 8192 / (8192 * 1.3) is 0.769 and reads 76.
  const struct {
    std::string got, want;
  } cases[] = {
      {tooltipFormatted(0.25, "ms"), "250ms"},     {tooltipFormatted(12.345, "t/s"), "12.3 t/s"},
      {tooltipFormatted(3, "GB"), "3.00 GB"},      {axisLabel(0.6, "ms"), "600"},  // the "(ms)" of the title
      {axisLabel(0.3, "ms"), "300"},               {axisLabel(0, "ms"), "0"},
      {axisLabel(12.5, "t/s"), "12.5"},      {formatMeter(99.96, "%"), "100.0%"},
      {formatMeter(100, "%"), "100%"},             {formatMeter(512, " MB"), "512 MB"},
      {formatMeter(12, " ms"), "12.0 ms"},         {stallCaption(0), "steady"},
      {stallCaption(1), "1 stalls"},               {anomalyCaption(3), "3 anomaly"},
      {anomalyCaption(0), "clean"},
      {meterAccessibilityLabel("GPU", 42.5, 0.425, "42.5%"), "GPU meter, 42.5%, 42 percent of peak"},
      {meterAccessibilityLabel("GPU", 0, 0, "\u2014"), "GPU meter, no data, 0 percent of peak"},
      {meterAccessibilityLabel("Memory", 8192, meterFraction(8192, 8192 * 1.3), "8192 MB"), "Memory meter, 8192 MB, 76 percent of peak"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CommandFormats, SharesAndMeterFractionsStayInZeroToOne) {
  const struct {
    double a, b, share, meter;
  } cases[] = {{0.2, 1, 0.2, 0.2}, {2, 1, 1, 1}, {1, 0, 0, 0}, {-1, 1, 0, 0}, {1, std::nan(""), 0, 0}, {120, 100, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(share(c.a, c.b), c.share) << c.a << "/" << c.b;
    EXPECT_DOUBLE_EQ(meterFraction(c.a, c.b), c.meter) << c.a << "/" << c.b;
  }
}

TEST(CommandChart, HoverIndexIsTheNearestPointInRange) {
  const struct {
    double x;
    std::optional<int> index;
  } cases[] = {{3.5, 4}, {-0.4, 0}, {-0.6, std::nullopt}, {47.4, 47}, {47.5, std::nullopt},
               {std::numeric_limits<double>::infinity(), std::nullopt}, {std::nan(""), std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(hoverIndex(c.x, 48), c.index) << c.x;
  EXPECT_EQ(hoverIndex(0, 0), std::nullopt);
}

TEST(CommandRuns, StatusValueAndShortIds) {
  const std::vector<DashboardSession> sessions{session("ab-cd-ef-gh", "A", {})};
  // The sources are tried in order: the selected trace, the selected run's id, the sessions, then
  // "-". A short id drops the hyphens and keeps seven characters, so "ab-cd-ef-gh" becomes
  // "abcdefg".
  EXPECT_EQ(statusValue(nullptr, std::nullopt, sessions), "abcdefg");
  EXPECT_EQ(statusValue(nullptr, std::string("x-y"), sessions), "xy");
  EXPECT_EQ(statusValue(nullptr, std::nullopt, {}), "-");
  EXPECT_EQ(shortRunId("---"), "");
  EXPECT_EQ(shortRunId("\u00E9\u0301abcdefgh"), "\u00E9\u0301abcdef");  // seven user-perceived characters
  tk::TelemetrySpan span;
  span.traceId = {0xabcdef0123456789ULL, 1};
  span.spanId = {1};
  span.startTime = 1;
  span.endTime = 2;
  span.hasEnded = true;
  const tk::Trace trace = *tk::Trace::make("700000000000-abcdef", {span});
  // The trace wins over the run id passed beside it, and its hex trace id is what gets shortened.
  EXPECT_EQ(statusValue(&trace, std::string("run"), sessions), "abcdef0");
}

TEST(CommandRuns, RunsAndTracesMatchByIdOrHex) {
  tk::TelemetrySpan span;
  span.traceId = {0, 7};
  span.spanId = {1};
  span.startTime = 1;
  span.endTime = 2;
  span.hasEnded = true;
  // The trace's own id is a prefix plus the hex trace id, so a run can refer to it by either form.
  const tk::Trace trace = *tk::Trace::make("700000000000-" + tk::TelemetryTraceId{0, 7}.text(), {span});
  DashboardSession byId = session("s1", "A", {});
  // The unknown id comes first, so matching has to look beyond the first entry.
  byId.originTraceIDs = {"missing", trace.id()};
  DashboardSession byHex = session("s2", "B", {});
  byHex.originTraceIDs = {trace.traceID().text()};
  // Both runs refer to this trace; the first in the list, which has the full id, is returned.
  EXPECT_EQ(selectedRun(&trace, {byId, byHex}), "s1");
  EXPECT_EQ(selectedRun(&trace, {byHex}), "s2");
  EXPECT_EQ(selectedRun(nullptr, {byId}), std::nullopt);
  ASSERT_TRUE(traceOfRun(byId, {trace}).has_value());  // the first origin id that names a loaded trace
  EXPECT_FALSE(traceOfRun(session("s3", "C", {}), {trace}).has_value());
}

}  // namespace
}  // namespace skorvel::command
