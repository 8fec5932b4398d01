/*
 * Checks how Trace::make turns a file name and a list of spans into a trace, and what can be read
 * from the result. Creation either fails with one error or gives a trace whose span lists (as
 * given, in time order, roots) share stored spans and per-span facts. The file name rule runs as a
 * table of cases, while the other tests build small span lists with makeSpan, passing trace id,
 * span id, start, end and, where needed, parent id and name. Lookups by id and depth are tried on
 * broken, cyclic and very long parent links.
 */
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "TraceTestSupport.h"
#include "ZolvaTraceKit/Trace.h"

using namespace zolva::tracekit;
using namespace zolva::tracekit::testing;

// One file name and the timestamp in seconds it must give; nullopt means the name must be refused.
struct NameCase {
  const char* name;
  std::optional<double> timestamp;
};

class TraceNameRule : public ::testing::TestWithParam<NameCase> {};

// The leading run of ASCII digits counts as milliseconds and comes back as seconds, so "12x3"
// reads 12 and gives 0.012.
TEST_P(TraceNameRule, Timestamp) {
  EXPECT_EQ(TraceFileNameParser::timestamp(GetParam().name), GetParam().timestamp) << GetParam().name;
}

// 18446744073709551615 is the largest unsigned 64-bit value; one more must be refused, not wrap
// round. A sign is refused because the name has to start with a digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceNameRule,
    ::testing::Values(NameCase{"1700000000000-00000000000000000000000000000001", 1700000000.0},
                      NameCase{"1700000000000", 1700000000.0}, NameCase{"0", 0.0}, NameCase{"12x3", 0.012},
                      NameCase{"00042", 0.042}, NameCase{"18446744073709551615", 18446744073709551615.0 / 1000.0},
                      NameCase{"18446744073709551616", std::nullopt}, NameCase{"", std::nullopt},
                      NameCase{"abc", std::nullopt}, NameCase{"-5", std::nullopt}, NameCase{"+5", std::nullopt},
                      // Arabic-Indic digit three, superscript two, vulgar one half: numeric but not ASCII.
                      NameCase{"12\xD9\xA3", std::nullopt}, NameCase{"12\xC2\xB2-x", std::nullopt},
                      NameCase{"5\xC2\xBD", std::nullopt},
                      // A combining mark joins the last digit into a non-ASCII character.
                      NameCase{"12\xCC\x81", std::nullopt},
                      // A non-numeric, non-joining character just ends the run.
                      NameCase{"12\xC3\xA9", 0.012}));

// Several inputs are wrong in two ways, which fixes the order of the checks: no spans is reported
// before a bad name, and a bad name before mixed trace ids.
TEST(TraceConstruction, ErrorsComeInTheirOrder) {
  EXPECT_EQ(Trace::make("abc", {}).error(), TraceModelError::emptySpans);
  EXPECT_EQ(Trace::make("+5", {makeSpan(1, 1, 0, 1)}).error(), TraceModelError::invalidFileName);
  EXPECT_EQ(Trace::make("5", {makeSpan(1, 1, 0, 1), makeSpan(2, 1, 0, 1)}).error(),
            TraceModelError::mismatchedTraceIds);
  // Shares the low half of the trace id and differs only in the high half, so comparing the low
  // half alone would miss it.
  auto otherHigh = makeSpan(1, 2, 0, 1);
  otherHigh.traceId.idHi = 9;
  EXPECT_EQ(Trace::make("5", {makeSpan(1, 1, 0, 1), otherHigh}).error(), TraceModelError::mismatchedTraceIds);
  EXPECT_EQ(Trace::make("x", {makeSpan(1, 1, 0, 1), makeSpan(2, 1, 0, 1)}).error(), TraceModelError::invalidFileName);
  EXPECT_EQ(Trace::make("5", {makeSpan(1, 1, 0, 1), makeSpan(1, 1, 0, 1)}).error(), TraceModelError::duplicateSpanIds);
  EXPECT_EQ(description(TraceModelError::invalidFileName), "invalidFileName");
  EXPECT_EQ(description(TraceModelError::duplicateSpanIds), "duplicateSpanIds");
}

