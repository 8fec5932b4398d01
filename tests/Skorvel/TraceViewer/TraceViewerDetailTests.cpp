// The span detail: texts of the tabs, the inference data, raw JSON, fields, metadata, events,
// tags, and credential-like values masked until revealed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "Skorvel/Services/CredentialMasking.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerLiveSnapshots.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetailFactory.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"
#include "tests/Skorvel/Services/GenAIMessageFixtures.h"
#include "tests/Skorvel/TraceViewer/TraceViewerTestSupport.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using F = TraceViewerSpanDetailFactory;
using Lines = std::vector<std::string>;
const TraceViewerDetailOptions utc{.timeZone = "UTC"};

std::vector<std::string> labels(const SpanDetail& d) {
  std::vector<std::string> out;
  for (const auto& f : d.fields) out.push_back(f.label);
  return out;
}

TEST(SpanDetailTexts, UncapturedModelCall) {
  auto span = makeSpan({.name = "ChatAnthropic"});
  span.status = tkv::TelemetryStatus::ok();
  EXPECT_TRUE(F::isInferenceSpan(span));
  EXPECT_EQ(F::makeInputCode(span), Lines{"// Prompt payload not captured"});
  EXPECT_EQ(F::makeOutputCode(span), Lines{"// Response payload not captured"});
  auto inf = F::makeInferenceDetail(span, F::makeInputCode(span), F::makeOutputCode(span));
  ASSERT_TRUE(inf);
  EXPECT_FALSE(inf->promptCaptured);
  EXPECT_FALSE(inf->responseCaptured);
  EXPECT_EQ(inf->model, "Model unavailable");
  EXPECT_EQ(inf->inputTokens, "\u2014");
  EXPECT_EQ(inf->outputTokens, "\u2014");
  EXPECT_EQ(inf->totalTokens, "\u2014");
  // An upper-case model key makes a model call but is not read as the model.
  auto upper = makeSpan({.name = "generate", .attributes = {{"GEN_AI.REQUEST.MODEL", str("m")}}});
  EXPECT_TRUE(F::isInferenceSpan(upper));
  EXPECT_EQ(F::makeInferenceDetail(upper, {}, {})->model, "Model unavailable");
}

TEST(SpanDetailTexts, AReportedZeroIsACountInTheInferenceCard) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, tkv::TelemetryAttributeValue>> attributes;
    const char* input;
    const char* output;
    const char* total;
  };
  const Case cases[] = {
      {"both 0", {{"gen_ai.usage.input_tokens", num(0)}, {"gen_ai.usage.output_tokens", num(0)}}, "0", "0", "0"},
      {"input 0 alone", {{"gen_ai.usage.input_tokens", num(0)}}, "0", "\u2014", "0"},
      {"a total of 0", {{"gen_ai.usage.total_tokens", num(0)}}, "\u2014", "\u2014", "0"},
      {"none reported", {}, "\u2014", "\u2014", "\u2014"},
      {"a negative sum", {{"gen_ai.usage.input_tokens", num(5)}, {"gen_ai.usage.output_tokens", num(-9)}}, "5", "-9", "\u2014"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto attributes = c.attributes;
    attributes.push_back({"gen_ai.operation.name", str("chat")});
    auto span = makeSpan({.name = "chat gpt-4o-mini", .attributes = attributes});
    auto inf = F::makeInferenceDetail(span, {}, {});
    ASSERT_TRUE(inf);
    EXPECT_EQ(inf->inputTokens, c.input);
    EXPECT_EQ(inf->outputTokens, c.output);
    EXPECT_EQ(inf->totalTokens, c.total);
  }
}

