/*
 * Checks that GenAIMessageReader turns a span into one conversation of input and output messages,
 * whichever form the span recorded them in: JSON attributes, structured values, span events or
 * older text keys. The table of cases compares the prompt and response texts across the forms, and
 * the later tests look at roles, tool calls, precedence and key matching. Input and output are
 * resolved separately, so one span may mix forms.
 */
#include "Skorvel/Services/GenAIMessages.h"

#include <gtest/gtest.h>

#include "SpanFixtures.h"
#include "tests/Skorvel/Services/GenAIMessageFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;

using namespace skorvel::test::genai;

// Builds an expected message with a role and texts alone; tool calls, tool responses and the
// finish reason keep their defaults.
GenAIMessage message(std::string role, std::vector<std::string> texts) {
  GenAIMessage m;
  m.role = std::move(role);
  m.texts = std::move(texts);
  return m;
}

// One recorded form and the texts it must give; nullopt means that no text may be found, which
// differs from an empty string.
struct FormCase {
  const char* name;
  TelemetrySpan span;
  std::optional<std::string> prompt;
  std::optional<std::string> response;
};

std::vector<FormCase> formCases() {
  std::vector<FormCase> cases;
  cases.push_back({"current attributes",
                   makeSpan(1, "chat gpt-4o",
                            attrs({{"gen_ai.system_instructions", str(kSystemInstructions)},
                                   {"gen_ai.input.messages", str(kInputMessages)},
                                   {"gen_ai.output.messages", str(kOutputMessages)}})),
                   kUserText, kOutputText});
  // The innermost withEvent adds the first event, so the order is system, user, choice. The system
  // text must stay out of the prompt because there is user text, and the answer has to be parsed
  // out of the JSON in the message attribute.
  cases.push_back({"span events",
                   withEvent(withEvent(withEvent(makeSpan(2, "chat"), "gen_ai.system.message",
                                                 attrs({{"content", str("Be terse.")}})),
                                       "gen_ai.user.message", attrs({{"content", str("Hello there")}})),
                             "gen_ai.choice",
                             attrs({{"index", integer(0)},
                                    {"finish_reason", str("stop")},
                                    {"message", str(R"({"content": "General Kenobi", "role": "assistant"})")}})),
                   "Hello there", "General Kenobi"});
  // The number in the key ties a role to its content, which lets entry 0 be left out of the prompt
  // as a system message.
  cases.push_back({"indexed legacy keys",
                   makeSpan(3, "chat",
                            attrs({{"gen_ai.prompt.0.role", str("system")},
                                   {"gen_ai.prompt.0.content", str("Rules")},
                                   {"gen_ai.prompt.1.role", str("user")},
                                   {"gen_ai.prompt.1.content", str("Question one")},
                                   {"gen_ai.completion.0.role", str("assistant")},
                                   {"gen_ai.completion.0.content", str("Answer one")}})),
                   "Question one", "Answer one"});
  // The prompt's outer spaces are trimmed away.
  cases.push_back({"single legacy texts",
                   makeSpan(4, "chat", attrs({{"gen_ai.prompt", str("  plain prompt ")},
                                              {"gen_ai.completion", str("plain answer")}})),
                   "plain prompt", "plain answer"});
  cases.push_back({"other legacy texts",
                   makeSpan(5, "llm", attrs({{"llm.input", str("from llm.input")}, {"output.text", str("from output.text")}})),
                   "from llm.input", "from output.text"});
  // The array breaks off after "parts", so it cannot be parsed; the recorded text is returned
  // unchanged instead of being lost.
  cases.push_back({"malformed JSON stays raw",
                   makeSpan(6, "chat", attrs({{"gen_ai.input.messages", str(R"([{"role": "user", "parts": [)")},
                                              {"gen_ai.output.messages", str("{not json")}})),
                   R"([{"role": "user", "parts": [)", "{not json"});
  // Valid JSON without messages in it is returned as recorded, spaces included, not written out
  // again in compact form.
  cases.push_back({"JSON of another shape stays raw",
                   makeSpan(7, "chat", attrs({{"gen_ai.prompt", str(R"({"task": "sum", "n": 2})")}})),
                   R"({"task": "sum", "n": 2})", std::nullopt});
  // The keys are present, but an empty array and a blank text both count as nothing captured.
  cases.push_back({"empty values", makeSpan(8, "chat", attrs({{"gen_ai.input.messages", str("[]")},
                                                              {"gen_ai.output.messages", str("  ")}})),
                   std::nullopt, std::nullopt});
  cases.push_back({"nothing captured", makeSpan(9, "chat", attrs({{"gen_ai.request.model", str("m")}})),
                   std::nullopt, std::nullopt});
  return cases;
}

