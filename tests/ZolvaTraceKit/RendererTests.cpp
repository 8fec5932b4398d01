/*
 * Pins the exact text that StreamRenderer and TreeRenderer produce from hand-built spans. The
 * stream renderer takes a span list and returns one string per matching span, while the tree
 * renderer takes a snapshot and returns a single string with a header per trace and no trailing
 * newline. Many expectations compare whole output, so a changed separator, indent or sort order
 * fails here.
 */
#include "ZolvaTraceKit/StreamRenderer.h"
#include "ZolvaTraceKit/TreeRenderer.h"

#include <gtest/gtest.h>

using namespace zolva::tracekit;

namespace {

// The default trace shows up in expected text as ccccdddd, its last eight hex digits. An empty
// parent leaves parentSpanID unset, which makes the span a root. Times are taken as given, so a
// test can pass an end before the start.
SpanRecord span(std::uint64_t id, std::optional<std::uint64_t> parent, std::string name, std::uint64_t start,
                std::uint64_t end, TraceID trace = TraceID(0x1111, 0xaaaabbbbccccdddd)) {
    SpanRecord s;
    s.traceID = trace;
    s.spanID = SpanID(id);
    if (parent) s.parentSpanID = SpanID(*parent);
    s.name = std::move(name);
    s.startTimeUnixNano = start;
    s.endTimeUnixNano = end;
    return s;
}

TraceSnapshot snapshotOf(std::vector<SpanRecord> spans) { return TraceSnapshot{std::move(spans), {}}; }

}  // namespace

TEST(RendererTests, TimestampsAndDurations) {
    EXPECT_EQ(StreamRenderer::timestamp(1700000000500000000ULL), "2023-11-14T22:13:20.500Z");
    // Zero prints as a bare 0, while a single nanosecond already counts as a time and prints the
    // epoch date.
    EXPECT_EQ(StreamRenderer::timestamp(0), "0");
    EXPECT_EQ(StreamRenderer::timestamp(1), "1970-01-01T00:00:00.000Z");
    // The fraction is cut to milliseconds, not rounded: .999999999 prints as .999 instead of
    // carrying into the next second.
    EXPECT_EQ(StreamRenderer::timestamp(951782400999999999ULL), "2000-02-29T00:00:00.999Z");
    EXPECT_EQ(StreamRenderer::durationText(span(1, {}, "a", 0, 1500000)), "1.500ms");
    // An end of 5 against a start of 10 gives zero; plain unsigned subtraction would wrap to a
    // huge duration.
    EXPECT_EQ(StreamRenderer::durationText(span(1, {}, "a", 10, 5)), "0.000ms");
}

TEST(RendererTests, StreamLines) {
    SpanRecord withAttrs = span(0x1234567890abcdefULL, {}, "chat", 1700000000000000000ULL, 1700000000500000000ULL);
    withAttrs.attributes = Attributes({Attribute("b", AttributeValue::string("two words")),
                                       Attribute("a", AttributeValue::array({AttributeValue::integer(1)}))});
    // Passed second but printed first, because its end time of 0 sorts lowest. The empty name
    // leaves two adjacent spaces in the line.
    SpanRecord zeroEnd = span(2, {}, "", 5, 0);
    auto lines = StreamRenderer().render({withAttrs, zeroEnd});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0 0.000ms  ccccdddd 00000002");
    // Ids are shortened to their last eight hex digits, so 0x1234567890abcdef becomes 90abcdef.
    // The attributes were given as b, a and come out as a, b.
    EXPECT_EQ(lines[1], "2023-11-14T22:13:20.500Z 500.000ms chat ccccdddd 90abcdef a=[1] b=two words");
}

TEST(RendererTests, StreamOrderOnEqualEndTimes) {
    TraceID low(1, 0), high(2, 0);
    // End time decides first, so the span ending at 50 leads. The three ending at 100 are ordered
    // by trace id, then span id: y (trace low, id 3), x (low, id 9), b (high).
    auto lines = StreamRenderer().render({span(5, {}, "b", 0, 100, high), span(9, {}, "x", 0, 100, low),
                                          span(3, {}, "y", 0, 100, low), span(1, {}, "first", 0, 50, high)});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(" first "), std::string::npos);
    EXPECT_NE(lines[1].find(" y "), std::string::npos);
    EXPECT_NE(lines[2].find(" x "), std::string::npos);
    EXPECT_NE(lines[3].find(" b "), std::string::npos);
}