TEST(SpanDetailTexts, PromptMessagesAndEscapes) {
  auto span = makeSpan({.name = "generate",
                        .attributes = {{"gen_ai.prompt.0.role", str("system")}, {"gen_ai.prompt.0.content", str("Be brief")},
                                       {"gen_ai.prompt.1.role", str("user")}, {"gen_ai.prompt.1.content", str("say \\\"hi\"\nnow")},
                                       {"gen_ai.prompt.3.content", str("   ")},
                                       {"gen_ai.completion.0.content", str("hi")},
                                       {"gen_ai.request.model", str("llama3")}}});
  const Lines input = F::makeInputCode(span);
  EXPECT_EQ(input, (Lines{"[", "  { \"role\": \"system\", \"content\": \"Be brief\" },",
                          "  { \"role\": \"user\", \"content\": \"say \\\\\\\"hi\\\"\\nnow\" }", "]"}));
  auto prompt = F::llmPromptMessages(span);
  ASSERT_EQ(prompt.size(), 2u);
  EXPECT_EQ(prompt[0].role, "system");
  EXPECT_EQ(prompt[1].role, "user");
  auto response = F::llmResponseMessages(span);
  ASSERT_EQ(response.size(), 1u);
  EXPECT_EQ(response[0].role, "assistant");
  auto d = F::makeDetail(span, makeTrace({{.id = 1}}), utc);
  EXPECT_EQ(d.primaryTabLabel, "Messages");
  EXPECT_EQ(d.title, "llm.generate");
  EXPECT_EQ(d.icon, "sparkles");
}

// The inference card and the Messages/Output tabs show the current message attributes decoded:
// no escaped JSON, and the message keys are not repeated as metadata.
TEST(SpanDetailTexts, CurrentMessageAttributesAreDecoded) {
  auto span = makeSpan({.name = "chat gpt-4o"});
  span.attributes = test::genai::messageAttributes();
  const auto d = F::makeDetail(span, makeTrace({{.id = 1}}), utc);
  ASSERT_TRUE(d.inference);
  EXPECT_TRUE(d.inference->promptCaptured);
  EXPECT_TRUE(d.inference->responseCaptured);
  ASSERT_EQ(d.inference->promptMessages.size(), 4u);
  EXPECT_EQ(d.inference->promptMessages[0].role, "system");
  EXPECT_EQ(d.inference->promptMessages[0].content.str(), "You are a travel helper.");
  EXPECT_EQ(d.inference->promptMessages[1].role, "user");
  EXPECT_EQ(d.inference->promptMessages[1].content.str(), test::genai::kUserText);
  EXPECT_EQ(d.inference->promptMessages[2].content.str(), "get_weather({\"city\":\"Paris\"})");
  EXPECT_EQ(d.inference->promptMessages[3].content.str(), "rainy, 57F");
  ASSERT_EQ(d.inference->responseMessages.size(), 1u);
  EXPECT_EQ(d.inference->responseMessages[0].role, "assistant");
  EXPECT_EQ(d.inference->responseMessages[0].content.str(), test::genai::kOutputText);
  EXPECT_EQ(d.outputCode.lines(),
            (Lines{"[", "  { \"role\": \"assistant\", \"content\": \"It is \\\"rainy\\\" in Paris.\\nTake an umbrella.\" }", "]"}));
  EXPECT_EQ(d.primaryCode.lines()[2], "  { \"role\": \"user\", \"content\": \"Weather in \\\"Paris\\\"?\\nBe brief.\" },");
  // The Messages and Output tabs show the same decoded texts.
  const auto p = traceViewerPresentation(d);
  ASSERT_EQ(p.primary.messages.size(), 4u);
  EXPECT_EQ(p.primary.messages[1].content.str(), test::genai::kUserText);
  ASSERT_EQ(p.output.messages.size(), 1u);
  EXPECT_EQ(p.output.messages[0].content.str(), test::genai::kOutputText);
  // The provider's name in the current key is a tag, as the older keys are.
  EXPECT_TRUE(std::ranges::any_of(d.tags, [](const auto& t) { return t.label == "openai"; }));
  for (const auto& row : d.metadata) EXPECT_FALSE(row.key.starts_with("gen_ai.input") || row.key.starts_with("gen_ai.output") ||
                                                  row.key == "gen_ai.system_instructions") << row.key;
}

TEST(SpanDetailTexts, MalformedMessagesShowTheirRawText) {
  auto span = makeSpan({.name = "chat", .attributes = {{"gen_ai.input.messages", str("[{\"role\": \"user\"")},
                                                      {"gen_ai.output.messages", str("not json at all")}}});
  const auto d = F::makeDetail(span, makeTrace({{.id = 1}}), utc);
  ASSERT_TRUE(d.inference);
  ASSERT_EQ(d.inference->promptMessages.size(), 1u);
  EXPECT_EQ(d.inference->promptMessages[0].content.str(), "[{\"role\": \"user\"");
  ASSERT_EQ(d.inference->responseMessages.size(), 1u);
  EXPECT_EQ(d.inference->responseMessages[0].content.str(), "not json at all");
}

