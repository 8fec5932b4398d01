/*
 * Decides which kind of step a span represents, first from its operation-name attribute and, when
 * that selects nothing, from the span name. classify() builds the full kind with its texts and
 * figures, while classifyCase() returns only the case and skips that work. Both consult
 * caseForOperation and caseForName, so a new operation or span name belongs in those tables;
 * classify() then fills in the details for the chosen case.
 */
#include "Skorvel/FlowGraph/FlowNodeKind.h"

#include <algorithm>
#include <array>

#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetrySpan;
using TTA = TraceTelemetryAttributes;

// Compares whole texts exactly, so the caller must pass a name that is already trimmed and
// lower-cased.
template <std::size_t N>
bool isOneOf(std::string_view s, const std::array<std::string_view, N>& names) {
  for (auto n : names)
    if (s == n) return true;
  return false;
}

// Entries in these tables must be lower-case, since the operation name is lower-cased before the
// comparison and a capital letter here could never match.
constexpr std::array<std::string_view, 5> kAgentOps{"invoke_agent", "invoke", "agent", "agent_run", "delegate_agent"};
constexpr std::array<std::string_view, 6> kToolOps{"execute_tool", "invoke_tool",   "tool",
                                                    "tool_call",    "function_call", "call_tool"};
constexpr std::array<std::string_view, 3> kStageOps{"prompt_eval", "decode", "stream_lifecycle"};

// Reads one exact key, unlike the lookups that go through a list of alternative keys.
std::optional<std::string> textOf(const TelemetryAttributes& attrs, std::string_view key) {
  auto it = attrs.find(key);
  if (it == attrs.end()) return std::nullopt;
  return TTA::textForm(it->second);
}

// The pointer refers into the span's attributes and is valid only as long as they are. Null for an
// absent key suits intAttribute, which turns it into 0.
const zolva::tracekit::TelemetryAttributeValue* valueOf(const TelemetryAttributes& attrs, std::string_view key) {
  auto it = attrs.find(key);
  return it == attrs.end() ? nullptr : &it->second;
}

// Missing details do not change the kind: the model becomes "unknown" and the token counts 0.
// Streaming is set only when the attribute's text form is exactly "true".
FlowNodeKind inferenceKind(const TelemetryAttributes& a) {
  auto stream = textOf(a, "gen_ai.request.stream");
  return FlowNodeKind::inference(TTA::stringValue(a, TTA::modelKeys).value_or("unknown"),
                                 TTA::intValue(a, TTA::inputTokenKeys).value_or(0),
                                 TTA::intValue(a, TTA::outputTokenKeys).value_or(0),
                                 stream.has_value() && *stream == "true");
}

// The count goes through intAttribute, so an integer 12, a double 12.7 and the text "12" all give
// 12.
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
  // Reached only by a value outside the enumerators, for example one made by a cast. Leaving out a
  // default label lets compilers warn when a new case is not handled above.
  return "generic";
}

namespace {

// Which case the operation name (trimmed and lower-cased) selects, if any.
std::optional<FlowNodeKind::Case> caseForOperation(std::string_view op) {
  using C = FlowNodeKind::Case;
  // The first match wins, so the order of these tests matters for any name that more than one list
  // accepts.
  if (isOneOf(op, kAgentOps)) return C::agent;
  if (TTA::isInferenceOperation(op)) return C::inference;  // the one list of model-call operations
  if (isOneOf(op, kToolOps)) return C::tool;
  if (isOneOf(op, kStageOps)) return C::stage;
  if (op == "safety_check") return C::safetyCheck;
  if (op == "embeddings") return C::embedding;
  return std::nullopt;
}

// The case a span name selects when the operation name selects none.
FlowNodeKind::Case caseForName(std::string_view n) {
  using C = FlowNodeKind::Case;
  // Span names are compared as they stand, without trimming or lower-casing: "gen_ai.tool" is a
  // tool, "Gen_AI.Tool" is generic.
  if (n == "gen_ai.agent") return C::agent;
  if (n == "gen_ai.inference") return C::inference;
  if (n == "gen_ai.tool") return C::tool;
  if (n == "zolva.stage.prompt_eval" || n == "zolva.stage.decode" || n == "zolva.stream.lifecycle") return C::stage;
  if (n == "zolva.safety_check") return C::safetyCheck;
  if (n == "zolva.embeddings" || n == "gen_ai.embeddings") return C::embedding;
  return C::generic;
}

}  // namespace