TEST(TraceConstruction, DerivedFields) {
  std::vector<TelemetrySpan> spans{makeSpan(1, 1, 5, 9, 3, "late child"), makeSpan(1, 2, 2, 4, std::nullopt, "root b"),
                                   makeSpan(1, 3, 1, 6, std::nullopt, "root a"), makeSpan(1, 4, 2, 3, 3, "child")};
  spans[0].status = TelemetryStatus::error("boom");
  auto trace = Trace::make("1700000000000-00000000000000000000000000000001", spans);
  ASSERT_TRUE(trace);
  EXPECT_EQ(trace->id(), "1700000000000-00000000000000000000000000000001");
  EXPECT_EQ(trace->fileTimestamp(), 1700000000.0);
  EXPECT_EQ(trace->traceID(), (TelemetryTraceId{0, 1}));
  EXPECT_EQ(trace->spans().toVector(), spans);
  std::vector<std::uint64_t> order;
  for (const auto& span : trace->orderedSpans()) order.push_back(span.spanId.id);
  // Sorted by start, then by end: spans 4 and 2 both start at 2, and 4 goes first because it ends
  // at 3 rather than 4.
  EXPECT_EQ(order, (std::vector<std::uint64_t>{3, 4, 2, 1}));
  ASSERT_EQ(trace->rootSpans().size(), 2u);
  EXPECT_EQ(trace->rootSpans()[0].name, "root a");
  // The name comes from the earliest root, although "root b" was given before it.
  EXPECT_EQ(trace->displayName(), "root a");
  EXPECT_EQ(trace->startTime(), 1);
  // The latest end belongs to a child, since the last root ends at 6; the duration is therefore 9
  // - 1 = 8.
  EXPECT_EQ(trace->endTime(), 9);
  EXPECT_EQ(trace->duration(), 8);
  EXPECT_TRUE(trace->hasError());  // only a child failed
}

TEST(TraceConstruction, EveryListCarriesTheFactsOfItsSpansAndTheirTimeRange) {
  std::vector<TelemetrySpan> spans{makeSpan(1, 1, 5, 9, 3, "late child"), makeSpan(1, 2, 2, 4, std::nullopt, "root b"),
                                   makeSpan(1, 3, 1, 6, std::nullopt, "root a"), makeSpan(1, 4, 2, 3, 3, "child")};
  spans[0].status = TelemetryStatus::error("boom");
  spans[3].hasEnded = false;
  auto trace = Trace::make("7", spans);
  ASSERT_TRUE(trace);
  ASSERT_EQ(trace->spanFacts().size(), spans.size());
  struct Case {
    const char* name;
    TraceSpanList list;
    TelemetryDate earliest, latest;
  };
  // The roots end at 6 although the trace ends at 9: a list's time range covers just its own
  // spans.
  const Case cases[] = {{"given", trace->spans(), 1, 9}, {"ordered", trace->orderedSpans(), 1, 9}, {"roots", trace->rootSpans(), 1, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.list.earliestStart(), c.earliest) << c.name;
    EXPECT_EQ(c.list.latestEnd(), c.latest) << c.name;
    for (std::size_t i = 0; i < c.list.size(); ++i) {
      const TelemetrySpan& span = c.list[i];
      // Facts are indexed by position in this list, so in the ordered and root lists they must
      // follow that order and not the storage order.
      const TraceSpanFacts& f = c.list.facts(i);
      EXPECT_EQ(f.spanId, span.spanId.id) << c.name << " " << i;
      EXPECT_EQ(f.hasParent, span.parentSpanId.has_value()) << c.name << " " << i;
      // A missing parent is stored as 0, which is why hasParent is a fact of its own.
      EXPECT_EQ(f.parentSpanId, span.parentSpanId ? span.parentSpanId->id : 0) << c.name << " " << i;
      EXPECT_EQ(f.startTime, span.startTime) << c.name << " " << i;
      EXPECT_EQ(f.endTime, span.endTime) << c.name << " " << i;
      EXPECT_EQ(f.isError, span.status.isError()) << c.name << " " << i;
      EXPECT_EQ(f.hasEnded, span.hasEnded) << c.name << " " << i;
    }
  }
  EXPECT_TRUE(trace->spans().facts(0).isError);
  EXPECT_FALSE(trace->spans().facts(3).hasEnded);
  // Its parent 99 is not in the trace, so the root list is empty, and an empty list reports 0 for
  // both ends of its range.
  auto noRoots = Trace::make("7", {makeSpan(1, 1, 3, 4, 99)});
  EXPECT_EQ(noRoots->rootSpans().earliestStart(), 0);
  EXPECT_EQ(noRoots->rootSpans().latestEnd(), 0);
}