TEST(SpanDetailTexts, InputOutputAndFailureObjects) {
  auto tool = makeSpan({.name = "lookup", .attributes = {{"input.query", str("x")}, {"args.limit", num(5)}, {"other", str("y")}}});
  EXPECT_EQ(F::makeInputCode(tool), (Lines{"{", "  \"args.limit\": 5,", "  \"input.query\": \"x\"", "}"}));
  EXPECT_EQ(F::makeInputCode(makeSpan({.name = "lookup"})), Lines{"// Input payload not captured"});
  EXPECT_EQ(F::makeOutputCode(makeSpan({.name = "lookup"})), Lines{"// Output payload not captured"});
  EXPECT_EQ(F::makeOutputCode(makeSpan({.name = "lookup", .attributes = {{"result.rows", num(3)}}})),
            (Lines{"{", "  \"result.rows\": 3", "}"}));
  auto failed = makeSpan({.name = "lookup", .error = true});
  failed.status = tkv::TelemetryStatus::error("timeout");
  EXPECT_EQ(F::makeOutputCode(failed),
            (Lines{"// no output \u2014 call failed", "{", "  \"error\": {", "    \"message\": \"timeout\"", "  }", "}"}));
  failed.status = tkv::TelemetryStatus::error("");
  EXPECT_EQ(F::makeOutputCode(failed), (Lines{"// no output \u2014 call failed", "{", "  \"error\": \"unknown\"", "}"}));
  // Control characters in keys and values are escaped, so every built line stays one line.
  auto odd = makeSpan({.name = "x", .attributes = {{"input.a\tb", str("v\x01")}}});
  EXPECT_EQ(F::makeInputCode(odd)[1], "  \"input.a\\tb\": \"v\\u0001\"");
}

// An `execute_tool` span of the GenAI conventions carries its arguments and result as JSON text:
// the Input and Output tabs show them decoded, as key and value fields.
TEST(SpanDetailTexts, ToolCallArgumentsAndResultShowOnInputAndOutput) {
  const auto span = makeSpan({.name = "execute_tool get_weather",
                              .attributes = {{"gen_ai.operation.name", str("execute_tool")},
                                             {"gen_ai.tool.name", str("get_weather")},
                                             {"gen_ai.tool.call.id", str("call_1")},
                                             {"gen_ai.tool.call.arguments", str(R"({"city":"Paris"})")},
                                             {"gen_ai.tool.call.result", str(R"({"temp_c":18,"sky":"cloudy"})")}}});
  const auto d = F::makeDetail(span, makeTrace({{.id = 1}}), utc);
  EXPECT_EQ(d.primaryTabLabel, "Input");
  EXPECT_EQ(d.primaryCode, (Lines{"{", R"(  "city": "Paris")", "}"}));
  EXPECT_EQ(d.outputCode, (Lines{"{", R"(  "temp_c": 18,)", R"(  "sky": "cloudy")", "}"}));
  const auto p = traceViewerPresentation(d);
  using traceviewer::PayloadField;
  using traceviewer::PayloadFieldTone;
  EXPECT_EQ(p.primary.fields, (std::vector<PayloadField>{{"city", "Paris", PayloadFieldTone::normal}}));
  EXPECT_EQ(p.output.fields, (std::vector<PayloadField>{{"temp_c", "18", PayloadFieldTone::number},
                                                        {"sky", "cloudy", PayloadFieldTone::normal}}));

  // Input and output keys the tabs have always shown come first; a result that is no JSON shows
  // as it was sent; a failed call still shows its failure object.
  const auto keyed = makeSpan({.name = "execute_tool lookup",
                               .attributes = {{"input.query", str("x")}, {"gen_ai.tool.call.arguments", str("{}")},
                                              {"gen_ai.tool.call.result", str("3 rows")}}});
  EXPECT_EQ(F::makeInputCode(keyed), (Lines{"{", R"(  "input.query": "x")", "}"}));
  EXPECT_EQ(F::makeOutputCode(keyed), Lines{"3 rows"});
  // The tool keys of older instrumentations count as the call's payload too.
  const auto older = makeSpan({.name = "lookup", .attributes = {{"tool.arguments", str(R"({"q":"x"})")},
                                                              {"tool.output", str("[1, 2]")}}});
  EXPECT_EQ(F::makeInputCode(older), (Lines{"{", R"(  "q": "x")", "}"}));
  EXPECT_EQ(F::makeOutputCode(older), (Lines{"[", "  1,", "  2", "]"}));
  auto failed = keyed;
  failed.status = tkv::TelemetryStatus::error("timeout");
  EXPECT_EQ(F::makeOutputCode(failed).front(), "// no output \u2014 call failed");
}

