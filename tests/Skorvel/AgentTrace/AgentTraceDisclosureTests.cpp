#include <gtest/gtest.h>

#include "Skorvel/Models/AgentTrace/AgentTraceNodeDisclosureModel.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"
#include "tests/Skorvel/Services/GenAIMessageFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
using Tone = AgentTraceDisclosureChip::Tone;

const AgentTraceDisclosureChip* chip(const AgentTraceNodeDisclosureModel& m, const std::string& label) {
  for (const auto& c : m.chips)
    if (c.label == label) return &c;
  return nullptr;
}

AgentTraceNodeDisclosureModel modelOf(const Trace& t, std::uint64_t id, std::optional<std::string> why = std::nullopt) {
  FlowGraphNode node(*t.span({id}));
  return AgentTraceNodeDisclosureModel::make(node, t, why);
}

TelemetryAttributes llm(TelemetryAttributes extra = {}) {
  TelemetryAttributes a{{"gen_ai.operation.name", text("chat")}, {"gen_ai.request.model", text("m1")}};
  for (auto& [k, v] : extra) a.emplace(k, v);
  return a;
}

// A tool call not ended yet: its card reads Running and leaves its Duration to the clock (its
// start and the trace's latest time), never "0ms"; an ended call keeps its length and "OK".
TEST(AgentTraceNodeDisclosureModel, ARunningToolReadsRunningWithItsRun) {
  const TelemetryAttributes tool{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("search")}};
  auto t = trace({span({.id = 1, .start = 0, .end = 0, .ended = false}),
                  span({.id = 2, .attributes = tool, .start = 1, .end = 3, .parent = 1}),
                  span({.id = 3, .attributes = tool, .start = 4, .end = 4, .parent = 1, .ended = false})},
                 "2000-running");  // a name of its own: the cards' facts are kept by name, id and span count
  const auto running = modelOf(t, 3);
  ASSERT_NE(chip(running, "Status"), nullptr);
  EXPECT_EQ(chip(running, "Status")->value, "Running");
  ASSERT_NE(chip(running, "Duration"), nullptr);
  EXPECT_EQ(chip(running, "Duration")->value, "");
  EXPECT_EQ(chip(running, "Duration")->run, (SpanRun{4, 4}));
  const auto ended = modelOf(t, 2);
  EXPECT_EQ(chip(ended, "Status")->value, "OK");
  EXPECT_EQ(chip(ended, "Duration")->run, std::nullopt);
  EXPECT_NE(chip(ended, "Duration")->value, "");
}

// A live run: the agent's span comes again once it has ended, naming the tool call's arguments under
// its call id, in a trace of the same name and span count; the tool's card reads them there.
TEST(AgentTraceNodeDisclosureModel, ACallReadsWhatTheAgentReportsOnceItHasEnded) {
  const std::string status =
      R"(ServiceToolInvocation(toolName: "get_weather", toolCallId: "call-Paris", jsonArguments: "{\"city\":\"Paris\"}"))";
  const auto tool = span({.id = 2,
                          .attributes = {{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("get_weather")},
                                         {"gen_ai.tool.call.id", text("call-Paris")}},
                          .start = 1,
                          .end = 1.5,
                          .parent = 1});
  const auto running = trace({span({.id = 1, .start = 0, .end = 0, .ended = false}), tool}, "3000-live");
  EXPECT_EQ(modelOf(running, 2).sections[0].preview, "Arguments not captured.");
  const auto ended = trace({span({.id = 1, .attributes = {{"otel.status.message", text(status)}}, .start = 0, .end = 3}), tool}, "3000-live");
  EXPECT_EQ(modelOf(ended, 2).sections[0].preview, R"({"city":"Paris"})");
}

TEST(AgentTraceNodeDisclosureModel, TokensPerSecondTones) {
  struct Case {
    double tps;
    std::optional<Tone> tone;
  };
  const Case cases[] = {{14.99, Tone::neutral}, {15, Tone::warning}, {29.99, Tone::warning}, {30, Tone::success}, {0, std::nullopt}};
  for (const auto& c : cases) {
    auto t = trace({span({.id = 1, .attributes = llm({{"zolva.stream.tokens_per_second", number(c.tps)}})})});
    auto m = modelOf(t, 1);
    auto* tps = chip(m, "Tok/s");
    EXPECT_EQ(tps ? std::optional(tps->tone) : std::nullopt, c.tone) << c.tps;
  }
}

