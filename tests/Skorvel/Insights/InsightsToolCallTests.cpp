/*
 * Checks how tool calls are collected from a trace. Explicit calls come from tool spans, while
 * inferred ones are parsed out of status messages, error descriptions and span events, then
 * deduplicated and cached. mergedToolCalls joins both lists and drops an inferred call that
 * matches an explicit one by call id, or by name and nearness in time. The parsing helpers are
 * tested directly on text, and the later tests run whole traces through the same path.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
using A = InsightsTraceAnalysis;
using Source = InsightsToolCallSource;
using Confidence = InsightsToolCallConfidence;

// 2001 offsets for whole Unix times, so that ids are easy to read.
constexpr double kEpoch = -978307200.0;
// Records hold seconds from 2001, while their ids end in Unix milliseconds: unix(2) is stored as
// -978307198 and ends an id with 2000.
double unix(double seconds) { return kEpoch + seconds; }

// Inferred calls are cached per trace, so each trace needs its own id. The counter starts again at
// 0 with every test, as GoogleTest builds a new fixture object each time, and the ids repeat;
// clearing the caches in SetUp keeps one test from reading another's entries.
class InsightsToolCallTest : public ::testing::Test {
 protected:
  void SetUp() override { A::clearCachesForTesting(); }
  int next = 0;
  Trace uniqueTrace(std::vector<TelemetrySpan> spans) {
    return trace(std::move(spans), std::to_string(100000 + next++) + "-tools");
  }
};

// In a raw string the backslashes are part of the text, so the arguments are a quoted string with
// escaped quotes inside. Decoded they read {"q":"xyz"}, which is 11 characters.
const std::string kInvocation =
    R"(ServiceToolInvocation(toolName: "search", toolCallId: "call_1", jsonArguments: "{\"q\":\"xyz\"}"))";

TEST_F(InsightsToolCallTest, ExplicitToolSpans) {
  auto t = uniqueTrace({
      span({.id = 7, .name = "lookup_weather", .attributes = {{"gen_ai.operation.name", text("execute_tool")}},
            .start = 10, .end = 10.25}),
      span({.id = 8, .name = "GEN_AI.TOOL", .attributes = {{"gen_ai.operation.name", text("chat")}}, .start = 5,
            .end = 4.995, .error = true}),
      span({.id = 9, .name = "other", .start = 1, .end = 2}),
  });
  auto calls = A::explicitToolCalls(t);
  ASSERT_EQ(calls.size(), 2u);
  // Span 8 counts as a tool call by its name, whatever its case and although its operation is
  // chat. It comes first because it starts at 5, before span 7 at 10.
  EXPECT_EQ(calls[0].id, "explicit-" + hexID(8));
  // A span that ends before it starts keeps its negative duration: 4.995 - 5 seconds is -5 ms.
  EXPECT_NEAR(*calls[0].durationMs, -5, 1e-6);
  EXPECT_TRUE(calls[0].isError);
  const auto& w = calls[1];
  EXPECT_EQ(w.id, "explicit-" + hexID(7));
  EXPECT_EQ(w.name, "lookup_weather");
  EXPECT_EQ(w.kind, InsightsToolCallKind::explicit_);
  EXPECT_EQ(w.confidence, Confidence::high);
  EXPECT_EQ(w.reason, "tool span");
  EXPECT_EQ(w.source, Source::span);
  // An explicit call is dated by the start of its span; the merge test further down depends on
  // this.
  EXPECT_EQ(w.observedAt, 10);
  EXPECT_NEAR(*w.durationMs, 250, 1e-6);
  EXPECT_EQ(w.payload, InsightsToolPayloadMeta{});
}

// A tool span of the GenAI conventions carries its arguments and result: its record has their
// sizes and one-line previews, as the records of tool events have.
TEST_F(InsightsToolCallTest, ExplicitCallsCarryTheSpansArgumentsAndResult) {
  auto t = uniqueTrace({
      span({.id = 3, .name = "execute_tool get_weather",
            .attributes = {{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("get_weather")},
                           {"gen_ai.tool.call.arguments", text(R"({"city":"Paris"})")},
                           {"gen_ai.tool.call.result", text("{\n  \"temp_c\": 18,\n  \"sky\": \"cloudy\"\n}")}}}),
      span({.id = 4, .name = "execute_tool noop", .attributes = {{"gen_ai.operation.name", text("execute_tool")},
                                                                 {"gen_ai.tool.call.result", text("  ")}},
            .start = 2, .end = 3}),
  });
  const auto calls = A::explicitToolCalls(t);
  ASSERT_EQ(calls.size(), 2u);
  InsightsToolPayloadMeta weather;
  weather.argumentsLength = 16;
  weather.argumentsPreview = R"({"city":"Paris"})";
  // The length is that of the raw text with its line breaks and indentation, 37 characters. The
  // preview turns each run of white space into one space and so is shorter.
  weather.resultLength = 37;
  weather.resultPreview = R"({ "temp_c": 18, "sky": "cloudy" })";
  EXPECT_EQ(calls[0].payload, weather);
  // A result of spaces only counts as no result, so neither a length nor a preview is set.
  EXPECT_EQ(calls[1].payload, InsightsToolPayloadMeta{});
}

TEST_F(InsightsToolCallTest, StatusMessageInvocation) {
  auto records = A::parseToolInvocations(kInvocation, Source::status, unix(1700000000.5));
  ASSERT_EQ(records.size(), 1u);
  const auto& r = records[0];
  EXPECT_EQ(r.name, "search");
  EXPECT_EQ(r.callID, "call_1");
  EXPECT_EQ(r.confidence, Confidence::high);
  EXPECT_FALSE(r.isError);
  EXPECT_EQ(r.reason, "ServiceToolInvocation parser");
  // Source, name, call id and Unix milliseconds, in that order: 1700000000.5 seconds becomes
  // 1700000000500.
  EXPECT_EQ(r.id, "inferred-status-search-call_1-1700000000500");
  EXPECT_EQ(r.payload.argumentsLength, 11);
  EXPECT_EQ(r.payload.argumentsPreview, R"({"q":"xyz"})");
}

TEST_F(InsightsToolCallTest, ErrorDescriptionAndNilCallId) {
  auto error = A::parseToolInvocations(kInvocation, Source::error, unix(1));
  ASSERT_EQ(error.size(), 1u);
  // The same text gave no error when it came from a status message; the source given by the caller
  // makes the difference.
  EXPECT_TRUE(error[0].isError);
  EXPECT_EQ(error[0].source, Source::error);
  auto nil = A::parseToolInvocations(R"(ServiceToolInvocation(toolName: "search", toolCallId: nil))", Source::error,
                                     unix(2));
  ASSERT_EQ(nil.size(), 1u);
  // A bare nil means that there is no call id and is not taken as the text "nil". The record drops
  // to medium confidence, and its id gets a filler in that place.
  EXPECT_FALSE(nil[0].callID);
  EXPECT_EQ(nil[0].confidence, Confidence::medium);
  EXPECT_EQ(nil[0].id, "inferred-error-search-no-call-id-2000");
  EXPECT_FALSE(nil[0].payload.argumentsLength);
}

TEST_F(InsightsToolCallTest, BodiesNestingAndUnclosed) {
  // Parentheses are counted to find the end of a body, but not those within quotes: the quoted "("
  // opens no level. An escaped quote, as in the next check, does not end the quoted part.
  EXPECT_EQ(A::extractServiceToolInvocationBodies(R"(x ServiceToolInvocation(a: "(", b: (c)) y ServiceToolInvocation(d))"),
            (std::vector<std::string>{R"(a: "(", b: (c))", "d"}));
  EXPECT_EQ(A::extractServiceToolInvocationBodies(R"(ServiceToolInvocation(a: "x\"(" ) tail)"),
            std::vector<std::string>{R"(a: "x\"(" )"});
  // A body that is never closed is dropped, while complete ones before it are kept.
  EXPECT_EQ(A::extractServiceToolInvocationBodies("ServiceToolInvocation(a) ServiceToolInvocation(b"),
            std::vector<std::string>{"a"});
  EXPECT_TRUE(A::parseToolInvocations("ServiceToolInvocation(toolCallId: call_9", Source::status, 0).empty());
  // The raw string needs its own delimiter, since the text itself contains a closing parenthesis
  // followed by a quote.
  auto two = A::parseToolInvocations(
      R"~(ServiceToolInvocation(toolName: "a", jsonArguments: "(x)") then ServiceToolInvocation(toolName: "b"))~",
      Source::status, 0);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].name, "a");
  EXPECT_EQ(two[0].payload.argumentsPreview, "(x)");
  EXPECT_EQ(two[1].name, "b");
}

TEST_F(InsightsToolCallTest, FieldForms) {
  struct Case {
    std::string body;
    std::optional<std::string> callID;
  };
  // Field names match in any case. Valid escapes in a quoted value are decoded, so c\"1 gives c"1,
  // but an unknown escape such as \q leaves the value as written. A field without a value is
  // skipped, and the search goes on to the next one of that name.
  const Case cases[] = {
      {"toolCallId: call_42, x", "call_42"},
      {"TOOLCALLID : NIL", std::nullopt},
      {R"(toolCallId: "c\"1")", R"(c"1)"},
      {R"(toolCallId: "c\q")", R"(c\q)"},
      {"toolCallId: , toolCallId: late", "late"},
      {"nothing", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(A::extractOptionalField("toolCallId", c.body), c.callID) << c.body;
  // An empty quoted value is a found value and not a missing one, which is why the record below
  // keeps an empty name in place of the default "tool".
  EXPECT_EQ(A::extractQuotedField("toolName", R"(toolName: "")"), "");
  // Unlike the optional field above, this one returns the text between the quotes with its escapes
  // intact. The escaped quote does not end it, the next one does.
  EXPECT_EQ(A::extractQuotedField("toolName", R"(ToolName:"a\"b" more")"), R"(a\"b)");
  auto empty = A::parseToolInvocations(R"(ServiceToolInvocation(toolName: ""))", Source::status, 0);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].name, "");
  // Within an invocation a name in the looser "tool =" form is accepted too, and trimmed.
  auto loose = A::parseToolInvocations(R"(ServiceToolInvocation(tool = " grep "))", Source::status, 0);
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_EQ(loose[0].name, "grep");
  auto unnamed = A::parseToolInvocations("ServiceToolInvocation(x)", Source::status, 0);
  ASSERT_EQ(unnamed.size(), 1u);
  EXPECT_EQ(unnamed[0].name, "tool");
  EXPECT_EQ(unnamed[0].confidence, Confidence::medium);
}

TEST_F(InsightsToolCallTest, EscapedJsonArgumentsFallBackWhenInvalid) {
  auto ok = A::parseToolInvocations(R"(ServiceToolInvocation(jsonArguments: "{\"a\":\"\u00e9\\n\"}"))", Source::event, 0);
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_EQ(ok[0].payload.argumentsPreview, "{\"a\":\"\xC3\xA9\\n\"}");
  // \x is no JSON escape, so strict decoding fails. The fallback turns \" into a quote and leaves
  // \x alone, so a preview is still given.
  auto bad = A::parseToolInvocations(R"(ServiceToolInvocation(jsonArguments: "{\"a\": \x}"))", Source::event, 0);
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0].payload.argumentsPreview, R"({"a": \x})");
  // Two surrogate escapes join into one code point of four bytes. A high surrogate by itself is
  // refused, and so is a raw tab, as JSON allows no bare control characters in a string.
  EXPECT_EQ(A::decodeJsonStringBody(R"(\ud83d\ude00)"), "\xF0\x9F\x98\x80");
  EXPECT_FALSE(A::decodeJsonStringBody(R"(\ud83d)"));
  EXPECT_FALSE(A::decodeJsonStringBody("tab\there"));
}

TEST_F(InsightsToolCallTest, LooseToolNamePattern) {
  // There is no invocation here, only something that looks like a tool name, so confidence is low
  // and the id has no part for a call id.
  auto r = A::parseToolInvocations(R"(calling tool = "grep" now)", Source::event, unix(3));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].name, "grep");
  EXPECT_EQ(r[0].confidence, Confidence::low);
  EXPECT_EQ(r[0].reason, "fallback toolName pattern");
  EXPECT_EQ(r[0].id, "inferred-event-grep-3000");
  EXPECT_TRUE(r[0].isError);
  // This looser pattern is case-sensitive, unlike the field names inside an invocation.
  EXPECT_TRUE(A::parseToolInvocations(R"(calling Tool = "grep" now)", Source::event, 0).empty());
  EXPECT_TRUE(A::parseToolInvocations("   ", Source::event, 0).empty());
}

TEST_F(InsightsToolCallTest, PathologicalTextReturnsPromptly) {
  // About a million backslashes, tried both with and without a closing quote. The results are
  // ignored, as only coming back matters.
  const std::string slashes(1 << 20, '\\');
  const auto begin = std::chrono::steady_clock::now();
  A::parseToolInvocations("ServiceToolInvocation(toolName: \"" + slashes + ")", Source::status, 0);
  A::parseToolInvocations("toolName: \"" + slashes, Source::status, 0);
  A::parseToolInvocations("ServiceToolInvocation(jsonArguments: \"" + slashes + "\")", Source::status, 0);
  A::extractOptionalField("toolCallId", "toolCallId: \"" + slashes);
  // Not a timing assertion on speed: a backtracking matcher would not come back at all.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));
}

TEST_F(InsightsToolCallTest, StructuredEvents) {
  TelemetrySpan::Event toolCall{unix(4), "Tool_Call", {}};
  // The event name is enough to recognise a call, in any case, and appears in lower case in the
  // id. With neither a name nor a payload attribute, the tool is called "tool" and confidence is
  // low.
  auto a = A::parseStructuredToolInvocation(toolCall);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "tool");
  EXPECT_EQ(a->confidence, Confidence::low);
  EXPECT_EQ(a->id, "inferred-tool_call-tool-4000");
  EXPECT_EQ(a->reason, "structured invocation event");

  TelemetrySpan::Event progress{unix(5), "progress", {{"zolva.fm.tool.result", text(std::string(300, 'r'))}}};
  // Here the name says nothing, but a tool result attribute marks the event as a call and raises
  // confidence to high. The length is the full 300, while the preview is cut to 219 characters
  // plus the ellipsis, 220 in all.
  auto b = A::parseStructuredToolInvocation(progress);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->confidence, Confidence::high);
  EXPECT_EQ(b->payload.resultLength, 300);
  EXPECT_EQ(b->payload.resultPreview, std::string(219, 'r') + "\u2026");

  // Neither a telling name nor a tool attribute: no record.
  EXPECT_FALSE(A::parseStructuredToolInvocation({0, "progress", {}}));
  auto named = A::parseStructuredToolInvocation({0, "tool_result", {{"gen_ai.tool.name", text("fetch")}}});
  ASSERT_TRUE(named);
  EXPECT_EQ(named->confidence, Confidence::medium);
  // A blank result is treated as absent, yet the event name still makes this a call.
  auto blank = A::parseStructuredToolInvocation({0, "tool_result", {{"zolva.fm.tool.result", text("   ")}}});
  ASSERT_TRUE(blank);
  EXPECT_FALSE(blank->payload.resultLength);
  EXPECT_FALSE(blank->payload.resultPreview);
  auto anon = A::parseStructuredToolInvocation({0, "  ", {{"zolva.fm.tool.arguments", text("{}")}}});
  ASSERT_TRUE(anon);
  // A blank event name is replaced by "event" in the id. rfind with position 0 tests whether the
  // id starts with this text.
  EXPECT_EQ(anon->id.rfind("inferred-event-tool-", 0), 0u);

  // The conventions' tool-call keys are read after the SDK's own.
  auto current = A::parseStructuredToolInvocation(
      {0, "progress", {{"gen_ai.tool.call.arguments", text("{\"q\":1}")}, {"gen_ai.tool.call.result", text("done")}}});
  ASSERT_TRUE(current);
  EXPECT_EQ(current->confidence, Confidence::high);
  EXPECT_EQ(current->payload.argumentsPreview, "{\"q\":1}");
  EXPECT_EQ(current->payload.resultPreview, "done");
  auto own = A::parseStructuredToolInvocation(
      {0, "tool_call", {{"zolva.fm.tool.arguments", text("a")}, {"gen_ai.tool.call.arguments", text("b")}}});
  ASSERT_TRUE(own);
  EXPECT_EQ(own->payload.argumentsPreview, "a");
}

TEST_F(InsightsToolCallTest, Previews) {
  EXPECT_EQ(A::sanitizePreview("  a \n\n  b\tc  ", 220), "a b c");
  EXPECT_FALSE(A::sanitizePreview(" \n ", 220));
  EXPECT_FALSE(A::sanitizePreview(std::nullopt, 220));
  EXPECT_EQ(A::sanitizePreview("abcdef", 6), "abcdef");
  // The ellipsis counts towards the limit: six allowed means five characters and the mark. Text of
  // exactly the limit, as above, stays whole.
  EXPECT_EQ(A::sanitizePreview("abcdefg", 6), "abcde\u2026");
}

// A record with just the fields that deduplication is tested on. The id is built before name is
// moved from.
InsightsToolCallRecord inferred(std::string name, std::optional<std::string> callID, double at) {
  InsightsToolCallRecord r;
  r.id = name + std::to_string(at);
  r.name = std::move(name);
  r.callID = std::move(callID);
  r.observedAt = at;
  return r;
}

TEST_F(InsightsToolCallTest, Deduplication) {
  // With a call id the time does not matter: the ids agree once trimmed and compared in any case,
  // and the earlier record is kept.
  auto kept = A::dedupeInferredCalls({inferred("s", "call-1", unix(10)), inferred("s", " CALL-1 ", unix(5))});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].observedAt, unix(5));
  // Without a call id, records with the same name are grouped by whole second. 10.1 and 10.9 share
  // second 10, but 10.9 and 11.1 stay apart although they are closer together.
  EXPECT_EQ(A::dedupeInferredCalls({inferred("s", std::nullopt, unix(10.1)), inferred("S", std::nullopt, unix(10.9))}).size(), 1u);
  EXPECT_EQ(A::dedupeInferredCalls({inferred("s", std::nullopt, unix(10.9)), inferred("s", std::nullopt, unix(11.1))}).size(), 2u);
  // The text "NONE" is taken as having no call id, so both records fall into second 10.
  EXPECT_EQ(A::dedupeInferredCalls({inferred("s", "NONE", unix(10.1)), inferred("s", std::nullopt, unix(10.2))}).size(), 1u);
  EXPECT_EQ(A::dedupeInferredCalls({inferred("", "x", 1), inferred(" ", "x", 2)}).size(), 1u);
}

TEST_F(InsightsToolCallTest, InferredCallsOfATrace) {
  auto t = uniqueTrace({
      span({.id = 1, .attributes = {{"otel.status.message", text(kInvocation)},
                                    {"status.message", text(R"(tool: "ignored")")}},
            .start = 1, .end = 2}),
      span({.id = 2, .start = 3, .end = 4, .error = true,
            .errorDescription = R"(ServiceToolInvocation(toolName: "fetch", toolCallId: nil))"}),
      withEvent(span({.id = 3, .start = 5, .end = 6}), "log",
                {{"message", text(R"(tool: "grep")")}, {"zolva.fm.tool.name", text("grep2")}}, 5.5),
  });
  auto calls = A::inferredToolCalls(t);
  // Span 1 gives one record, as otel.status.message is used and status.message is then not read.
  // Span 2 gives one from its error description, and the event of span 3 gives two, one from its
  // attributes and one from its message.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].name, "search");
  // A call inferred from a status message is dated by the end of its span, not by its start at 1.
  EXPECT_EQ(calls[0].observedAt, 2);
  EXPECT_EQ(calls[1].name, "fetch");
  EXPECT_EQ(calls[1].source, Source::error);
  EXPECT_EQ(calls[2].name, "grep2");  // the structured record comes before the message record
  EXPECT_EQ(calls[3].name, "grep");
  EXPECT_EQ(A::inferredToolCalls(t), calls);  // from the cache
}

TEST_F(InsightsToolCallTest, MergeRules) {
  // The explicit call that every trace below begins with. Its name for matching is "search", from
  // the attribute, and not the span name "t".
  const TelemetryAttributes toolOp{{"gen_ai.operation.name", text("execute_tool")},
                                   {"gen_ai.tool.name", text("search")},
                                   {"gen_ai.tool.call.id", text("CALL_7")}};
  auto at = [](double s) { return unix(1000 + s); };
  auto build = [&](std::vector<TelemetrySpan> extra) {
    std::vector<TelemetrySpan> spans{span({.id = 1, .name = "t", .attributes = toolOp, .start = at(0), .end = at(1)})};
    for (auto& s : extra) spans.push_back(std::move(s));
    return uniqueTrace(std::move(spans));
  };
  // Only the end varies, since that is the time an inferred call from a status message gets.
  auto statusSpan = [&](std::uint64_t id, std::string message, double end) {
    return span({.id = id, .attributes = {{"otel.status.message", text(std::move(message))}}, .start = at(0), .end = end});
  };

  // Equal call ids, in any case, settle the match even though the names differ and the times are
  // 100 seconds apart.
  auto sameID = build({statusSpan(2, R"(ServiceToolInvocation(toolName: "other", toolCallId: call_7))", at(100))});
  EXPECT_EQ(A::mergedToolCalls(sameID, true).size(), 1u);

  // Without a call id the name must agree, in any case, and the times must be less than 15 seconds
  // apart, measured from the start of the explicit span. 14.9 is a match; exactly 15, in the next
  // trace, is not.
  auto near = build({statusSpan(2, R"(ServiceToolInvocation(toolName: "Search"))", at(14.9))});
  EXPECT_EQ(A::mergedToolCalls(near, true).size(), 1u);

  auto edge = build({statusSpan(2, R"(ServiceToolInvocation(toolName: "Search"))", at(15))});
  auto merged = A::mergedToolCalls(edge, true);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].kind, InsightsToolCallKind::explicit_);
  EXPECT_EQ(merged[1].kind, InsightsToolCallKind::inferred);

  // A blank name matches no explicit call, so this one stays although it is only a second away.
  auto blank = build({statusSpan(2, R"(ServiceToolInvocation(toolName: " "))", at(1))});
  EXPECT_EQ(A::mergedToolCalls(blank, true).size(), 2u);

  EXPECT_EQ(A::mergedToolCalls(edge, false), A::explicitToolCalls(edge));
  auto none = build({});
  EXPECT_EQ(A::mergedToolCalls(none, true), A::explicitToolCalls(none));

  // At equal times explicit calls come first.
  auto tie = build({statusSpan(2, R"(ServiceToolInvocation(toolName: "zzz"))", at(0))});
  auto tied = A::mergedToolCalls(tie, true);
  // Both calls are dated at(0), and the differing names keep the inferred one from being dropped.
  ASSERT_EQ(tied.size(), 2u);
  EXPECT_EQ(tied[0].kind, InsightsToolCallKind::explicit_);
}

}  // namespace
}  // namespace skorvel