// A tool span whose arguments and result come as `tool_call` / `tool_result` events: the tabs show
// them as its step's card does; its own attributes come first.
TEST(SpanDetailTexts, ToolCallEventsShowOnInputAndOutput) {
  auto span = makeSpan({.name = "execute_tool get_weather", .attributes = {{"gen_ai.tool.name", str("get_weather")}}});
  span.events.push_back({.timestamp = 1, .name = "tool_call",
                         .attributes = {{"gen_ai.tool.name", str("get_weather")}, {"gen_ai.tool.call.arguments", str(R"({"city":"Rome"})")}}});
  span.events.push_back({.timestamp = 2, .name = "tool_result", .attributes = {{"gen_ai.tool.call.result", str("sunny")}}});
  EXPECT_EQ(F::makeInputCode(span), (Lines{"{", R"(  "city": "Rome")", "}"}));
  EXPECT_EQ(F::makeOutputCode(span), Lines{"sunny"});
  span.attributes.emplace("gen_ai.tool.call.arguments", str(R"({"city":"Paris"})"));
  EXPECT_EQ(F::makeInputCode(span), (Lines{"{", R"(  "city": "Paris")", "}"}));
}

// Long texts are skipped a word at a time; each escaped byte lands where a byte-by-byte escape
// puts it, at every offset within a word and in the tail.
TEST(SpanDetailTexts, EscapesAgreeWithAByteByByteEscape) {
  const auto byByte = [](std::string_view text) {
    std::string out;
    for (unsigned char u : text) {
      if (u == '\\') out += "\\\\";
      else if (u == '"') out += "\\\"";
      else if (u == '\n') out += "\\n";
      else if (u == '\r') out += "\\r";
      else if (u == '\t') out += "\\t";
      else if (u < 0x20) out += std::string("\\u00") + "0123456789abcdef"[u >> 4] + "0123456789abcdef"[u & 15];
      else out += char(u);
    }
    return out;
  };
  const char specials[] = {'"', '\\', '\n', '\r', '\t', '\x01', '\x1f', ' ', '!', '#', '[', ']', '\x7f', '\x80', '\xff', 'a'};
  std::uint32_t seed = 11;
  for (int run = 0; run < 5000; ++run) {
    seed = seed * 1664525u + 1013904223u;
    std::string text(seed >> 26, 'x');
    for (char& c : text) {
      seed = seed * 1664525u + 1013904223u;
      if ((seed >> 24) % 4 == 0) c = specials[(seed >> 12) % sizeof(specials)];
    }
    ASSERT_EQ(traceviewer::jsonEscaped(text), byByte(text)) << "run " << run;
  }
}

TEST(SpanDetailTexts, PayloadCaptured) {
  struct Case {
    Lines lines;
    bool captured;
  };
  for (const auto& c : {Case{{"[", "  { \"role\": \"user\", \"content\": \"x\" }", "]"}, true}, Case{{"{ }"}, false},
                        Case{{"// nothing"}, false}, Case{{"// a", "// b"}, true}, Case{{"[]"}, false}, Case{{}, false}})
    EXPECT_EQ(F::payloadCaptured(c.lines), c.captured);
}

