#pragma once

// An agent run as the OpenTelemetry SDK sends it in today's GenAI conventions: an `invoke_agent`
// root with the system instructions only, a chat span that asks for a tool, the tool span, and a
// second chat span whose reply ends the run. Its trace id has both halves set.

#include <string>
#include <vector>

#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

namespace skorvel::testing::agentrun {

inline constexpr const char* kQuestion = "What is the weather in Paris?";
inline constexpr const char* kAnswer = "It is 14 \u00B0C and raining in Paris.";
inline constexpr const char* kSystem = "You are a travel assistant.";
inline const zolva::tracekit::TelemetryTraceId kTraceId{0x4bf92f3577b34da6, 0xa3ce929d0e0e4736};

inline std::vector<TelemetrySpan> spans(double t0) {
  const std::string system = std::string(R"([{"type":"text","content":")") + kSystem + R"("}])";
  const std::string user = std::string(R"({"role":"user","parts":[{"type":"text","content":")") + kQuestion + R"("}]})";
  const std::string call =
      R"({"role":"assistant","parts":[{"type":"tool_call","id":"c1","name":"get_weather","arguments":{"city":"Paris"}}]})";
  const std::string result = R"({"role":"tool","parts":[{"type":"tool_call_response","id":"c1","response":"rain"}]})";
  const std::string answer = std::string(R"([{"role":"assistant","parts":[{"type":"text","content":")") + kAnswer +
                             R"("}],"finish_reason":"stop"}])";
  std::vector<TelemetrySpan> out{
      SpanBuilder(1, 1).name("invoke_agent travel-agent").time(t0, t0 + 3).attr("gen_ai.operation.name", str("invoke_agent"))
          .attr("gen_ai.system_instructions", str(system)),
      SpanBuilder(1, 2).parent(1).name("chat gpt-4o-mini").time(t0 + 0.1, t0 + 1).attr("gen_ai.operation.name", str("chat"))
          .attr("gen_ai.system_instructions", str(system)).attr("gen_ai.input.messages", str("[" + user + "]"))
          .attr("gen_ai.output.messages", str("[" + call + "]")),
      SpanBuilder(1, 3).parent(1).name("execute_tool get_weather").time(t0 + 1.1, t0 + 1.5)
          .attr("gen_ai.operation.name", str("execute_tool")).attr("gen_ai.tool.name", str("get_weather")),
      SpanBuilder(1, 4).parent(1).name("chat gpt-4o-mini").time(t0 + 1.6, t0 + 2.9).attr("gen_ai.operation.name", str("chat"))
          .attr("gen_ai.system_instructions", str(system))
          .attr("gen_ai.input.messages", str("[" + user + "," + call + "," + result + "]"))
          .attr("gen_ai.output.messages", str(answer)),
  };
  for (auto& span : out) span.traceId = kTraceId;
  return out;
}

}  // namespace skorvel::testing::agentrun