TEST(AgentTraceNodeDisclosureModel, RedactionSentenceAndCapturedPrompt) {
  auto redacted = trace({span({.id = 1, .attributes = llm({{"zolva.privacy.content_redaction", text("hash")},
                                                           {"zolva.prompt.length", integer(1234)}})})});
  auto m = modelOf(redacted, 1, std::string("  Invokes search \n"));
  ASSERT_EQ(m.sections.size(), 2u);
  EXPECT_EQ(m.sections[0].state, PayloadSection::State::redacted);
  EXPECT_EQ(m.sections[0].preview, "Input payload redacted \u00B7 policy: hash \u00B7 length: 1234 chars");
  EXPECT_EQ(m.sections[1].preview, "Output payload not captured.");
  EXPECT_EQ(m.insight, "Invokes search");
  EXPECT_EQ(m.title, "m1");
  EXPECT_EQ(chip(m, "Status"), nullptr);

  auto captured = trace({span({.id = 1, .attributes = llm({{"zolva.privacy.content_redaction", text("hash")},
                                                           {"gen_ai.prompt", text("  hello \n")},
                                                           {"gen_ai.usage.output_tokens", integer(45)}})})});
  auto c = modelOf(captured, 1, std::string(" \n "));
  EXPECT_EQ(c.sections[0].state, PayloadSection::State::captured);
  EXPECT_EQ(c.sections[0].preview, "hello");
  EXPECT_EQ(chip(c, "Tokens")->value, "0 -> 45");
  EXPECT_FALSE(c.insight);
}

TEST(AgentTraceNodeDisclosureModel, CurrentMessageAttributesFillInputAndOutput) {
  auto t = trace({span({.id = 1, .name = "chat gpt-4o", .attributes = test::genai::messageAttributes()})});
  auto m = modelOf(t, 1);
  ASSERT_EQ(m.sections.size(), 2u);
  EXPECT_EQ(m.sections[0].title, "Input");
  EXPECT_EQ(m.sections[0].state, PayloadSection::State::captured);
  EXPECT_EQ(m.sections[0].preview, test::genai::kUserText);
  EXPECT_EQ(m.sections[1].title, "Output");
  EXPECT_EQ(m.sections[1].preview, test::genai::kOutputText);
}

TEST(AgentTraceNodeDisclosureModel, TwoCallsOfOneToolEachShowTheirOwn) {
  const TelemetryAttributes tool1{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("search")},
                                  {"gen_ai.tool.call.id", text("call-1")}, {"gen_ai.tool.type", text("function")}};
  const TelemetryAttributes tool2{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("search")},
                                  {"gen_ai.tool.call.id", text("call-2")}};
  auto t = trace({span({.id = 1, .start = 0, .end = 10}), span({.id = 2, .attributes = tool1, .start = 1, .end = 2, .parent = 1}),
                  span({.id = 3, .attributes = tool2, .start = 5, .end = 5.25, .parent = 1, .error = true})});
  auto second = modelOf(t, 3);
  EXPECT_EQ(chip(second, "Call ID")->value, "call-2");
  EXPECT_EQ(chip(second, "Type"), nullptr);
  EXPECT_EQ(chip(second, "Duration")->value, "250ms");
  EXPECT_EQ(chip(second, "Status")->value, "Error");
  ASSERT_EQ(second.rows.size(), 2u);
  EXPECT_EQ(second.rows[0].value, "Span");
  EXPECT_EQ(second.rows[1].value, "High");
  auto first = modelOf(t, 2);
  EXPECT_EQ(chip(first, "Call ID")->value, "call-1");
  EXPECT_EQ(chip(first, "Type")->value, "function");
  EXPECT_EQ(chip(first, "Status")->value, "OK");

  // Another span's record belongs only through the node's call id: neither its tool name nor a
  // time inside the span's window is enough. One seen on the node's own span always belongs.
  InsightsToolCallRecord other;
  other.name = "search";
  other.callID = "call-9";
  other.observedAt = 5.1;
  other.sourceSpanId = hexID(1);
  FlowGraphNode node(*t.span({3}));
  EXPECT_FALSE(AgentTraceNodeDisclosureModel::matchesToolCall(other, node));
  other.callID.reset();
  EXPECT_FALSE(AgentTraceNodeDisclosureModel::matchesToolCall(other, node));
  other.callID = " CALL-2 ";
  EXPECT_TRUE(AgentTraceNodeDisclosureModel::matchesToolCall(other, node));
  other.callID.reset();
  other.name = "anything";
  other.sourceSpanId = hexID(3);
  EXPECT_TRUE(AgentTraceNodeDisclosureModel::matchesToolCall(other, node));
}