TEST(SpanDetailTexts, RawJSON) {
  auto span = makeSpan({.id = 0x10, .name = "root \"q\"", .attributes = {{"b", num(1)}, {"a", str("x")}}});
  span.startTime = 1.2345 - 978307200;  // 1.2345 s after 1970
  span.endTime = 2.5 - 978307200;
  auto lines = F::makeRawJSON(span);
  EXPECT_EQ(lines[1], "  \"name\": \"root \\\"q\\\"\",");
  EXPECT_EQ(lines[4], "  \"parent_id\": null,");
  EXPECT_EQ(lines[6], "  \"start\": 1234,");
  EXPECT_EQ(lines[7], "  \"end\":   2500,");
  EXPECT_EQ(lines[9], "    \"code\": \"unset\",");
  EXPECT_EQ(lines[10], "    \"message\": \"\"");
  EXPECT_EQ(lines[13], "    \"a\": \"x\",");
  EXPECT_EQ(lines[14], "    \"b\": 1");
  EXPECT_EQ(lines.back(), "}");
  span.startTime = std::numeric_limits<double>::infinity();
  EXPECT_EQ(F::makeRawJSON(span)[6], "  \"start\": null,");
}

// Lists keep their brackets and their elements' types; key/value lists become objects.
TEST(SpanDetailTexts, RawJSONKeepsListsAsLists) {
  using V = tkv::TelemetryAttributeValue;
  tkv::TelemetryAttributes labels;
  labels.insert_or_assign("k", str("v"));
  labels.insert_or_assign("n", num(2));
  const std::vector<std::pair<V, std::string>> cases{
      {V::makeArray({str("tool_calls")}), "[\"tool_calls\"]"},
      {V::makeStringArray({"a \"b\"", "c"}), "[\"a \\\"b\\\"\", \"c\"]"},
      {V::makeIntArray({1, -2}), "[1, -2]"},
      {V::makeDoubleArray({0.5, 1}), "[0.5, 1.0]"},
      {V::makeBoolArray({true, false}), "[true, false]"},
      {V::makeArray({num(1), str("x"), V::makeArray({V::makeBool(true)})}), "[1, \"x\", [true]]"},
      {V::makeArray({}), "[]"},
      {V::makeSet(labels), "{ \"k\": \"v\", \"n\": 2 }"},
      {V::makeDouble(0.2), "0.2"},
  };
  for (const auto& [value, json] : cases) {
    EXPECT_EQ(F::displayJSON(&value), json);
    auto span = makeSpan({.name = "x", .attributes = {{"gen_ai.response.finish_reasons", value}}});
    EXPECT_EQ(F::makeRawJSON(span)[13], "    \"gen_ai.response.finish_reasons\": " + json);
  }
}

// Every attribute is on the Metadata tab: the span's and resource rows first, then the request
// and response keys under their namespaces; a resource attribute copied onto the span shows once.
TEST(SpanDetailFactory, MetadataListsEveryAttribute) {
  auto span = makeSpan({.name = "chat gpt-4o-mini",
                        .attributes = {{"gen_ai.request.model", str("gpt-4o-mini")},
                                       {"gen_ai.request.temperature", str("0.2")},
                                       {"gen_ai.request.max_tokens", num(256)},
                                       {"gen_ai.response.id", str("chatcmpl-1")},
                                       {"gen_ai.response.model", str("gpt-4o-mini-2024-07-18")},
                                       {"gen_ai.response.finish_reasons", tkv::TelemetryAttributeValue::makeArray({str("stop")})},
                                       {"gen_ai.usage.input_tokens", num(24)},
                                       {"gen_ai.input.messages", str("[]")},
                                       {"host.name", str("build-box")},
                                       {"service.name", str("span's own")}}});
  span.resource.attributes.insert_or_assign("host.name", str("build-box"));
  span.resource.attributes.insert_or_assign("service.name", str("travel-agent"));
  const auto d = F::makeDetail(span, makeTrace({{.id = 1}}), utc);
  std::vector<std::string> keys;
  for (const auto& row : d.metadata) keys.push_back((row.isHeading ? "# " : "") + row.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"gen_ai.usage.input_tokens", "resource.host.name", "resource.service.name",
                                            "service.name", "# gen_ai.request", "gen_ai.request.max_tokens",
                                            "gen_ai.request.model", "gen_ai.request.temperature", "# gen_ai.response",
                                            "gen_ai.response.finish_reasons", "gen_ai.response.id",
                                            "gen_ai.response.model"}));
  EXPECT_EQ(d.metadata[6].value, "gpt-4o-mini");
  EXPECT_TRUE(d.metadata[6].valueIsMono);
  EXPECT_EQ(d.metadata[4].value, "");
}

