/*
 * Checks how a span's name and attributes turn into a FlowNodeKind. Most tests build a span
 * through the local classify helper and compare the result with a kind made by a factory such as
 * tool or stage, so they rely on equality covering both case and payload. A known operation
 * attribute decides first, the span name is tried next, and generic is what remains. The last test
 * holds classifyCase to the case that classify picks for the same span.
 */
#include <gtest/gtest.h>

#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/FlowGraph/FlowNodeKind.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;

// Sets just the name and the attributes and leaves the other span fields at the helper's defaults,
// so a differing result comes from these two alone.
FlowNodeKind classify(std::string name, TelemetryAttributes attrs = {}) {
  return FlowNodeKind::classify(span({.name = std::move(name), .attributes = std::move(attrs)}));
}

TEST(FlowNodeKind, OperationDecidesBeforeTheName) {
  // The operation matches despite its case and the blanks around it, and the span's own name
  // becomes the agent's label.
  EXPECT_EQ(classify("Planner", {{"gen_ai.operation.name", text("  Invoke_Agent  ")}}),
            FlowNodeKind::agent("Planner", std::nullopt));
  // The span name alone would give a tool, so this row shows that the operation wins. With no
  // gen_ai.request.model, the model reads "unknown".
  EXPECT_EQ(classify("gen_ai.tool", {{"gen_ai.operation.name", text("chat")}}),
            FlowNodeKind::inference("unknown", 0, 0, false));
  // A span name that looks like a model is not taken as the model.
  EXPECT_EQ(classify("gemini-2.5-flash", {{"gen_ai.operation.name", text("generate_content")}}),
            FlowNodeKind::inference("unknown", 0, 0, false));
  EXPECT_EQ(classify("Search", {{"gen_ai.operation.name", text("tool")}}), FlowNodeKind::tool("Search"));
  EXPECT_EQ(classify("guard", {{"gen_ai.operation.name", text("safety_check")}}), FlowNodeKind::safetyCheck("guard"));
  EXPECT_EQ(classify("x", {{"gen_ai.operation.name", text("embeddings")}}), FlowNodeKind::embedding("unknown", 0));
}

TEST(FlowNodeKind, SpanNamesMatchExactly) {
  // Span names get none of the folding that operations get: another case here, or the leading
  // blank in the last row, ends in generic.
  EXPECT_EQ(classify("GEN_AI.TOOL"), FlowNodeKind::generic());
  // A matched span name gives a fixed label, "tool" and not "gen_ai.tool".
  EXPECT_EQ(classify("gen_ai.tool"), FlowNodeKind::tool("tool", std::nullopt, std::nullopt));
  EXPECT_EQ(classify("gen_ai.agent", {{"gen_ai.agent.id", text("a-1")}}), FlowNodeKind::agent("agent", "a-1"));
  EXPECT_EQ(classify("zolva.stream.lifecycle"), FlowNodeKind::stage("stream_lifecycle"));
  EXPECT_EQ(classify("gen_ai.embeddings", {{"gen_ai.request.model", text("e5")}}), FlowNodeKind::embedding("e5", 0));
  EXPECT_EQ(classify(" gen_ai.agent"), FlowNodeKind::generic());
}

TEST(FlowNodeKind, UnknownOperationFallsBackToSpanName) {
  // An operation that is not known does not force generic; the span name still gets its turn.
  EXPECT_EQ(classify("zolva.safety_check", {{"gen_ai.operation.name", text("foo")}}),
            FlowNodeKind::safetyCheck("safety_check"));
  // The check name attribute replaces the fixed label also when the kind was found through the
  // span name.
  EXPECT_EQ(classify("zolva.safety_check",
                     {{"gen_ai.operation.name", text("foo")}, {"zolva.safety.check.name", text("pii")}}),
            FlowNodeKind::safetyCheck("pii"));
}

TEST(FlowNodeKind, StageNames) {
  // Without a stage name the label is the lower-cased operation, so "Decode" gives "decode".
  EXPECT_EQ(classify("x", {{"gen_ai.operation.name", text("Decode")}}), FlowNodeKind::stage("decode"));
  EXPECT_EQ(classify("x", {{"gen_ai.operation.name", text("Decode")}, {"zolva.stage.name", text("kv warmup")}}),
            FlowNodeKind::stage("kv warmup"));
  // An empty stage name still counts as a name.
  EXPECT_EQ(classify("x", {{"gen_ai.operation.name", text("decode")}, {"zolva.stage.name", text("")}}),
            FlowNodeKind::stage(""));
  // When the span name selects the stage, the stage name attribute is ignored, unlike in the
  // operation rows above.
  EXPECT_EQ(classify("zolva.stage.decode", {{"zolva.stage.name", text("kv warmup")}}), FlowNodeKind::stage("decode"));
}