// Two calls of one tool side by side (the second starts before the first ends), each sending its
// arguments and result as span attributes or as tool_call / tool_result events, with call ids on
// the spans or without: every card shows its own call's payload.
TEST(AgentTraceNodeDisclosureModel, EachCallOfOneToolShowsItsOwnArguments) {
  enum class Sent { attributes, events };
  auto call = [](std::uint64_t id, const std::string& city, double start, bool withID, Sent sent) {
    TelemetryAttributes a{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("get_weather")}};
    if (withID) a.emplace("gen_ai.tool.call.id", text("call-" + city));
    const std::string arguments = R"({"city":")" + city + R"("})", result = "sunny in " + city;
    if (sent == Sent::attributes) {
      a.emplace("gen_ai.tool.call.arguments", text(arguments));
      a.emplace("gen_ai.tool.call.result", text(result));
    }
    auto s = span({.id = id, .name = "execute_tool get_weather", .attributes = a, .start = start, .end = start + 0.4, .parent = 1});
    if (sent == Sent::events) {
      s = withEvent(s, "tool_call", {{"gen_ai.tool.name", text("get_weather")}, {"gen_ai.tool.call.arguments", text(arguments)}},
                    start + 0.05);
      s = withEvent(s, "tool_result", {{"gen_ai.tool.name", text("get_weather")}, {"gen_ai.tool.call.result", text(result)}},
                    start + 0.35);
    }
    return s;
  };
  struct Case {
    bool withIDs;
    Sent first, second;
  };
  const Case cases[] = {{true, Sent::events, Sent::events},         {false, Sent::events, Sent::events},
                        {true, Sent::attributes, Sent::attributes}, {false, Sent::attributes, Sent::attributes},
                        {true, Sent::events, Sent::attributes},     {false, Sent::attributes, Sent::events}};
  for (const auto& c : cases) {
    const std::string label = std::string(c.withIDs ? "ids" : "no ids") + (c.first == Sent::events ? ", events" : ", attributes") +
                              (c.second == Sent::events ? " then events" : " then attributes");
    auto t = trace({span({.id = 1, .name = "invoke_agent", .start = 0, .end = 3}), call(2, "Paris", 1.0, c.withIDs, c.first),
                    call(3, "Rome", 1.2, c.withIDs, c.second)},
                   "1000-" + label);  // a trace of its own: what the cards of a trace share is kept by its name
    for (auto [id, city] : {std::pair<std::uint64_t, std::string>{3, "Rome"}, {2, "Paris"}}) {
      auto m = modelOf(t, id);
      ASSERT_EQ(m.sections.size(), 2u) << label;
      EXPECT_EQ(m.sections[0].preview, R"({"city":")" + city + R"("})") << label << ", " << city;
      EXPECT_EQ(m.sections[1].preview, "sunny in " + city) << label << ", " << city;
      auto* callID = chip(m, "Call ID");
      EXPECT_EQ(callID ? std::optional(callID->value) : std::nullopt,
                c.withIDs ? std::optional("call-" + city) : std::nullopt) << label << ", " << city;
    }
  }
}

// A call whose span carries no payload takes it from another span's record only by its call id:
// the agent's status names both calls, and each card finds its own there.
TEST(AgentTraceNodeDisclosureModel, AnotherSpansRecordCountsByCallIDOnly) {
  const std::string status =
      R"(ServiceToolInvocation(toolName: "get_weather", toolCallId: "call-Paris", jsonArguments: "{\"city\":\"Paris\"}") )"
      R"(ServiceToolInvocation(toolName: "get_weather", toolCallId: "call-Rome", jsonArguments: "{\"city\":\"Rome\"}"))";
  auto tool = [](std::uint64_t id, std::optional<std::string> callID, double start) {
    TelemetryAttributes a{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("get_weather")}};
    if (callID) a.emplace("gen_ai.tool.call.id", text(*callID));
    return span({.id = id, .attributes = a, .start = start, .end = start + 0.5, .parent = 1});
  };
  auto t = trace({span({.id = 1, .attributes = {{"otel.status.message", text(status)}}, .start = 0, .end = 3}),
                  tool(2, "call-Paris", 1), tool(3, "call-Rome", 1.2), tool(4, std::nullopt, 2)},
                 "1000-status");
  EXPECT_EQ(modelOf(t, 2).sections[0].preview, R"({"city":"Paris"})");
  EXPECT_EQ(modelOf(t, 3).sections[0].preview, R"({"city":"Rome"})");
  // Without a call id nothing of another span is its own.
  EXPECT_EQ(modelOf(t, 4).sections[0].preview, "Arguments not captured.");
}