// A model call whose messages were not sent with the span (the OpenAI instrumentation logs
// them): the response metadata is no reply.
TEST(SpanDetailTexts, ResponseMetadataIsNotAReply) {
  auto span = makeSpan({.name = "chat gpt-4o-mini",
                        .attributes = {{"gen_ai.request.model", str("gpt-4o-mini")},
                                       {"gen_ai.response.id", str("chatcmpl-1")},
                                       {"gen_ai.response.model", str("gpt-4o-mini-2024-07-18")},
                                       {"gen_ai.response.finish_reasons", tkv::TelemetryAttributeValue::makeArray({str("stop")})}}});
  const auto d = F::makeDetail(span, makeTrace({{.id = 1}}), utc);
  EXPECT_EQ(d.outputCode.lines(), Lines{"// Response payload not captured"});
  ASSERT_TRUE(d.inference);
  EXPECT_FALSE(d.inference->responseCaptured);
  // Other output keys of a model call still show.
  auto withText = span;
  withText.attributes.insert_or_assign("llm.output.text", str("hi"));
  EXPECT_EQ(F::makeOutputCode(withText), (Lines{"{", "  \"llm.output.text\": \"hi\"", "}"}));
  // A span that is no model call keeps every output key.
  auto tool = makeSpan({.name = "lookup", .attributes = {{"gen_ai.response.id", str("r1")}}});
  EXPECT_EQ(F::makeOutputCode(tool), (Lines{"{", "  \"gen_ai.response.id\": \"r1\"", "}"}));
}

TEST(SpanDetailFactory, RootAgentSpan) {
  auto trace = makeTrace({{.id = 1, .name = "agent.executor"}});
  auto span = trace.spans()[0];
  span.status = tkv::TelemetryStatus::ok();
  auto d = F::makeDetail(span, trace, utc);
  EXPECT_EQ(d.title, "agent.executor");
  EXPECT_EQ(d.icon, "person.crop.circle");
  EXPECT_EQ(labels(d), (std::vector<std::string>{"Run ID", "Parent Run", "Type", "Status", "Start Time", "Duration", "Tokens"}));
  EXPECT_EQ(d.fields[1].value, "\u2014");
  EXPECT_FALSE(d.fields[1].valueIsMono);
  EXPECT_EQ(d.fields[3].badge, "OK");
  EXPECT_EQ(d.fields[6].value, "\u2014");
  EXPECT_EQ(d.primaryTabLabel, "Input");
  EXPECT_EQ(d.primaryCode, Lines{"// Input payload not captured"});
  EXPECT_EQ(d.outputCode, Lines{"// Output payload not captured"});
  EXPECT_FALSE(d.inference);
  EXPECT_FALSE(d.relatedRunId);
  ASSERT_EQ(d.tags.size(), 1u);
  EXPECT_EQ(d.tags[0].label, "internal");
  EXPECT_NE(d, F::makeDetail(span, trace, utc));  // fresh ids every time
}

// The detail beside the tree reads the span's length as its row does, in the shared form: a
// span of 22 h 1 m 19 s reads "22h 1m", not as a count of minutes.
TEST(SpanDetailFactory, DurationReadsAsTheSpanRow) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case& c : {Case{1.36, "1s"}, Case{0.049993, "50ms"}, Case{22 * 3600 + 60 + 19, "22h 1m"}}) {
    auto trace = makeTrace({{.id = 1, .name = "chat", .start = 0.5, .end = 0.5 + c.seconds,
                             .attributes = {{"gen_ai.request.model", str("m")}, {"gen_ai.usage.input_tokens", num(3)}}}});
    const auto& span = trace.spans()[0];
    auto d = F::makeDetail(span, trace, utc);
    ASSERT_EQ(labels(d)[6], "Duration");
    EXPECT_EQ(d.fields[6].value, c.text);
    EXPECT_EQ(d.fields[6].value, TraceViewerSpanAdapter::adapt(trace, "")[0].duration);
    ASSERT_TRUE(d.inference);
    EXPECT_EQ(d.inference->duration, c.text);
  }
}