// Eight threads ask for facts on a trace nobody has read facts from yet; equal addresses show that
// they all got the same array.
TEST(TraceConstruction, FactsAreGatheredOnceForEveryThreadThatAsks) {
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t i = 1; i <= 2000; ++i) spans.push_back(makeSpan(1, i, double(i), double(i) + 1, i > 1 ? std::optional<std::uint64_t>(1) : std::nullopt));
  auto trace = Trace::make("7", spans);
  ASSERT_TRUE(trace);
  std::vector<const TraceSpanFacts*> seen(8);
  std::vector<std::thread> askers;
  // Each thread writes its own slot, so no lock is needed. Starts rise with the id, so position
  // 1999 holds span 2000.
  for (std::size_t t = 0; t < seen.size(); ++t) askers.emplace_back([&, t] { seen[t] = &trace->orderedSpans().facts(1999); });
  for (auto& a : askers) a.join();
  for (const auto* f : seen) EXPECT_EQ(f, seen[0]);
  EXPECT_EQ(seen[0]->spanId, 2000u);
  EXPECT_EQ(seen[0]->parentSpanId, 1u);
  // The given-order list reads the trace's own fact array, not a copy.
  EXPECT_EQ(trace->spanFacts().data(), &trace->spans().facts(0));
}

// Span 3 ends at 1.5 and goes first; spans 1 and 2 tie on both times, so the sort has to be stable
// to keep them as given.
TEST(TraceConstruction, EqualStartAndEndKeepGivenOrder) {
  auto trace = Trace::make("7", {makeSpan(1, 1, 1, 2, 9), makeSpan(1, 2, 1, 2, 9), makeSpan(1, 3, 1, 1.5, 9)});
  ASSERT_TRUE(trace);
  EXPECT_EQ(trace->orderedSpans()[0].spanId.id, 3u);
  EXPECT_EQ(trace->orderedSpans()[1].spanId.id, 1u);
  EXPECT_EQ(trace->orderedSpans()[2].spanId.id, 2u);
}

TEST(TraceConstruction, NoRootsAndUnknownParents) {
  // The parent named is not in the trace: still not a root.
  auto trace = Trace::make("7", {makeSpan(1, 1, 3, 4, 99, "second"), makeSpan(1, 2, 2, 5, 1, "earliest")});
  ASSERT_TRUE(trace);
  EXPECT_TRUE(trace->rootSpans().empty());
  // Without roots the name falls back to the span that starts first, here the second one given.
  EXPECT_EQ(trace->displayName(), "earliest");
  EXPECT_FALSE(trace->hasError());
}

// Each span names the other as its parent, so there is no root. The latest end is 5 and the
// earliest start 10, and the duration stays -5 instead of being clamped to 0.
TEST(TraceConstruction, CyclicParentsAndNegativeDuration) {
  auto a = makeSpan(1, 1, 10, 4, 2, "");
  auto b = makeSpan(1, 2, 10, 5, 1, "b");
  a.status = TelemetryStatus::ok();
  auto trace = Trace::make("7", {a, b});
  ASSERT_TRUE(trace);
  EXPECT_EQ(trace->duration(), -5);
  // Both start at 10 and the unnamed span ends first, so its empty name is used as it is, without
  // moving on to "b".
  EXPECT_EQ(trace->displayName(), "");
  auto root = Trace::make("7", {makeSpan(1, 1, 0, 1, std::nullopt, "")});
  EXPECT_EQ(root->displayName(), "");
}

