/*
 * Pins down how typed values are read from loosely formatted telemetry attributes. Each reader
 * takes an ordered list of keys and returns the first usable value, so a blank, negative or
 * malformed entry passes the search on to the next key instead of ending it. The same trimming and
 * case folding feed the predicates that sort spans into agent, tool and inference work. Most tests
 * use a one-key list, so that a rejected value shows up as nullopt; the fallback tests use two or
 * more keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using T = TraceTelemetryAttributes;

TEST(TraceTelemetryAttributes, BlankPreferredKeyFallsThroughToNextKey) {
  // Three spaces trim to nothing, which counts as missing although the key is present.
  const auto a = attrs({{"gen_ai.request.model", str("   ")}, {"gen_ai.model", str("llama3")}});
  EXPECT_EQ(T::stringValue(a, T::modelKeys), "llama3");
}

TEST(TraceTelemetryAttributes, NegativeValuesArePassedOverForDurations) {
  // The -5 under the earlier key is skipped, and the text "120" is then parsed by both the integer
  // and the double reader.
  const auto a = attrs({{"zolva.latency.e2e_ms", integer(-5)}, {"latency_ms", str("120")}});
  EXPECT_EQ(T::intValue(a, T::e2eLatencyKeys), 120);
  EXPECT_EQ(T::doubleValue(a, T::e2eLatencyKeys), 120.0);
}

// One attribute value and the integer it should be read as; nullopt means the value is unusable.
struct IntCase {
  TelemetryAttributeValue value;
  std::optional<std::int64_t> expected;
};

TEST(TraceTelemetryAttributes, IntValueReadsOnlyWholeNonNegativeIntegers) {
  // Texts must be whole decimal integers once trimmed, so "12.5" and "1e3" fail, while a double is
  // truncated toward zero: 3.9 gives 3. The sign is judged after truncation, which is why -0.5
  // gives 0 and is accepted. Values beyond the 64-bit range, such as 1e19 or the text one above
  // the maximum, are refused rather than clamped.
  const std::vector<IntCase> cases = {
      {str(" 42 "), 42},
      {str("+7"), 7},
      {str("-0"), 0},
      {str("12.5"), std::nullopt},
      {str("abc"), std::nullopt},
      {str(""), std::nullopt},
      {str("1e3"), std::nullopt},
      {str("12 ms"), std::nullopt},
      {str("0x10"), std::nullopt},
      {str("+"), std::nullopt},
      {str("9223372036854775807"), std::numeric_limits<std::int64_t>::max()},
      {str("9223372036854775808"), std::nullopt},
      {boolean(true), std::nullopt},
      {dbl(3.9), 3},
      {dbl(-0.5), 0},
      {dbl(std::numeric_limits<double>::infinity()), std::nullopt},
      {dbl(std::nan("")), std::nullopt},
      {dbl(1e19), std::nullopt},
      {integer(-1), std::nullopt},
      {integer(0), 0},
      {TelemetryAttributeValue::makeIntArray({1}), std::nullopt},
  };
  for (const auto& c : cases) {
    // With a single key there is nothing to fall back on, so a refused value must surface as
    // nullopt.
    const auto a = attrs({{"k", c.value}});
    EXPECT_EQ(T::intValue(a, std::vector<std::string>{"k"}), c.expected) << c.value.text();
  }
}

TEST(TraceTelemetryAttributes, IntValueUsesTheNextKeyAfterAnUnusableOne) {
  const std::vector<std::string> keys{"a", "b"};
  // The search moves on for an unparsable text as well as for a negative number, and the two keys
  // may hold different types.
  EXPECT_EQ(T::intValue(attrs({{"a", str("12.5")}, {"b", integer(3)}}), keys), 3);
  EXPECT_EQ(T::intValue(attrs({{"a", dbl(-2)}, {"b", str("4")}}), keys), 4);
}

// Counterpart of IntCase for the double reader, where infinity is a valid result.
struct DoubleCase {
  TelemetryAttributeValue value;
  std::optional<double> expected;
};

TEST(TraceTelemetryAttributes, DoubleValueParsesLocaleFreeAndSkipsNegativesAndNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  // More texts pass here than for integers: exponents, hexadecimal floats ("0x1p4" is 1 times 2 to
  // the 4th, 16) and infinity. NaN is refused, as are a comma used as decimal mark and trailing
  // units. Booleans are not read as 0 or 1.
  const std::vector<DoubleCase> cases = {
      {str("1e3"), 1000.0},
      {str("inf"), inf},
      {str("Infinity"), inf},
      {str(" 2.5 "), 2.5},
      {str("+0.25"), 0.25},
      {str("0x1p4"), 16.0},
      {str(".5"), 0.5},
      {str("nan"), std::nullopt},
      {str("1,5"), std::nullopt},
      {str("-3"), std::nullopt},
      {str("12 ms"), std::nullopt},
      {str(""), std::nullopt},
      {boolean(true), std::nullopt},
      {dbl(-0.1), std::nullopt},
      {dbl(inf), inf},
      {integer(7), 7.0},
      {TelemetryAttributeValue::makeDoubleArray({1.0}), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto a = attrs({{"k", c.value}});
    EXPECT_EQ(T::doubleValue(a, std::vector<std::string>{"k"}), c.expected) << c.value.text();
  }
  // Negative zero is not below zero.
  const auto negativeZero = T::doubleValue(attrs({{"k", dbl(-0.0)}}), std::vector<std::string>{"k"});
  // This check carries the point of the case, because -0.0 compares equal to 0.0 whichever sign
  // comes back. It must also stop the test before an empty optional is dereferenced.
  ASSERT_TRUE(negativeZero.has_value());
  EXPECT_EQ(*negativeZero, 0.0);
}

TEST(TraceTelemetryAttributes, StringValueWritesNonTextValuesAsText) {
  const std::vector<std::string> keys{"k"};
  EXPECT_EQ(T::stringValue(attrs({{"k", boolean(true)}}), keys), "true");
  EXPECT_EQ(T::stringValue(attrs({{"k", integer(42)}}), keys), "42");
  // Doubles keep a decimal, so 2 as a double reads "2.0" and stays distinct from the integer text
  // "2".
  EXPECT_EQ(T::stringValue(attrs({{"k", dbl(2)}}), keys), "2.0");
  EXPECT_EQ(T::stringValue(attrs({{"k", str("  padded\n")}}), keys), "padded");
  EXPECT_EQ(T::stringValue(attrs({{"k", str(" \t ")}}), keys), std::nullopt);
  EXPECT_EQ(T::stringValue(attrs({}), keys), std::nullopt);
}

TEST(TraceTelemetryAttributes, KeysMatchExactly) {
  // One key differs only in case and the other only by a leading space; keys are not normalised,
  // although values are trimmed.
  const auto a = attrs({{"Gen_AI.Request.Model", str("x")}, {" gen_ai.request.model", str("y")}});
  EXPECT_EQ(T::stringValue(a, T::modelKeys), std::nullopt);
}

TEST(TraceTelemetryAttributes, StringListValueSplitsTextsAndLists) {
  using List = std::vector<std::string>;
  const auto& keys = T::routeSupportedKeys;
  // Taking the key from the real list ties the test to whatever name comes first there; the list
  // must not be empty.
  const std::string k = keys.front();
  // The outer brackets go first, then commas and semicolons split the text, and each part loses
  // its surrounding spaces and quotes.
  EXPECT_EQ(T::stringListValue(attrs({{k, str("[cpu, gpu; 'ane']")}}), keys), (List{"cpu", "gpu", "ane"}));
  EXPECT_EQ(T::stringListValue(attrs({{k, str("cpu|gpu")}}), keys), (List{"cpu", "gpu"}));
  // Nothing is left once the brackets are removed, so the text itself comes back as the single
  // entry.
  EXPECT_EQ(T::stringListValue(attrs({{k, str("[]")}}), keys), (List{"[]"}));
  EXPECT_EQ(T::stringListValue(attrs({{k, str("  ")}}), keys), std::nullopt);
  EXPECT_EQ(T::stringListValue(attrs({{k, TelemetryAttributeValue::makeIntArray({1, 2})}}), keys),
            (List{"1", "2"}));
  EXPECT_EQ(T::stringListValue(attrs({{k, TelemetryAttributeValue::makeStringArray({" a ", "", "b"})}}), keys),
            (List{"a", "b"}));
  EXPECT_EQ(T::stringListValue(attrs({{k, TelemetryAttributeValue::makeDoubleArray({2.0})}}), keys), (List{"2.0"}));
  // A lone number is not a list, even though stringValue would write it as text.
  EXPECT_EQ(T::stringListValue(attrs({{k, integer(3)}}), keys), std::nullopt);
  // Scalars inside a mixed array are kept as text, while an array nested in it is dropped rather
  // than flattened.
  const auto nested = TelemetryAttributeValue::makeArray(
      {str("x"), integer(1), TelemetryAttributeValue::makeStringArray({"skipped"})});
  EXPECT_EQ(T::stringListValue(attrs({{k, nested}}), keys), (List{"x", "1"}));
}

TEST(TraceTelemetryAttributes, StringListValueTriesNextKeyWhenAListIsEmpty) {
  const std::vector<std::string> keys{"a", "b"};
  // Both entries under "a" are blank and get dropped; the empty list that remains counts as no
  // value, so "b" is read.
  const auto a = attrs({{"a", TelemetryAttributeValue::makeStringArray({" ", ""})}, {"b", str("x;y")}});
  EXPECT_EQ(T::stringListValue(a, keys), (std::vector<std::string>{"x", "y"}));
}

TEST(TraceTelemetryAttributes, SplitTelemetryListEdgeCases) {
  using List = std::vector<std::string>;
  EXPECT_EQ(T::splitTelemetryList(""), List{});
  // Only separators yield no parts, so the trimmed input is returned whole; a truly empty input
  // gives an empty list instead.
  EXPECT_EQ(T::splitTelemetryList(" , ; "), List{", ;"});
  // The empty part between the two commas is dropped.
  EXPECT_EQ(T::splitTelemetryList("[\"a\",,'b']"), (List{"a", "b"}));
  EXPECT_EQ(T::splitTelemetryList("single"), List{"single"});
}

TEST(TraceTelemetryAttributes, EmptyListsNeverYieldAValue) {
  // The entry with an empty key shows that an empty key list is not mistaken for a lookup of "".
  const auto a = attrs({{"anything", str("value")}, {"", str("x")}});
  for (const auto* list : {&T::thinkingLengthKeys, &T::responseLengthKeys, &T::inferenceModeKeys,
                           &T::inferenceChannelKeys}) {
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(T::stringValue(a, *list), std::nullopt);
    EXPECT_EQ(T::intValue(a, *list), std::nullopt);
    EXPECT_EQ(T::doubleValue(a, *list), std::nullopt);
    EXPECT_EQ(T::stringListValue(a, *list), std::nullopt);
  }
}

TEST(TraceTelemetryAttributes, NormalizedKey) {
  EXPECT_EQ(T::normalizedKey(std::optional<std::string>{}), std::nullopt);
  EXPECT_EQ(T::normalizedKey(std::optional<std::string>{"  "}), std::nullopt);
  // Trimming and lower-casing apply together; a missing or blank input gives nullopt rather than
  // an empty string.
  EXPECT_EQ(T::normalizedKey(std::optional<std::string>{" Invoke_Agent\n"}), "invoke_agent");
}

TEST(TraceTelemetryAttributes, SpanPredicates) {
  // The name matches despite its upper case and trailing space, because it is normalised before
  // the comparison.
  const auto toolByName = makeSpan(1, "GEN_AI.TOOL ");
  EXPECT_TRUE(T::isToolSpan(toolByName));
  EXPECT_FALSE(T::isAgentSpan(toolByName));

  const auto agentByOperation = makeSpan(2, "whatever", attrs({{"gen_ai.operation.name", str(" Invoke_Agent")}}));
  EXPECT_TRUE(T::isAgentSpan(agentByOperation));

  // The predicates are not exclusive: the operation makes this span inference and its name makes
  // it a tool, so callers must not assume a single kind.
  const auto both = makeSpan(3, "gen_ai.tool", attrs({{"gen_ai.operation.name", str("chat")}}));
  EXPECT_TRUE(T::isInferenceSpan(both));
  EXPECT_TRUE(T::isToolSpan(both));
  EXPECT_FALSE(T::isAgentSpan(both));

  const auto neither = makeSpan(4, "  ", attrs({{"gen_ai.operation.name", str("embeddings")}}));
  EXPECT_FALSE(T::isAgentSpan(neither));
  EXPECT_FALSE(T::isToolSpan(neither));
  EXPECT_FALSE(T::isInferenceSpan(neither));

  // Resource attributes are never read.
  auto resourceOnly = makeSpan(5, "span");
  resourceOnly.resource.attributes = attrs({{"gen_ai.operation.name", str("execute_tool")}});
  EXPECT_FALSE(T::isToolSpan(resourceOnly));
  EXPECT_TRUE(T::isInferenceSpan(makeSpan(6, "gen_ai.inference")));
}

TEST(TraceTelemetryAttributes, FallbackNames) {
  EXPECT_EQ(T::fallbackToolName(makeSpan(1, "gen_ai.tool")), "tool");
  EXPECT_EQ(T::fallbackToolName(makeSpan(1, "   ")), "tool");
  EXPECT_EQ(T::fallbackToolName(makeSpan(1, " search ")), "search");
  // Unlike isToolSpan, the fallback compares case-sensitively, so an upper-case generic name is
  // kept as if it were a real tool name.
  EXPECT_EQ(T::fallbackToolName(makeSpan(1, "GEN_AI.TOOL")), "GEN_AI.TOOL");
  EXPECT_EQ(T::fallbackAgentName(makeSpan(1, "gen_ai.agent")), "agent");
  EXPECT_EQ(T::fallbackAgentName(makeSpan(1, "")), "agent");
  EXPECT_EQ(T::fallbackAgentName(makeSpan(1, "planner")), "planner");
}

TEST(TraceTelemetryAttributes, FocusedTelemetryEvidence) {
  EXPECT_TRUE(T::containsFocusedTelemetryEvidence(attrs({{"zolva.hw.gpu_temp", integer(1)}})));
  EXPECT_TRUE(T::containsFocusedTelemetryEvidence(attrs({{"session.id", str("s")}})));
  EXPECT_FALSE(T::containsFocusedTelemetryEvidence(attrs({{"gen_ai.prompt", str("p")}})));
  // A prefix of a known key is not enough; the full zolva.hw.thermal_state below does count.
  EXPECT_FALSE(T::containsFocusedTelemetryEvidence(attrs({{"zolva.hw.thermal", str("x")}})));
  EXPECT_TRUE(T::containsFocusedTelemetryEvidence(attrs({{"zolva.hw.thermal_state", str("x")}})));
  EXPECT_FALSE(T::containsFocusedTelemetryEvidence(attrs({})));
}

TEST(TraceTelemetryAttributes, FocusedKeySetIsTheUnionOfTheRuntimeLists) {
  const auto& keys = T::focusedTelemetryAttributeKeys();
  EXPECT_TRUE(keys.contains("zolva.ane.host_overhead_us"));
  EXPECT_TRUE(keys.contains("zolva.session.previous_id"));
  EXPECT_TRUE(keys.contains("gen_ai.request.model"));
  // Token usage, operation name, status message and prompt stay outside the set, so a span
  // carrying only those shows no focused evidence.
  EXPECT_FALSE(keys.contains("gen_ai.usage.input_tokens"));
  EXPECT_FALSE(keys.contains("gen_ai.operation.name"));
  EXPECT_FALSE(keys.contains("otel.status.message"));
  EXPECT_FALSE(keys.contains("gen_ai.prompt"));
}

// The fast path for texts with ASCII ends must agree with the Unicode trim for every ASCII end.
TEST(TraceTelemetryAttributes, TrimmedAgreesWithUnicodeTrimForEveryAsciiEnd) {
  // Covers 0 to 127, including NUL, which the count-and-character constructor keeps as a real
  // character. The four texts put it at both ends, at the end, at the start and alone; alone, a
  // whitespace character must leave nothing.
  for (int c = 0; c < 0x80; ++c) {
    const std::string end(1, static_cast<char>(c));
    for (const std::string& text : {end + "x" + end, "x" + end, end + "x", end}) {
      // Reports the numeric code, since a control character would be unreadable in a failure
      // message.
      SCOPED_TRACE(c);
      EXPECT_EQ(T::trimmed(text), platform::foundation::trimWhitespace(text));
    }
  }
}

}  // namespace
}  // namespace skorvel