TEST(SpanDetailFactory, ToolRuleComesFirstAndErrors) {
  auto tool = makeSpan({.name = "tool.call", .attributes = {{"gen_ai.request.model", str("m")}}});
  auto d = F::makeDetail(tool, makeTrace({{.id = 1}}), utc);
  EXPECT_EQ(d.title, "tool.call");
  EXPECT_EQ(d.icon, "wrench.and.screwdriver");
  EXPECT_EQ(labels(d)[4], "Model");

  auto failed = makeSpan({.id = 2, .parent = 1, .name = "fetch", .end = 3, .error = true,
                          .attributes = {{"http.url", str("https://x.test/a")}, {"cost.usd", dbl(0.25)}}});
  failed.status = tkv::TelemetryStatus::error("");
  auto e = F::makeDetail(failed, makeTrace({{.id = 1}}), utc);
  EXPECT_EQ(e.errorLines, (Lines{"Span ended with status .error", "https://x.test/a"}));
  EXPECT_EQ(e.errorTimestamp, "12:00:03 AM");
  EXPECT_EQ(e.tags.back().label, "error");
  EXPECT_EQ(e.fields[3].badge, "Error");
  EXPECT_EQ(e.fields.back().label, "Cost");
  EXPECT_EQ(e.fields.back().value, "0.25");
  EXPECT_EQ(e.relatedRunId, "0000000000000001");
  EXPECT_EQ(e.fields[1].value, "0000000000000001");

  auto unset = F::makeDetail(makeSpan({.name = "x"}), makeTrace({{.id = 1}}), utc);
  EXPECT_EQ(unset.status, TraceViewerSample::SpanStatus::ok);
  EXPECT_TRUE(unset.errorLines.empty());
}

TEST(SpanDetailFactory, MetadataEventsAndTags) {
  auto span = makeSpan({.name = "x",
                        .attributes = {{"ai.provider", str("openai")}, {"tool.name", str("t")}, {"gen_ai.prompt.0.content", str("p")},
                                       {"deployment.environment", str("Prod")}, {"cloud.region", str("  prod ")}}});
  span.resource.attributes.insert_or_assign("service.name", str("svc"));
  auto at = [](double t, std::string name, std::vector<std::pair<std::string, tkv::TelemetryAttributeValue>> attrs = {}) {
    tkv::TelemetrySpan::Event e;
    e.timestamp = t;
    e.name = std::move(name);
    for (auto& [k, v] : attrs) e.attributes.insert_or_assign(k, v);
    return e;
  };
  span.events = {at(2.11, "late"), at(0.842, "first", {{"e", num(5)}, {"a", num(1)}, {"d", num(4)}, {"c", num(3)}, {"b", num(2)}}),
                 at(0.842, "tool.retry"), at(-0.123, "early", {{"level", str("ERROR")}}), at(1, "step", {{"level", str("debug")}})};
  auto d = F::makeDetail(span, makeTrace({{.id = 1}}), utc);
  ASSERT_EQ(d.metadata.size(), 5u);
  EXPECT_EQ(d.metadata[0].key, "ai.provider");
  EXPECT_TRUE(d.metadata[0].valueIsMono);
  EXPECT_EQ(d.metadata[3].key, "resource.service.name");
  EXPECT_FALSE(d.metadata[3].valueIsMono);
  EXPECT_EQ(d.metadata[4].key, "tool.name");
  ASSERT_EQ(d.events.size(), 5u);
  EXPECT_EQ(d.events[0].offset, "-123ms");
  EXPECT_EQ(d.events[0].level, SpanEvent::Level::error);
  EXPECT_EQ(d.events[1].name, "first");
  EXPECT_EQ(d.events[1].offset, "+842ms");
  EXPECT_EQ(d.events[1].summary, "a=1 b=2 c=3");
  EXPECT_EQ(d.events[2].level, SpanEvent::Level::warn);
  EXPECT_EQ(d.events[3].offset, "+1.00s");
  EXPECT_EQ(d.events[3].level, SpanEvent::Level::info);
  EXPECT_EQ(d.events[4].offset, "+2.11s");
  EXPECT_FALSE(d.events[4].summary);
  std::vector<std::string> tags;
  for (const auto& t : d.tags) tags.push_back(t.label);
  EXPECT_EQ(tags, (std::vector<std::string>{"internal", "prod", "openai", "t"}));
  EXPECT_EQ(F::formatOffset(0), "+0ms");
  EXPECT_EQ(F::formatOffset(std::nan("")), "\u2014");
}