TEST(FlowNodeKind, EmbeddingInputCount) {
  struct Case {
    std::optional<TelemetryAttributeValue> value;
    std::int64_t expected;
  };
  // Text has to be a whole integer with no blanks: " 12" gives 0, while "+7" gives 7. A fraction
  // is cut, 3.9 to 3, and a negative count passes through. Values past the 64-bit range, such as
  // 1e300 or 9223372036854775808 (one above the maximum), give 0 and are not clamped.
  const Case cases[] = {
      {text("12"), 12},   {text(" 12"), 0},      {number(3.9), 3}, {integer(-4), -4},
      {flag(true), 0},    {std::nullopt, 0},     {text("+7"), 7},  {text("-"), 0},
      {text(""), 0},      {number(1e300), 0},    {text("9223372036854775808"), 0},
  };
  for (const auto& c : cases) {
    TelemetryAttributes attrs{{"gen_ai.operation.name", text("embeddings")}};
    // An empty optional leaves the key out altogether, which is a different input from the empty
    // text in the table.
    if (c.value) attrs.emplace("zolva.embeddings.input.count", *c.value);
    auto kind = classify("e", attrs);
    // Stops here if the kind is another case, since the next line reads through this pointer.
    ASSERT_NE(kind.as<FlowNodeKind::Embedding>(), nullptr);
    EXPECT_EQ(kind.as<FlowNodeKind::Embedding>()->inputCount, c.expected)
        << (c.value ? c.value->text() : std::string("absent"));
  }
}

TEST(FlowNodeKind, StreamingFlag) {
  struct Case {
    TelemetryAttributeValue value;
    bool streaming;
  };
  // The text must be exactly "true"; neither case nor a trailing blank is forgiven, in contrast to
  // the operation name.
  const Case cases[] = {{flag(true), true}, {text("true"), true}, {text("True"), false}, {text("true "), false},
                        {flag(false), false}};
  for (const auto& c : cases) {
    auto kind = classify("gen_ai.inference", {{"gen_ai.request.stream", c.value}});
    ASSERT_NE(kind.as<FlowNodeKind::Inference>(), nullptr);
    EXPECT_EQ(kind.as<FlowNodeKind::Inference>()->isStreaming, c.streaming) << c.value.text();
  }
}

TEST(FlowNodeKind, InferenceCarriesModelAndTokens) {
  EXPECT_EQ(classify("gen_ai.inference"), FlowNodeKind::inference("unknown", 0, 0, false));
  // The model is trimmed to "llama3", and a token count may come as an integer or as numeric text.
  EXPECT_EQ(classify("gen_ai.inference", {{"gen_ai.request.model", text(" llama3 ")},
                                           {"gen_ai.usage.input_tokens", integer(10)},
                                           {"gen_ai.usage.completion_tokens", text("7")}}),
            FlowNodeKind::inference("llama3", 10, 7, false));
}

TEST(FlowNodeKind, ToolPayload) {
  // The tool name attribute wins over the span name "t", which labels a tool when that attribute
  // is absent.
  EXPECT_EQ(classify("t", {{"gen_ai.operation.name", text("execute_tool")},
                           {"gen_ai.tool.name", text("grep")},
                           {"gen_ai.tool.call.id", text("c1")},
                           {"gen_ai.tool.type", text("function")}}),
            FlowNodeKind::tool("grep", "c1", "function"));
}

TEST(FlowNodeKind, EqualityComparesCaseAndPayload) {
  // The payload text is the same in both, so the case alone has to make them differ.
  EXPECT_NE(FlowNodeKind::stage("a"), FlowNodeKind::safetyCheck("a"));
  EXPECT_NE(FlowNodeKind::tool("a", "x"), FlowNodeKind::tool("a", "X"));
  EXPECT_EQ(FlowNodeKind::generic(), FlowNodeKind::generic());
}

// The case alone comes from the same rule as the full kind, for every way of selecting it.
TEST(FlowNodeKind, CaseAloneMatchesTheFullKind) {
  struct Case {
    std::string name;
    TelemetryAttributes attributes;
  };
  auto op = [](zolva::tracekit::TelemetryAttributeValue v) { return TelemetryAttributes{{"gen_ai.operation.name", std::move(v)}}; };
  const std::vector<Case> cases{
      {"Planner", op(text("  Invoke_Agent  "))},
      {"gen_ai.tool", op(text("chat"))},
      {"Search", op(text("TOOL"))},
      {"guard", op(text("safety_check"))},
      {"x", op(text("embeddings"))},
      {"x", op(text("Decode"))},
      {"zolva.safety_check", op(text("foo"))},
      {"gen_ai.agent", op(text("   "))},
      {"gen_ai.inference", op(zolva::tracekit::TelemetryAttributeValue::makeInt(7))},
      {"gen_ai.tool", op(text("INVO\u212AE"))},  // KELVIN SIGN lower-cases to an ASCII k
      {"x", op(text("an operation name far longer than any of the known operation words"))},
      {"GEN_AI.TOOL", {}},
      {"gen_ai.tool", {}},
      {"gen_ai.agent", {}},
      {"gen_ai.inference", {}},
      {"zolva.stage.prompt_eval", {}},
      {"zolva.stage.decode", {}},
      {"zolva.stream.lifecycle", {}},
      {"zolva.safety_check", {}},
      {"zolva.embeddings", {}},
      {"gen_ai.embeddings", {}},
      {" gen_ai.agent", {}},
      {"step", {}},
  };
  // The rows hold no expected kind: classify is the reference, so this loop proves that the two
  // functions agree, not that either is right.
  for (const auto& c : cases) {
    const auto s = span({.name = c.name, .attributes = c.attributes});
    EXPECT_EQ(FlowNodeKind::classifyCase(s), FlowNodeKind::classify(s).kindCase()) << c.name;
  }
  // Pins the answer itself for one row, as the loop would also pass if both functions were wrong
  // in the same way. The operation folds to "invoke", which gives an agent despite the tool's span
  // name.
  EXPECT_EQ(FlowNodeKind::classifyCase(span({.name = "gen_ai.tool", .attributes = op(text("INVO\u212AE"))})),
            FlowNodeKind::Case::agent);
}

}  // namespace
}  // namespace skorvel