TEST(GenAIMessageReaderTests, EveryFormGivesThePromptAndResponseTexts) {
  for (const auto& c : formCases()) {
    SCOPED_TRACE(c.name);
    const auto conversation = GenAIMessageReader::read(c.span);
    EXPECT_EQ(conversation.promptText(), c.prompt);
    EXPECT_EQ(conversation.responseText(), c.response);
  }
}

TEST(GenAIMessageReaderTests, CurrentAttributesGiveRolesPartsToolCallsAndFinishReason) {
  const auto span = makeSpan(1, "chat", attrs({{"gen_ai.system_instructions", str(kSystemInstructions)},
                                               {"gen_ai.input.messages", str(kInputMessages)},
                                               {"gen_ai.output.messages", str(kOutputMessages)}}));
  const auto c = GenAIMessageReader::read(span);
  // The system instruction comes first, followed by the three input messages.
  ASSERT_EQ(c.input.size(), 4u);
  EXPECT_EQ(c.input[0], message("system", {"You are a travel helper."}));
  EXPECT_EQ(c.input[1], message("user", {kUserText}));
  EXPECT_EQ(c.input[2].role, "assistant");
  ASSERT_EQ(c.input[2].toolCalls.size(), 1u);
  // The arguments are a JSON object in the fixture and come out as compact text, so the space
  // after the colon is gone.
  EXPECT_EQ(c.input[2].toolCalls[0], (GenAIToolCall{"call_1", "get_weather", R"({"city":"Paris"})"}));
  // This message has tool calls but no text parts, so text() writes the call as name(arguments).
  EXPECT_EQ(c.input[2].text(), R"(get_weather({"city":"Paris"}))");
  ASSERT_EQ(c.input[3].toolResponses.size(), 1u);
  EXPECT_EQ(c.input[3].toolResponses[0], (GenAIToolResponse{"call_1", "rainy, 57F"}));
  ASSERT_EQ(c.output.size(), 1u);
  EXPECT_EQ(c.output[0].finishReason, "stop");
  EXPECT_EQ(c.output[0].texts, std::vector<std::string>{kOutputText});
}

TEST(GenAIMessageReaderTests, PlainTextSystemInstructionsAndStructuredValuesAreRead) {
  // The OpenAI Responses instrumentation sends `instructions` as they are; structured (kvlist)
  // values arrive as sets.
  TelemetryAttributes part = attrs({{"type", str("text")}, {"content", str("structured hello")}});
  // The same nesting as the JSON form, built from values: an array of message sets, each with an
  // array of part sets.
  TelemetryAttributes msg = attrs({{"role", str("user")},
                                   {"parts", TelemetryAttributeValue::makeArray({TelemetryAttributeValue::makeSet(part)})}});
  const auto span = makeSpan(1, "chat", attrs({{"gen_ai.system_instructions", str("Answer in French.")},
                                               {"gen_ai.input.messages",
                                                TelemetryAttributeValue::makeArray({TelemetryAttributeValue::makeSet(msg)})}}));
  const auto c = GenAIMessageReader::read(span);
  ASSERT_EQ(c.input.size(), 2u);
  EXPECT_EQ(c.input[0], message("system", {"Answer in French."}));
  EXPECT_EQ(c.input[1], message("user", {"structured hello"}));
}