// On the operation route a missing agent, tool or check name falls back to the span name:
// operation "execute_tool" on a span named "search" gives a tool called "search". An operation
// that matches no table does not end the search; the span name is tried next.
FlowNodeKind FlowNodeKind::classify(const TelemetrySpan& span) {
  const auto& a = span.attributes;
  const auto operation = TTA::normalizedKey(TTA::stringValue(a, TTA::operationNameKeys));

  if (operation) {
    const std::string& op = *operation;
    if (const auto c = caseForOperation(op)) {
      switch (*c) {
        case Case::agent:
          return agent(TTA::stringValue(a, TTA::agentNameKeys).value_or(span.name), TTA::stringValue(a, TTA::agentIDKeys));
        case Case::inference: return inferenceKind(a);
        case Case::tool:
          return tool(TTA::stringValue(a, TTA::toolNameKeys).value_or(span.name),
                      TTA::stringValue(a, TTA::toolCallIDKeys), TTA::stringValue(a, TTA::toolTypeKeys));
        // The operation itself is the fallback here, so a bare "decode" operation gives a stage
        // named "decode".
        case Case::stage: return stage(textOf(a, "zolva.stage.name").value_or(op));
        case Case::safetyCheck: return safetyCheck(textOf(a, "zolva.safety.check.name").value_or(span.name));
        case Case::embedding: return embeddingKind(a);
        // caseForOperation does not return generic; the label keeps the switch complete and would
        // lead on to the span name.
        case Case::generic: break;
      }
    }
  }

  const std::string& n = span.name;
  // The fallback names below are fixed words, because a span that matches here has a conventional
  // name such as "gen_ai.agent" that says nothing about the particular agent or tool.
  switch (caseForName(n)) {
    case Case::agent:
      return agent(TTA::stringValue(a, TTA::agentNameKeys).value_or("agent"), TTA::stringValue(a, TTA::agentIDKeys));
    case Case::inference: return inferenceKind(a);
    case Case::tool:
      return tool(TTA::stringValue(a, TTA::toolNameKeys).value_or("tool"), TTA::stringValue(a, TTA::toolCallIDKeys),
                  TTA::stringValue(a, TTA::toolTypeKeys));
    case Case::stage:
      // caseForName admits three stage names, so whatever is neither of the first two is
      // "zolva.stream.lifecycle".
      return stage(n == "zolva.stage.prompt_eval" ? "prompt_eval" : n == "zolva.stage.decode" ? "decode" : "stream_lifecycle");
    case Case::safetyCheck:
      return safetyCheck(textOf(a, "zolva.safety.check.name").value_or("safety_check"));
    case Case::embedding: return embeddingKind(a);
    case Case::generic: break;
  }
  return generic();
}

FlowNodeKind::Case FlowNodeKind::classifyCase(const TelemetrySpan& span) {
  // Declared outside the loop because the view kept in `operation` may refer to this buffer and is
  // read after the loop ends.
  std::string scratch;
  std::optional<std::string_view> operation;
  for (const std::string& key : TTA::operationNameKeys) {
    const auto it = span.attributes.find(key);
    if (it == span.attributes.end()) continue;
    // The first key with usable text decides; later keys are not tried even if that text selects
    // no case.
    if ((operation = TTA::usableText(it->second, scratch))) break;
  }
  if (operation) {
    // Operation names are short ASCII words: lower-case those in place; anything else takes the
    // general Unicode path, so the outcome is always that of classify().
    const std::string_view op = *operation;
    char lowered[32];
    // The length test also protects the buffer: 32 bytes still fit, while 33 take the general path
    // even when all are ASCII. The cast matters where char is signed, since a byte such as 0xC3
    // would otherwise be negative and pass as ASCII.
    const bool ascii = op.size() <= sizeof lowered &&
                       std::all_of(op.begin(), op.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::optional<Case> c;
    if (ascii) {
      std::transform(op.begin(), op.end(), lowered, [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; });
      c = caseForOperation(std::string_view(lowered, op.size()));
    } else if (const auto normalized = TTA::normalizedKey(op)) {
      c = caseForOperation(*normalized);
    }
    // An unrecognised operation falls through to the span name, just as in classify().
    if (c) return *c;
  }
  return caseForName(span.name);
}

}  // namespace skorvel
