#include <gtest/gtest.h>

#include <cmath>

#include "Skorvel/Services/InsightsService.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;

std::vector<std::uint64_t> spanIds(const Trace& trace) {
  std::vector<std::uint64_t> ids;
  for (const auto& span : trace.spans()) ids.push_back(span.spanId.id);
  return ids;
}

TEST(InsightsService, ShortListsComeBackUnchanged) {
  EXPECT_TRUE(InsightsService::coalesceTracesByTraceID({}).empty());
  const auto one = InsightsService::coalesceTracesByTraceID({makeTrace({makeSpan(1, "a")}, "5")});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].id(), "5");
}

TEST(InsightsService, DifferentTraceIdsAreSortedNewestFirst) {
  auto older = makeTrace({makeSpan(1, "a", {}, 10, 11, 1)}, "1");
  auto newer = makeTrace({makeSpan(2, "b", {}, 20, 21, 2)}, "2");
  const auto out = InsightsService::coalesceTracesByTraceID({older, newer});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].id(), "2");
  EXPECT_EQ(out[1].id(), "1");
}

TEST(InsightsService, TwoPostsOfOneTraceMergeIntoOne) {
  // A, B in one post; an ended B' and C in the next.
  auto a = makeSpan(0xA, "A", {}, 1.0005, 2);
  auto b = makeSpan(0xB, "B", {}, 1.5, 2);
  b.hasEnded = false;
  auto b2 = makeSpan(0xB, "B'", {}, 1.5, 3);
  auto c = makeSpan(0xC, "C", {}, 2.5, 4);
  const auto out = InsightsService::coalesceTracesByTraceID({makeTrace({a, b}, "100"), makeTrace({b2, c}, "200")});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(spanIds(out[0]), (std::vector<std::uint64_t>{0xA, 0xB, 0xC}));
  EXPECT_EQ(out[0].spans()[1].name, "B'");
  EXPECT_EQ(out[0].id(), "1000-00000000000000000000000000000001");
  EXPECT_DOUBLE_EQ(out[0].fileTimestamp(), 1.0);
}

struct PreferenceCase {
  const char* what;
  TelemetrySpan first;
  TelemetrySpan second;
  const char* winner;
};

TEST(InsightsService, PreferredCopyOfARepeatedSpan) {
  auto base = makeSpan(7, "first", {}, 0, 1);
  auto other = makeSpan(7, "second", {}, 0, 1);
  std::vector<PreferenceCase> cases;
  {
    auto x = base, y = other;
    x.hasEnded = false;
    cases.push_back({"ended wins", x, y, "second"});
  }
  {
    auto x = base, y = other;
    x.endTime = 2;  // later end wins (start/end order is still first then second)
    cases.push_back({"later end", x, y, "first"});
  }
  {
    auto x = base, y = other;
    y.totalAttributeCount = 3;
    cases.push_back({"recorded attributes", x, y, "second"});
  }
  {
    auto x = base, y = other;
    x.attributes = attrs({{"k", str("v")}});
    cases.push_back({"more attributes", x, y, "first"});
  }
  {
    auto x = base, y = other;
    y.events.push_back({0, "e", {}});
    cases.push_back({"more events", x, y, "second"});
  }
  {
    auto x = base, y = other;
    y.links.push_back({});
    cases.push_back({"more links", x, y, "second"});
  }
  cases.push_back({"all equal keeps first input", base, other, "first"});
  for (const auto& c : cases) {
    const auto out = InsightsService::coalesceTracesByTraceID(
        {makeTrace({c.first}, "1"), makeTrace({c.second}, "2")});
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_EQ(out[0].spans()[0].name, c.winner) << c.what;
  }
}

