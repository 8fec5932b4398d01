/*
 * Pins the value rules of SpanRecord (duration, equality, hashing) and the matching rules of
 * TraceFilter. The span() helper builds records that differ only in the fields a test passes, so
 * two calls with the same arguments compare equal until a test changes one of them. Filters are
 * built from an optional trace ID and an optional name prefix, where std::nullopt leaves that
 * condition out.
 */
#include "ZolvaTraceKit/SpanRecord.h"
#include "ZolvaTraceKit/TraceFilter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zolva::tracekit;

namespace {
SpanRecord span(std::string name, std::uint64_t start = 0, std::uint64_t end = 0, TraceID trace = TraceID(1, 2)) {
    SpanRecord s;
    s.traceID = trace;
    s.spanID = SpanID(7);
    s.name = std::move(name);
    s.startTimeUnixNano = start;
    s.endTimeUnixNano = end;
    return s;
}
}  // namespace

// An end before the start gives 0: plain unsigned subtraction of 10 from 5 would wrap to
// 18446744073709551611. The full 64-bit range must still come through unclipped.
TEST(SpanRecordTests, DurationNeverWraps) {
    EXPECT_EQ(span("a", 10, 5).durationNanoseconds(), 0u);
    EXPECT_EQ(span("a", 10, 10).durationNanoseconds(), 0u);
    EXPECT_EQ(span("a", 0, std::numeric_limits<std::uint64_t>::max()).durationNanoseconds(),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(span("a", 5, 12).durationNanoseconds(), 7u);
}

TEST(SpanRecordTests, ResourceAttributesOfEmptyResource) {
    EXPECT_TRUE(span("a").resourceAttributes().empty());
}

TEST(SpanRecordTests, AbsentParentDiffersFromZeroParent) {
    SpanRecord a = span("a");
    SpanRecord b = span("a");
    // Zero is a value like any other here, so a parent ID of 0 must not be treated as having no
    // parent.
    b.parentSpanID = SpanID(0);
    EXPECT_NE(a, b);
    b.parentSpanID.reset();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
}

TEST(SpanRecordTests, AttributeInputOrderDoesNotMatter) {
    SpanRecord a = span("a");
    SpanRecord b = span("a");
    a.attributes = Attributes({Attribute("x", AttributeValue::integer(1)), Attribute("y", AttributeValue::boolean(true))});
    b.attributes = Attributes({Attribute("y", AttributeValue::boolean(true)), Attribute("x", AttributeValue::integer(1))});
    EXPECT_EQ(a, b);
    // Equal records need equal hashes, or hashed containers would treat them as different keys.
    EXPECT_EQ(a.hash(), b.hash());
}

TEST(TraceFilterTests, NamePrefixTable) {
    TraceFilter filter{std::nullopt, std::string("chat")};
    EXPECT_TRUE(filter.matches(span("chat")));
    EXPECT_TRUE(filter.matches(span("chat.completions")));
    EXPECT_FALSE(filter.matches(span("Chat")));
    EXPECT_FALSE(filter.matches(span(" chat")));
    EXPECT_FALSE(filter.matches(span("")));
}

TEST(TraceFilterTests, PrefixComparesWholeCharacters) {
    // The prefix holds the accented letter as one code point, the name as "e" plus the combining
    // accent U+0301. Their encodings differ, so a plain byte comparison would reject this match.
    TraceFilter filter{std::nullopt, std::string("caf\u00e9")};
    EXPECT_TRUE(filter.matches(span("cafe\u0301 au lait")));
    TraceFilter base{std::nullopt, std::string("cafe")};
    EXPECT_FALSE(base.matches(span("caf\u00e9")));
}

TEST(TraceFilterTests, TraceIDMustMatchBothWords) {
    TraceFilter filter{TraceID(1, 2), std::nullopt};
    EXPECT_TRUE(filter.matches(span("a", 0, 0, TraceID(1, 2))));
    EXPECT_FALSE(filter.matches(span("a", 0, 0, TraceID(1, 3))));
    EXPECT_FALSE(filter.matches(span("a", 0, 0, TraceID(0, 2))));
}

TEST(TraceFilterTests, EmptyFiltersMatchEverything) {
    TraceFilter none;
    TraceFilter emptyPrefix{std::nullopt, std::string()};
    EXPECT_TRUE(none.matches(span("")));
    EXPECT_TRUE(emptyPrefix.matches(span("")));
    EXPECT_TRUE(emptyPrefix.matches(span("x")));
    // Both filters accept the same spans, but an absent prefix and an empty one remain distinct
    // values.
    EXPECT_NE(none, emptyPrefix);
    EXPECT_EQ(none, TraceFilter{});
}