TEST(RendererTests, FiltersApplyToBothRenderers) {
    TraceID a(1, 1), b(2, 2);
    std::vector<SpanRecord> spans = {span(1, {}, "chat", 0, 1, a), span(2, {}, "tool", 0, 2, a),
                                     span(3, {}, "chat.x", 0, 3, b)};
    // Both conditions must hold: tool fails on the name and chat.x fails on the trace, which
    // leaves one line.
    EXPECT_EQ(StreamRenderer(TraceFilter{a, std::string("chat")}).render(spans).size(), 1u);
    EXPECT_EQ(StreamRenderer(TraceFilter{}).render(spans).size(), 3u);
    EXPECT_TRUE(StreamRenderer(TraceFilter{TraceID(9, 9), std::nullopt}).render(spans).empty());
    EXPECT_TRUE(StreamRenderer().render({}).empty());
    EXPECT_EQ(TreeRenderer(TraceFilter{TraceID(9, 9), std::nullopt}).render(snapshotOf(spans)), "");
    EXPECT_EQ(TreeRenderer().render(snapshotOf({})), "");
    // The name filter need not match the whole name, since chat also lets chat.x through.
    // Durations of 1 and 3 nanoseconds print as 0.000ms.
    EXPECT_EQ(TreeRenderer(TraceFilter{std::nullopt, std::string("chat")}).render(snapshotOf(spans)),
              "trace 00000001\n\\-- chat 0.000ms 00000001\ntrace 00000002\n\\-- chat.x 0.000ms 00000003");
}

TEST(RendererTests, TreeShape) {
    // Children are listed before and after their parent, and second before first, so the expected
    // tree cannot come from input order.
    std::vector<SpanRecord> spans = {
        span(3, 1, "second", 20, 30), span(1, {}, "root", 0, 100), span(2, 1, "first", 10, 20),
        span(4, 2, "grandchild", 11, 12), span(5, {}, "other root", 50, 60),
    };
    spans[2].attributes = Attributes({Attribute("k", AttributeValue::boolean(true))});
    EXPECT_EQ(TreeRenderer().render(snapshotOf(spans)),
              "trace ccccdddd\n"
              "|-- root 0.000ms 00000001\n"
              "|   |-- first 0.000ms 00000002 k=true\n"
              "|   |   \\-- grandchild 0.000ms 00000004\n"
              "|   \\-- second 0.000ms 00000003\n"
              "\\-- other root 0.000ms 00000005");
}

TEST(RendererTests, SelfParentsOrphansAndLoops) {
    // A self-parent and an orphan print at top level.
    EXPECT_EQ(TreeRenderer().render(snapshotOf({span(1, 1, "self", 0, 0), span(2, 99, "orphan", 1, 1)})),
              "trace ccccdddd\n|-- self 0.000ms 00000001\n\\-- orphan 0.000ms 00000002");
    // A filter that drops the parent makes the child an orphan.
    auto filtered = TreeRenderer(TraceFilter{std::nullopt, std::string("c")})
                        .render(snapshotOf({span(1, {}, "p", 0, 0), span(2, 1, "c", 1, 1)}));
    EXPECT_EQ(filtered, "trace ccccdddd\n\\-- c 0.000ms 00000002");
    // Spans that only point at each other are not printed; the header still is.
    EXPECT_EQ(TreeRenderer().render(snapshotOf({span(1, 2, "a", 0, 0), span(2, 1, "b", 0, 0)})), "trace ccccdddd");
}

TEST(RendererTests, RepeatedIdsPrintChildrenUnderEachAndStopOnLoops) {
    // Two spans share id 1; the child filed under id 1 prints under both.
    std::string shared = TreeRenderer().render(
        snapshotOf({span(1, {}, "a", 0, 0), span(1, {}, "b", 1, 0), span(2, 1, "kid", 2, 0)}));
    EXPECT_EQ(shared,
              "trace ccccdddd\n|-- a 0.000ms 00000001\n|   \\-- kid 0.000ms 00000002\n"
              "\\-- b 0.000ms 00000001\n    \\-- kid 0.000ms 00000002");
    // A root's descendant repeats the root's id: the walk ends instead of looping.
    std::string loop = TreeRenderer().render(
        snapshotOf({span(1, {}, "root", 0, 0), span(2, 1, "mid", 1, 0), span(1, 2, "again", 2, 0)}));
    EXPECT_EQ(loop,
              "trace ccccdddd\n\\-- root 0.000ms 00000001\n    \\-- mid 0.000ms 00000002\n"
              "        \\-- again 0.000ms 00000001");
}

TEST(RendererTests, DeepChainsDoNotRecurse) {
    std::vector<SpanRecord> chain;
    // Each span is the parent of the next, giving a tree 3000 levels deep that would strain the
    // call stack of a recursive walk.
    for (std::uint64_t i = 1; i <= 3000; ++i) chain.push_back(span(i, i == 1 ? std::nullopt : std::optional(i - 1), "s", i, i));
    std::string text = TreeRenderer().render(snapshotOf(chain));
    // One header and 3000 span lines are joined by 3000 newlines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3000);
}

TEST(RendererTests, HeadersOfTracesSharingTheirLastDigitsAgree) {
    // The two trace ids differ in their high half alone. They stay separate groups even though
    // both headers print 12345678, so grouping must use the full id.
    std::string text = TreeRenderer().render(
        snapshotOf({span(1, {}, "a", 0, 0, TraceID(1, 0x12345678)), span(2, {}, "b", 0, 0, TraceID(2, 0x12345678))}));
    EXPECT_EQ(text, "trace 12345678\n\\-- a 0.000ms 00000001\ntrace 12345678\n\\-- b 0.000ms 00000002");
}