TEST(InsightsService, MergedSpansAreSortedByStartEndAndId) {
  auto s1 = makeSpan(3, "x", {}, 5, 6);
  auto s2 = makeSpan(2, "y", {}, 5, 6);
  auto s3 = makeSpan(1, "z", {}, 1, 9);
  const auto out = InsightsService::coalesceTracesByTraceID({makeTrace({s1}, "1"), makeTrace({s2, s3}, "2")});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(spanIds(out[0]), (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(InsightsService, AMoreCompleteCopyTakesItsOwnPlaceInSpanOrder) {
  // The first copy of span 1 starts before span 2; the ended copy that replaces it starts after.
  auto early = makeSpan(1, "early", {}, 1, 2);
  early.hasEnded = false;
  auto late = makeSpan(1, "late", {}, 3, 4);
  auto middle = makeSpan(2, "middle", {}, 2, 3);
  const auto out = InsightsService::coalesceTracesByTraceID(
      {makeTrace({late}, "2"), makeTrace({early, middle}, "1")});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(spanIds(out[0]), (std::vector<std::uint64_t>{2, 1}));
  EXPECT_EQ(out[0].spans()[1].name, "late");
}

TEST(InsightsService, PiecesHeldElsewhereAreLeftWhole) {
  const Trace first = makeTrace({makeSpan(1, "a", {}, 1, 2)}, "1");
  const Trace second = makeTrace({makeSpan(2, "b", {}, 2, 3)}, "2");
  const auto out = InsightsService::coalesceTracesByTraceID({first, second});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(spanIds(out[0]), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(first.spanVector()[0].name, "a");
  EXPECT_EQ(second.spanVector()[0].name, "b");
}

TEST(InsightsService, NegativeStartsNameTheMergeAtZero) {
  const auto out = InsightsService::coalesceTracesByTraceID(
      {makeTrace({makeSpan(1, "a", {}, -5, 1)}, "1"), makeTrace({makeSpan(2, "b", {}, -4, 1)}, "2")});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].id(), "0-00000000000000000000000000000001");
}

TEST(InsightsService, TiesAreOrderedByIdInBothOrders) {
  auto t = [](const char* name) { return makeTrace({makeSpan(1, "s", {}, 1, 2)}, name); };
  const std::vector<Trace> traces{t("1-c"), t("1-a"), t("1-b")};
  for (const auto& sorted : {InsightsService::sortTracesNewestFirst(traces),
                             InsightsService::sortTracesOldestFirst(traces)}) {
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].id(), "1-a");
    EXPECT_EQ(sorted[1].id(), "1-b");
    EXPECT_EQ(sorted[2].id(), "1-c");
  }
  const std::vector<Trace> timed{makeTrace({makeSpan(1, "s", {}, 1, 2)}, "9"),
                                 makeTrace({makeSpan(1, "s", {}, 1, 3)}, "8")};
  EXPECT_EQ(InsightsService::sortTracesNewestFirst(timed)[0].id(), "8");
  EXPECT_EQ(InsightsService::sortTracesOldestFirst(timed)[0].id(), "9");
}

TEST(InsightsService, FormatDuration) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "< 1ms"},          {-5, "< 1ms"},          {0.4, "< 1ms"},          {250.7, "250ms"},
      {999.9, "999ms"},      {1000, "1.0s"},         {1500, "1.5s"},          {9999, "10.0s"},
      {10000, "10s"},        {42900, "42s"},         {59999, "59s"},          {60000, "1m 0s"},
      {65000, "1m 5s"},      {3599999, "59m 59s"},   {3600000, "1h 0m"},      {5430000, "1h 30m"},
      {std::nan(""), "\u2014"}, {1e300, "\u2014"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(InsightsService::formatDuration(ms), text) << ms;
}

TEST(InsightsMethodFilter, RawValues) {
  EXPECT_EQ(InsightsMethodFilters::fromRawValue("Agent"), InsightsMethodFilter::agent);
  EXPECT_EQ(InsightsMethodFilters::fromRawValue("agent"), std::nullopt);
  EXPECT_EQ(InsightsMethodFilters::allCases.size(), 5u);
}

}  // namespace
}  // namespace skorvel