TEST(TraceConstruction, CopiesShareStorageAndListsOutliveTheTrace) {
  // Declared outside the block so that it outlives both the trace and its copy, and must keep the
  // spans alive by itself.
  TraceSpanList roots;
  {
    auto trace = Trace::make("1", {makeSpan(1, 1, 0, 1, std::nullopt, "root")});
    ASSERT_TRUE(trace);
    Trace copy = *trace;
    EXPECT_EQ(&copy.spans()[0], &trace->spans()[0]);
    roots = copy.rootSpans();
  }
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots.front().name, "root");
}

TEST(TraceConstruction, TakingSpansMovesFromTheLastHolderAndCopiesFromAShared) {
  auto sole = Trace::make("1", {makeSpan(1, 1, 0, 1, std::nullopt, "a"), makeSpan(1, 2, 0, 1, 1, "b")});
  ASSERT_TRUE(sole);
  // Taken before the move, to show afterwards that the vector's block itself was handed over.
  const TelemetrySpan* stored = sole->spanVector().data();
  const std::vector<TelemetrySpan> moved = std::move(*sole).takeSpans();
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved.data(), stored);  // the same block, not a copy
  EXPECT_EQ(moved[1].name, "b");

  auto shared = Trace::make("2", {makeSpan(1, 1, 0, 1, std::nullopt, "a")});
  ASSERT_TRUE(shared);
  // This copy and the list below still hold the spans, so taking them must copy; moving would
  // empty what the two still read.
  const Trace other = *shared;
  const TraceSpanList list = shared->spans();
  const std::vector<TelemetrySpan> copied = std::move(*shared).takeSpans();
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_NE(copied.data(), other.spanVector().data());
  EXPECT_EQ(other.spanVector()[0].name, "a");  // the other holders keep their spans
  EXPECT_EQ(list[0].name, "a");
}

TEST(TraceLookups, SpanByIdAndDepth) {
  // Ids are given out of order, so a lookup cannot lean on position. Depth counts the parents
  // found in the trace: 30 to 20 to 10 gives 2.
  auto trace = Trace::make("1", {makeSpan(1, 30, 0, 1, 20), makeSpan(1, 10, 0, 1), makeSpan(1, 20, 0, 1, 10),
                                 makeSpan(1, 40, 0, 1, 99)});
  ASSERT_TRUE(trace);
  ASSERT_NE(trace->span(TelemetrySpanId{20}), nullptr);
  EXPECT_EQ(trace->span(TelemetrySpanId{20})->spanId.id, 20u);
  EXPECT_EQ(trace->span(TelemetrySpanId{21}), nullptr);
  EXPECT_EQ(trace->depth(*trace->span(TelemetrySpanId{10})), 0u);
  EXPECT_EQ(trace->depth(*trace->span(TelemetrySpanId{30})), 2u);
  EXPECT_EQ(trace->depth(*trace->span(TelemetrySpanId{40})), 0u);  // parent not in the trace
}

TEST(TraceLookups, CyclesAndLongChainsEndWithoutRecursion) {
  auto cycle = Trace::make("1", {makeSpan(1, 1, 0, 1, 2), makeSpan(1, 2, 0, 1, 1), makeSpan(1, 3, 0, 1, 3)});
  ASSERT_TRUE(cycle);
  // The exact depth inside a cycle is left open; the walk just has to end below the span count.
  EXPECT_LT(cycle->depth(cycle->spans()[0]), cycle->spanCount());
  EXPECT_LT(cycle->depth(cycle->spans()[2]), cycle->spanCount());  // its own parent

  std::vector<TelemetrySpan> chain;
  // Each span's parent is the one before it, so the last is 19999 levels deep, enough to strain a
  // walk that used one stack frame per parent.
  for (std::uint64_t i = 1; i <= 20000; ++i) {
    chain.push_back(makeSpan(1, i, 0, 1, i > 1 ? std::optional<std::uint64_t>(i - 1) : std::nullopt));
  }
  auto deep = Trace::make("1", std::move(chain));
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->depth(deep->spans().back()), 19999u);
  EXPECT_EQ(deep->rootSpans().size(), 1u);
}
