#include "Skorvel/FlowGraph/FlowNodeKind.h"

#include <array>

#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetrySpan;
using TTA = TraceTelemetryAttributes;

template <std::size_t N>
bool isOneOf(std::string_view s, const std::array<std::string_view, N>& names) {
  for (auto n : names)
    if (s == n) return true;
  return false;
}

constexpr std::array<std::string_view, 5> kAgentOps{"invoke_agent", "invoke", "agent", "agent_run", "delegate_agent"};
constexpr std::array<std::string_view, 5> kInferenceOps{"inference", "chat", "text_completion", "completion",
                                                         "generate"};
constexpr std::array<std::string_view, 6> kToolOps{"execute_tool", "invoke_tool",   "tool",
                                                    "tool_call",    "function_call", "call_tool"};
constexpr std::array<std::string_view, 3> kStageOps{"prompt_eval", "decode", "stream_lifecycle"};

std::optional<std::string> textOf(const TelemetryAttributes& attrs, std::string_view key) {
  auto it = attrs.find(key);
  if (it == attrs.end()) return std::nullopt;
  return TTA::textForm(it->second);
}

const zolva::tracekit::TelemetryAttributeValue* valueOf(const TelemetryAttributes& attrs, std::string_view key) {
  auto it = attrs.find(key);
  return it == attrs.end() ? nullptr : &it->second;
}

FlowNodeKind inferenceKind(const TelemetryAttributes& a) {
  auto stream = textOf(a, "gen_ai.request.stream");
  return FlowNodeKind::inference(TTA::stringValue(a, TTA::modelKeys).value_or("unknown"),
                                 TTA::intValue(a, TTA::inputTokenKeys).value_or(0),
                                 TTA::intValue(a, TTA::outputTokenKeys).value_or(0),
                                 stream.has_value() && *stream == "true");
}

FlowNodeKind embeddingKind(const TelemetryAttributes& a) {
  return FlowNodeKind::embedding(TTA::stringValue(a, TTA::modelKeys).value_or("unknown"),
                                 FlowGraphNode::intAttribute(valueOf(a, "zolva.embeddings.input.count")));
}

}  // namespace

std::string_view caseName(FlowNodeKind::Case c) {
  switch (c) {
    case FlowNodeKind::Case::agent: return "agent";
    case FlowNodeKind::Case::inference: return "inference";
    case FlowNodeKind::Case::tool: return "tool";
    case FlowNodeKind::Case::stage: return "stage";
    case FlowNodeKind::Case::embedding: return "embedding";
    case FlowNodeKind::Case::safetyCheck: return "safetyCheck";
    case FlowNodeKind::Case::generic: return "generic";
  }
  return "generic";
}

FlowNodeKind FlowNodeKind::classify(const TelemetrySpan& span) {
  const auto& a = span.attributes;
  const auto operation = TTA::normalizedKey(TTA::stringValue(a, TTA::operationNameKeys));

  if (operation) {
    const std::string& op = *operation;
    if (isOneOf(op, kAgentOps))
      return agent(TTA::stringValue(a, TTA::agentNameKeys).value_or(span.name), TTA::stringValue(a, TTA::agentIDKeys));
    if (isOneOf(op, kInferenceOps)) return inferenceKind(a);
    if (isOneOf(op, kToolOps))
      return tool(TTA::stringValue(a, TTA::toolNameKeys).value_or(span.name), TTA::stringValue(a, TTA::toolCallIDKeys),
                  TTA::stringValue(a, TTA::toolTypeKeys));
    if (isOneOf(op, kStageOps)) return stage(textOf(a, "zolva.stage.name").value_or(op));
    if (op == "safety_check") return safetyCheck(textOf(a, "zolva.safety.check.name").value_or(span.name));
    if (op == "embeddings") return embeddingKind(a);
  }

  const std::string& n = span.name;
  if (n == "gen_ai.agent")
    return agent(TTA::stringValue(a, TTA::agentNameKeys).value_or("agent"), TTA::stringValue(a, TTA::agentIDKeys));
  if (n == "gen_ai.inference") return inferenceKind(a);
  if (n == "gen_ai.tool")
    return tool(TTA::stringValue(a, TTA::toolNameKeys).value_or("tool"), TTA::stringValue(a, TTA::toolCallIDKeys),
                TTA::stringValue(a, TTA::toolTypeKeys));
  if (n == "zolva.stage.prompt_eval") return stage("prompt_eval");
  if (n == "zolva.stage.decode") return stage("decode");
  if (n == "zolva.stream.lifecycle") return stage("stream_lifecycle");
  if (n == "zolva.safety_check") return safetyCheck(textOf(a, "zolva.safety.check.name").value_or("safety_check"));
  if (n == "zolva.embeddings" || n == "gen_ai.embeddings") return embeddingKind(a);
  return generic();
}

}  // namespace skorvel