TEST(CredentialMasking, KeysAndTheirValuesEverywhere) {
  struct Case {
    const char* key;
    bool credential;
  };
  for (auto c : {Case{"http.request.header.authorization", true}, Case{"Cookie", true}, Case{"db.password", true},
                 Case{"openai.api_key", true}, Case{"x.api-key", true}, Case{"client_secret", true}, Case{"token", true},
                 Case{"oauth.access_token", true}, Case{"gen_ai.usage.input_tokens", false}, Case{"llm.tokens.total", false},
                 Case{"secret.name", false}, Case{"private_key_id", true}, Case{"user.name", false}})
    EXPECT_EQ(isCredentialLikeAttributeKey(c.key), c.credential) << c.key;

  auto span = makeSpan({.name = "call", .attributes = {{"input.api_key", str("sk-live-123")}, {"db.password", str("hunter2")}}});
  tkv::TelemetrySpan::Event e;
  e.name = "auth";
  e.attributes.insert_or_assign("token", str("abc"));
  span.events = {e};
  auto masked = F::makeDetail(span, makeTrace({{.id = 1}}), utc);
  EXPECT_TRUE(masked.hasMaskedValues);
  auto all = [](const SpanDetail& d) {
    std::string s;
    for (const auto& l : d.primaryCode) s += l;
    for (const auto& l : d.rawJSON) s += l;
    for (const auto& m : d.metadata) s += m.value;
    for (const auto& ev : d.events) s += ev.summary.value_or("");
    return s;
  };
  EXPECT_EQ(all(masked).find("sk-live"), std::string::npos);
  EXPECT_EQ(all(masked).find("hunter2"), std::string::npos);
  EXPECT_EQ(all(masked).find("abc"), std::string::npos);
  EXPECT_NE(all(masked).find(std::string(maskedCredentialText)), std::string::npos);
  auto shown = F::makeDetail(span, makeTrace({{.id = 1}}), {.revealCredentials = true, .timeZone = "UTC"});
  EXPECT_FALSE(shown.hasMaskedValues);
  EXPECT_NE(all(shown).find("sk-live-123"), std::string::npos);
  EXPECT_NE(all(shown).find("token=abc"), std::string::npos);
}

// A long prompt is held once: the inference card reads the detail's own code lines, copies of
// the detail share its payloads, and the copy glyph's text is still every line joined.
TEST(SpanDetailFactory, LongPayloadsAreSharedNotCopied) {
  const std::string prompt(100000, 'p');
  const auto span = makeSpan({.id = 5, .name = "ChatAnthropic",
                              .attributes = {{"gen_ai.prompt.0.role", str("user")}, {"gen_ai.prompt.0.content", str(prompt)},
                                             {"gen_ai.completion.0.content", str("done")}}});
  const SpanDetail d = F::makeDetail(span, makeTrace({{.id = 5}}), utc);
  ASSERT_TRUE(d.inference);
  EXPECT_EQ(&d.inference->promptLines.lines(), &d.primaryCode.lines());
  EXPECT_EQ(&d.inference->responseLines.lines(), &d.outputCode.lines());
  ASSERT_EQ(d.inference->promptMessages.size(), 1u);
  EXPECT_EQ(d.inference->promptMessages[0].content, prompt);
  const SpanDetail copy = d;
  EXPECT_EQ(copy, d);
  EXPECT_EQ(&copy.inference->promptMessages[0].content.str(), &d.inference->promptMessages[0].content.str());
  EXPECT_EQ(&copy.rawJSON.lines(), &d.rawJSON.lines());
  std::string joined;
  for (size_t i = 0; i < d.primaryCode.size(); ++i) joined += (i ? "\n" : "") + d.primaryCode[i];
  EXPECT_EQ(d.primaryCode.joined(), joined);
  EXPECT_EQ(traceviewer::SharedLines().joined(), "");
}

TEST(SpanDetail, EmptyDetail) {
  const auto& e = SpanDetail::empty();
  EXPECT_EQ(e, SpanDetail::empty());
  EXPECT_EQ(e.title, "\u2014");
  EXPECT_EQ(e.icon, "tray");
  EXPECT_EQ(e.primaryCode, Lines{"// no span selected"});
  EXPECT_EQ(e.rawJSON, Lines{"{}"});
  EXPECT_FALSE(e.inference);
  EXPECT_TRUE(e.events.empty());
}

}  // namespace
}  // namespace skorvel
