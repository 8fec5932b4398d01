/*
 * Checks that a telemetry span is turned into sorted, categorised lists for display, and that
 * overlapping selections settle on the right span. The list tests call the static prepare directly
 * and need no executor. The selection tests spawn select on a ManualExecutor and pump it by hand,
 * so the test decides when queued work runs. A preparation function passed to the constructor lets
 * one test hold a span back while a later one finishes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Services/TraceSpanDetailViewModel.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using VM = TraceSpanDetailViewModel;
namespace pc = platform::concurrency;

TEST(TraceSpanDetailViewModel, EmptySpanGivesEmptyLists) {
  const auto r = VM::prepare(makeSpan(1, "s"));
  EXPECT_TRUE(r.attributeItems.empty());
  EXPECT_TRUE(r.eventItems.empty());
  EXPECT_TRUE(r.linkItems.empty());
  VM vm;
  // Categories without events are still reported, with a count of zero, so a caller need not
  // handle a missing entry.
  for (const auto& [name, count] : vm.eventCategoryCounts()) EXPECT_EQ(count, 0) << name;
  EXPECT_EQ(vm.eventCategoryCounts().size(), 5u);
}

TEST(TraceSpanDetailViewModel, EventItemIdAndAttributesText) {
  const auto item = TraceEventItem::make("tool.call", 10.5, VM::normalizedAttributes(attrs({{"b", str("x y")}, {"a", integer(1)}})));
  EXPECT_EQ(item.attributesText, "a=1; b=x y");
  // In the id the attribute separator becomes an underscore and the space inside "x y" is dropped,
  // so the id differs from the displayed text.
  EXPECT_EQ(item.id, "tool.call|10.5|a=1_b=xy");
  // A whole timestamp keeps its decimal (3 becomes 3.0), and empty attributes still leave the
  // closing bar.
  EXPECT_EQ(TraceEventItem::make("e", 3, {}).id, "e|3.0|");
}

TEST(TraceSpanDetailViewModel, PreparedLists) {
  auto span = makeSpan(1, "s",
                       attrs({{"zolva.latency.ttft_ms", integer(3)}, {"b.flag", boolean(true)}, {"a.double", dbl(2)},
                              {"c.list", TelemetryAttributeValue::makeStringArray({"x", "y"})}}));
  span = withEvent(span, "late", attrs({}), 5);
  span = withEvent(span, "zolva.hw.rss", attrs({{"zolva.anomaly.stalled_token", integer(1)}}), 2);
  span = withEvent(span, "first", attrs({{"zolva.session.id", str("s")}}), 1);
  span = withEvent(span, "same", {}, 5);
  span.links.push_back({{{0xabc, 0xdef}, {0x42}}, {}});
  const auto r = VM::prepare(span);

  ASSERT_EQ(r.attributeItems.size(), 4u);
  EXPECT_EQ(r.attributeItems[0].key, "a.double");
  EXPECT_EQ(r.attributeItems[0].value, "2.0");
  EXPECT_EQ(r.attributeItems[1].value, "true");
  EXPECT_EQ(r.attributeItems[2].value, "[\"x\", \"y\"]");
  // Evidence items are an extra selection: the latency key also stays among the four items of the
  // full list.
  ASSERT_EQ(r.exactEvidenceAttributeItems.size(), 1u);
  EXPECT_EQ(r.exactEvidenceAttributeItems[0].key, "zolva.latency.ttft_ms");

  ASSERT_EQ(r.eventItems.size(), 4u);
  EXPECT_EQ(r.eventItems[0].name, "first");
  EXPECT_EQ(r.eventItems[1].name, "zolva.hw.rss");
  EXPECT_EQ(r.eventItems[2].name, "late");  // equal timestamps keep the span's order
  EXPECT_EQ(r.eventItems[3].name, "same");
  // One event fills both lists: zolva.hw.rss is hardware by its name and an anomaly by its
  // attribute key.
  ASSERT_EQ(r.hardwareEventItems.size(), 1u);
  ASSERT_EQ(r.anomalyEventItems.size(), 1u);
  EXPECT_TRUE(r.recommendationEventItems.empty());
  ASSERT_EQ(r.exactEvidenceEventItems.size(), 1u);
  EXPECT_EQ(r.exactEvidenceEventItems[0].name, "first");

  ASSERT_EQ(r.linkItems.size(), 1u);
  // Each 64-bit part is padded to 16 hex digits, so the two trace halves always make 32.
  EXPECT_EQ(r.linkItems[0].id(), "0000000000000abc0000000000000def-0000000000000042");
}

TEST(TraceSpanDetailViewModel, IdenticalEventsShareIdButNotRowId) {
  auto span = withEvent(withEvent(makeSpan(1, "s"), "dup", attrs({{"k", str("v")}}), 1), "dup", attrs({{"k", str("v")}}), 1);
  const auto r = VM::prepare(span);
  ASSERT_EQ(r.eventItems.size(), 2u);
  EXPECT_EQ(r.eventItems[0], r.eventItems[1]);
  // Equality ignores rowID, which is what still tells two identical events apart.
  EXPECT_NE(r.eventItems[0].rowID, r.eventItems[1].rowID);
}

TEST(TraceSpanDetailViewModel, LatestSelectionWins) {
  pc::ManualExecutor main;
  std::promise<void> releaseA;
  std::shared_future<void> aReleased = releaseA.get_future().share();
  VM vm([aReleased](const TelemetrySpan& span) {
    // Waiting here works only because preparation runs off the thread that pumps main; otherwise
    // runUntilIdle below would never return.
    if (span.name == "A") aReleased.wait();
    return VM::prepare(span);
  });
  const auto a = makeSpan(1, "A", attrs({{"a", integer(1)}}));
  const auto b = makeSpan(2, "B", attrs({{"b", integer(2)}}));
  auto first = pc::spawn(main, vm.select(a));
  main.runUntilIdle();
  EXPECT_EQ(vm.selectedSpan()->name, "A");
  // The selected span is published at once, while its lists stay empty until preparation ends.
  EXPECT_TRUE(vm.attributeItems().empty());
  auto second = pc::spawn(main, vm.select(b));
  ASSERT_TRUE(main.runUntil([&] { return second.isFinished(); }));
  ASSERT_EQ(vm.attributeItems().size(), 1u);
  EXPECT_EQ(vm.attributeItems()[0].key, "b");
  // A's result now arrives after B's and must be discarded rather than overwrite it.
  releaseA.set_value();
  ASSERT_TRUE(main.runUntil([&] { return first.isFinished(); }));
  EXPECT_EQ(vm.attributeItems()[0].key, "b");
  EXPECT_EQ(vm.selectedSpan()->name, "B");
}

TEST(TraceSpanDetailViewModel, ClearWhilePendingStaysEmpty) {
  pc::ManualExecutor main;
  VM vm;
  auto pending = pc::spawn(main, vm.select(makeSpan(1, "A", attrs({{"a", integer(1)}}))));
  main.runUntilIdle();
  vm.clearSelection();
  ASSERT_TRUE(main.runUntil([&] { return pending.isFinished(); }));
  EXPECT_FALSE(vm.selectedSpan().has_value());
  EXPECT_TRUE(vm.attributeItems().empty());
}

}  // namespace
}  // namespace skorvel