TEST(GenAIMessageReaderTests, EventsGiveToolCallsAndToolMessages) {
  auto span = makeSpan(1, "chat");
  // The arguments are themselves a JSON string here, so one level of escaping is removed and
  // {"q":1} remains.
  span = withEvent(span, "gen_ai.assistant.message",
                   attrs({{"tool_calls", str(R"([{"id": "c1", "type": "function",
                                                  "function": {"name": "lookup", "arguments": "{\"q\":1}"}}])")}}));
  span = withEvent(span, "gen_ai.tool.message", attrs({{"id", str("c1")}, {"content", str("found it")}}));
  span = withEvent(span, "gen_ai.choice",
                   attrs({{"finish_reason", str("tool_calls")},
                          {"message", str(R"({"tool_calls": [{"id": "c2", "function": {"name": "again", "arguments": "{}"}}]})")}}));
  const auto c = GenAIMessageReader::read(span);
  ASSERT_EQ(c.input.size(), 2u);
  EXPECT_EQ(c.input[0].toolCalls, (std::vector<GenAIToolCall>{{"c1", "lookup", R"({"q":1})"}}));
  // The event has no role attribute, so the role has to come from the event's name.
  EXPECT_EQ(c.input[1].role, "tool");
  EXPECT_EQ(c.input[1].toolResponses, (std::vector<GenAIToolResponse>{{"c1", "found it"}}));
  ASSERT_EQ(c.output.size(), 1u);
  EXPECT_EQ(c.output[0].finishReason, "tool_calls");
  EXPECT_EQ(c.output[0].text(), "again({})");
  // The choice has no content, so the response text falls back to the written-out tool call.
  EXPECT_EQ(c.responseText(), "again({})");
}

TEST(GenAIMessageReaderTests, CurrentAttributesWinOverOlderForms) {
  // The input exists in three forms: "new" in the current attribute, "old" in the legacy key and
  // "event" in the span event added below. The first wins alone, and the texts are not merged.
  auto span = makeSpan(1, "chat", attrs({{"gen_ai.input.messages", str(R"([{"role":"user","parts":[{"type":"text","content":"new"}]}])")},
                                         {"gen_ai.prompt", str("old")},
                                         {"gen_ai.completion", str("old answer")}}));
  span = withEvent(span, "gen_ai.user.message", attrs({{"content", str("event")}}));
  const auto c = GenAIMessageReader::read(span);
  EXPECT_EQ(c.promptText(), "new");
  // Output is looked up on its own: the newer forms have none here.
  EXPECT_EQ(c.responseText(), "old answer");
}

TEST(GenAIMessageReaderTests, PromptFallsBackToAllInputWhenNoUserText) {
  const auto span = makeSpan(1, "chat", attrs({{"gen_ai.system_instructions", str("Only a system text")}}));
  // With no user message, the system text stands in for the prompt rather than nullopt.
  EXPECT_EQ(GenAIMessageReader::promptText(span), "Only a system text");
}

TEST(GenAIMessageReaderTests, MessageKeysAreRecognised) {
  for (const char* key : {"gen_ai.input.messages", "gen_ai.output.messages", "gen_ai.system_instructions",
                          "gen_ai.prompt.0.content", "gen_ai.completion.12.role", "gen_ai.prompt", "llm.output"})
    EXPECT_TRUE(GenAIMessageReader::isMessageKey(key)) << key;
  // A prefix match is not enough: "length" is no index, and "gen_ai.prompt." has nothing after its
  // dot. An index may have several digits, as 12 above shows.
  for (const char* key : {"gen_ai.prompt.length", "gen_ai.request.model", "gen_ai.prompt.", "input.messages"})
    EXPECT_FALSE(GenAIMessageReader::isMessageKey(key)) << key;
}

}  // namespace
}  // namespace skorvel
