/*
 * Checks how the view-model value types compare, hash and spell their identity, and what the
 * models contain before a host fills them in. The item tests build pairs that differ in one chosen
 * field to show which fields equality looks at. The last test carries one span into a trace, then
 * that trace into the timeline and list models, and the span into the detail model.
 */
#include "ZolvaTraceKit/KitViewModels.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace zolva::tracekit;

// Joining key and value with "=" gives "a=b=c" for both items, so id() can't serve as a unique
// key. Equality has to compare the two fields separately.
TEST(AttributeItemViewModelTests, AttributeIdentityCanCollideWhileItemsDiffer) {
    AttributeItem a{"a=b", "c"};
    AttributeItem b{"a", "b=c"};
    EXPECT_EQ(a.id(), "a=b=c");
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
    // The outer parentheses keep the comma inside the braces from splitting the macro argument.
    EXPECT_EQ(a, (AttributeItem{"a=b", "c"}));
}

TEST(AttributeItemViewModelTests, EventItemsCompareByIdAlone) {
    EventItem a{"e1", "first", 1.0, {{"k", "v"}}, "k=v"};
    EventItem b{"e1", "other", 2.0, {}, ""};
    EventItem c{"e2", "first", 1.0, {{"k", "v"}}, "k=v"};
    EXPECT_EQ(a, b);
    // Equal items must hash alike, so the hash can't take in name, time or attributes. Otherwise
    // the set below could keep both a and b.
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a, c);
    std::unordered_set<EventItem> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}

TEST(AttributeItemViewModelTests, LinkItemIdentity) {
    LinkItem link{TelemetryTraceId{1, 2}, TelemetrySpanId{3}};
    // Each 64-bit word is zero-padded to 16 hex digits: words 1 and 2 form the trace part, and 3
    // the span part.
    EXPECT_EQ(link.id(), "00000000000000010000000000000002-0000000000000003");
    EXPECT_EQ(link, (LinkItem{TelemetryTraceId{1, 2}, TelemetrySpanId{3}}));
    EXPECT_NE(link, (LinkItem{TelemetryTraceId{1, 2}, TelemetrySpanId{4}}));
}

TEST(AttributeItemViewModelTests, TimelineItemsAndLanes) {
    SpanTimelineItem a{TelemetrySpan{}, 1.0, 2.0, false, false};
    SpanTimelineItem b = a;
    b.isCritical = true;
    EXPECT_NE(a, b);
    EXPECT_EQ(a, (SpanTimelineItem{TelemetrySpan{}, 1.0, 2.0, false, false}));
    EXPECT_EQ(TimelineLane{{a}}, TimelineLane{{a}});
    EXPECT_NE(TimelineLane{{a}}, (TimelineLane{{a, a}}));
    EXPECT_NE(TimelineLane{{a}}, TimelineLane{{b}});
}

TEST(AttributeItemViewModelTests, ModelsHoldWhatHostsAssign) {
    TelemetrySpan span;
    span.traceId = TelemetryTraceId{1, 2};
    span.spanId = TelemetrySpanId{3};
    span.name = "root";
    auto trace = Trace::make("1700000000000-00000000000000010000000000000002", {span});
    ASSERT_TRUE(trace);
    TimelineViewModel timeline(*trace);
    EXPECT_EQ(timeline.trace().id(), trace->id());
    // The trace already has a span, yet no lane exists: constructing the model lays nothing out.
    // The list model's filteredTraces likewise starts empty although traces holds one entry.
    EXPECT_TRUE(timeline.lanes.empty());
    timeline.lanes.push_back(TimelineLane{});
    EXPECT_EQ(timeline.lanes.size(), 1u);

    TraceListViewModel list({*trace});
    EXPECT_EQ(list.traces.size(), 1u);
    EXPECT_TRUE(list.filteredTraces.empty());
    EXPECT_FALSE(list.selectedTrace);
    list.selectedTrace = *trace;
    EXPECT_EQ(list.selectedTrace->displayName(), "root");

    SpanDetailViewModel detail;
    EXPECT_FALSE(detail.selectedSpan);
    detail.selectedSpan = span;
    detail.linkItems.push_back(LinkItem{span.traceId, span.spanId});
    EXPECT_EQ(detail.linkItems.front().id(), "00000000000000010000000000000002-0000000000000003");
}