// A tool span of the GenAI conventions: its arguments and result fill the sections whole, after
// the older keys and before its events' payload; the not-captured sentences stay.
TEST(AgentTraceNodeDisclosureModel, ToolCallArgumentsAndResultFillTheSections) {
  const std::string longResult = "{\"forecast\":\"" + std::string(300, 'r') + "\"}";
  const TelemetryAttributes weather{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("get_weather")},
                                    {"gen_ai.tool.call.id", text("call_1")},
                                    {"gen_ai.tool.call.arguments", text(R"({"city":"Paris"})")},
                                    {"gen_ai.tool.call.result", text(longResult)}};
  auto t = trace({span({.id = 1, .start = 0, .end = 10}), span({.id = 2, .attributes = weather, .start = 1, .end = 2, .parent = 1})});
  auto m = modelOf(t, 2);
  ASSERT_EQ(m.sections.size(), 2u);
  EXPECT_EQ(m.sections[0].state, PayloadSection::State::captured);
  EXPECT_EQ(m.sections[0].preview, R"({"city":"Paris"})");
  EXPECT_EQ(m.sections[1].state, PayloadSection::State::captured);
  EXPECT_EQ(m.sections[1].preview, longResult);

  // The span's own events are read when its attributes hold no payload.
  auto withEvent = span({.id = 2, .attributes = weather, .start = 1, .end = 2, .parent = 1});
  withEvent.events.push_back({1.5, "progress", {{"zolva.fm.tool.arguments", text("city=Paris")}}});
  auto e = modelOf(trace({span({.id = 1, .start = 0, .end = 10}), withEvent}), 2);
  EXPECT_EQ(e.sections[0].preview, R"({"city":"Paris"})");
  EXPECT_EQ(e.sections[1].preview, longResult);
  withEvent.attributes.erase(withEvent.attributes.find("gen_ai.tool.call.arguments"));
  e = modelOf(trace({span({.id = 1, .start = 0, .end = 10}), withEvent}), 2);
  EXPECT_EQ(e.sections[0].preview, "city=Paris");

  // The older keys come first, as on the span detail.
  auto older = span({.id = 2, .attributes = weather, .start = 1, .end = 2, .parent = 1});
  older.attributes.emplace("tool.arguments", text("city=Lyon"));
  older.attributes.emplace("tool.result", text("cloudy"));
  auto o = modelOf(trace({span({.id = 1, .start = 0, .end = 10}), older}, "1000-older"), 2);
  EXPECT_EQ(o.sections[0].preview, "city=Lyon");
  EXPECT_EQ(o.sections[1].preview, "cloudy");

  // A second call of the same tool that sent nothing does not borrow the first one's payload.
  const TelemetryAttributes bare{{"gen_ai.operation.name", text("execute_tool")}, {"gen_ai.tool.name", text("get_weather")}};
  auto b = modelOf(trace({span({.id = 1, .start = 0, .end = 10}), span({.id = 2, .attributes = weather, .start = 1, .end = 2, .parent = 1}),
                          span({.id = 3, .attributes = bare, .start = 3, .end = 4, .parent = 1})}),
                   3);
  EXPECT_EQ(b.sections[0].preview, "Arguments not captured.");
  EXPECT_EQ(b.sections[0].state, PayloadSection::State::unavailable);
  EXPECT_EQ(b.sections[1].preview, "Result not captured.");
}

TEST(AgentTraceNodeDisclosureModel, ErrorTextChildrenAndKinds) {
  auto t = trace({span({.id = 1, .name = "root", .start = 0, .end = 9, .error = true, .errorDescription = "  boom\n"}),
                  span({.id = 2, .start = 1, .end = 2, .parent = 1}), span({.id = 3, .start = 3, .end = 4, .parent = 1}),
                  span({.id = 4, .attributes = {{"gen_ai.operation.name", text("embeddings")}}, .start = 5, .end = 6}),
                  span({.id = 5, .start = 6, .end = 7, .error = true, .errorDescription = ""})});
  auto root = modelOf(t, 1);
  EXPECT_EQ(root.errorText, "  boom\n");
  EXPECT_EQ(root.title, "root");
  ASSERT_EQ(root.rows.size(), 2u);
  EXPECT_EQ(root.rows[1].label, "Children");
  EXPECT_EQ(root.rows[1].value, "2");
  EXPECT_EQ(modelOf(t, 5).errorText, "Error");
  EXPECT_EQ(modelOf(t, 2).rows.size(), 1u);  // a leaf has no Children row
  EXPECT_FALSE(modelOf(t, 2).errorText);
}

}  // namespace
}  // namespace skorvel
