#pragma once

// A model call recorded in the current GenAI message attributes, written by hand from the
// conventions: a system instruction, a user turn, an assistant turn that calls a tool, the tool's
// answer, and one output message with text and a finish reason. Texts carry quotes and line
// feeds, so a view that shows them still escaped fails.

#include <string>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel::test::genai {

inline constexpr const char* kSystemInstructions = R"([{"type": "text", "content": "You are a travel helper."}])";
inline constexpr const char* kInputMessages = R"([
  {"role": "user", "parts": [{"type": "text", "content": "Weather in \"Paris\"?\nBe brief."}]},
  {"role": "assistant", "parts": [{"type": "tool_call", "id": "call_1", "name": "get_weather",
                                   "arguments": {"city": "Paris"}}]},
  {"role": "tool", "parts": [{"type": "tool_call_response", "id": "call_1", "response": "rainy, 57F"}]}
])";
inline constexpr const char* kOutputMessages = R"([
  {"role": "assistant", "parts": [{"type": "text", "content": "It is \"rainy\" in Paris.\nTake an umbrella."}],
   "finish_reason": "stop"}
])";

inline constexpr const char* kUserText = "Weather in \"Paris\"?\nBe brief.";
inline constexpr const char* kOutputText = "It is \"rainy\" in Paris.\nTake an umbrella.";

// The message attributes plus a chat operation and a model, as an instrumented client sends them.
inline zolva::tracekit::TelemetryAttributes messageAttributes() {
  using V = zolva::tracekit::TelemetryAttributeValue;
  return zolva::tracekit::TelemetryAttributes({{"gen_ai.operation.name", V::makeString("chat")},
                                               {"gen_ai.request.model", V::makeString("gpt-4o")},
                                               {"gen_ai.provider.name", V::makeString("openai")},
                                               {"gen_ai.system_instructions", V::makeString(kSystemInstructions)},
                                               {"gen_ai.input.messages", V::makeString(kInputMessages)},
                                               {"gen_ai.output.messages", V::makeString(kOutputMessages)}});
}

}  // namespace skorvel::test::genai
