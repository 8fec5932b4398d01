/*
 * Checks the value types that make up a telemetry span: trace and span ids, attribute values, span
 * kinds, status and the shared instrumentation scope. The tests build values through their
 * factories, then compare the text form, equality and hash with literal expectations, so a change
 * in any spelling or comparison rule shows up here. Ids and kinds are also parsed back from text,
 * where bad input gives an empty result. The later tests turn to ownership: copies of a status
 * must outlive their source, and handles to a scope may share storage while still comparing by
 * content. Each test builds its own data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <unordered_set>

#include "ZolvaTraceKit/TelemetrySpan.h"

using namespace zolva::tracekit;
using V = TelemetryAttributeValue;

TEST(TelemetryIds, TextForms) {
  // The parentheses around the braced id keep the preprocessor from splitting the macro's
  // arguments at the comma inside it.
  EXPECT_EQ((TelemetryTraceId{std::numeric_limits<std::uint64_t>::max(), 1}).text(),
            "ffffffffffffffff0000000000000001");
  EXPECT_EQ((TelemetryTraceId{0, 0}).text(), "00000000000000000000000000000000");
  // Each 64-bit word is padded to sixteen lowercase hex digits, so 255 gives fourteen zeros and
  // then ff.
  EXPECT_EQ((TelemetrySpanId{255}).text(), "00000000000000ff");
  EXPECT_EQ((TelemetrySpanId{0xABCDEF0123456789ull}).text(), "abcdef0123456789");
}

TEST(TelemetryIds, ParseTextRoundTrips) {
  TelemetryTraceId id{0x0123456789abcdefull, 0xfedcba9876543210ull};
  EXPECT_EQ(TelemetryTraceId::fromText(id.text()), id);
  // Parsing takes uppercase digits although text() writes lowercase, so text that parses need not
  // come back spelled the same.
  EXPECT_EQ(TelemetryTraceId::fromText("FFFFFFFFFFFFFFFF0000000000000001"),
            (TelemetryTraceId{std::numeric_limits<std::uint64_t>::max(), 1}));
  EXPECT_EQ(TelemetrySpanId::fromText("00000000000000ff"), TelemetrySpanId{255});
  // A short text is refused and not padded: "ff" is no span id, while the sixteen-digit form of
  // the same number is. A digit outside hex, such as the final g below, is refused too.
  EXPECT_FALSE(TelemetrySpanId::fromText("ff"));
  EXPECT_FALSE(TelemetrySpanId::fromText("00000000000000fg"));
  EXPECT_FALSE(TelemetryTraceId::fromText("0000000000000000000000000000000"));
}

TEST(TelemetryIds, OrderIsUnsignedHighWordFirst) {
  // The high word decides first: {0, max} is below {1, 0} even though its low word is the largest
  // possible. The low word counts only when the high words are equal.
  EXPECT_LT((TelemetryTraceId{0, std::numeric_limits<std::uint64_t>::max()}), (TelemetryTraceId{1, 0}));
  EXPECT_LT((TelemetryTraceId{1, 0}), (TelemetryTraceId{1, 1}));
  // Read as signed, 0x8000000000000000 would be the most negative number and sort below 1.
  EXPECT_LT(TelemetrySpanId{1}, TelemetrySpanId{0x8000000000000000ull});
  // The repeated {1, 2} collapses into one entry, which needs equal ids to hash alike; {2, 1}
  // stays apart from it.
  std::unordered_set<TelemetryTraceId> ids{{1, 2}, {2, 1}, {1, 2}};
  EXPECT_EQ(ids.size(), 2u);
}

// One row of the table below: a value, the exact text it must give, and a label printed when they
// differ.
struct TextCase {
  const char* label;
  V value;
  const char* text;
};

class AttributeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(AttributeText, Matches) { EXPECT_EQ(GetParam().value.text(), GetParam().text) << GetParam().label; }

// Strings are bare on their own and inside a mixed array, but quoted and escaped in a string
// array; set keys are quoted while string values in a set are not. Doubles keep a decimal point
// when whole, so 2 prints as 2.0 and can't be taken for an int. An empty set prints [:] to differ
// from an empty array. The control character row passes a length of 5 because its last byte is a
// NUL, which would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeText,
    ::testing::Values(
        TextCase{"string unquoted", V::makeString("gpt-4o"), "gpt-4o"},
        TextCase{"bool", V::makeBool(false), "false"},
        TextCase{"negative int", V::makeInt(-42), "-42"},
        TextCase{"int min", V::makeInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        TextCase{"whole double", V::makeDouble(1.0), "1.0"},
        TextCase{"double from integer", V::makeDouble(2), "2.0"},
        TextCase{"fraction", V::makeDouble(0.25), "0.25"},
        TextCase{"small double", V::makeDouble(1e-05), "1e-05"},
        TextCase{"string array quoted", V::makeStringArray({"a", "b"}), "[\"a\", \"b\"]"},
        TextCase{"string array escapes", V::makeStringArray({"q\"\\\n"}), "[\"q\\\"\\\\\\n\"]"},
        TextCase{"string array control characters", V::makeStringArray({std::string("\x01\x7f\t'\0", 5)}),
                 "[\"\\u{01}\\u{7f}\\t\\'\\0\"]"},
        TextCase{"empty string array", V::makeStringArray({}), "[]"},
        TextCase{"bool array", V::makeBoolArray({true, false}), "[true, false]"},
        TextCase{"int array", V::makeIntArray({1, -2}), "[1, -2]"},
        TextCase{"double array", V::makeDoubleArray({1, 0.5}), "[1.0, 0.5]"},
        TextCase{"array unquoted strings", V::makeArray({V::makeString("a"), V::makeInt(1)}), "[a, 1]"},
        TextCase{"empty set", V::makeSet({}), "[:]"},
        TextCase{"set", V::makeSet({{"b", V::makeInt(2)}, {"a", V::makeString("x")}}), "[\"a\": x, \"b\": 2]"},
        TextCase{"nested", V::makeArray({V::makeSet({{"k", V::makeStringArray({"v"})}})}), "[[\"k\": [\"v\"]]]"}));

TEST(AttributeText, SetEntriesFollowCanonicalOrder) {
  // "é" precomposed (U+00E9) and decomposed ("e" + U+0301) sort by their composed form, after "z".
  TelemetryAttributes labels{{"z", V::makeInt(1)}, {"e\xCC\x81", V::makeInt(2)}, {"a", V::makeInt(3)}};
  // By raw bytes the decomposed key would come before "z", since 'e' is 0x65 and 'z' is 0x7A;
  // composed, it is U+00E9 and comes after. Only the order uses the composed form: the printed key
  // keeps its original bytes.
  EXPECT_EQ(V::makeSet(labels).text(), "[\"a\": 3, \"z\": 1, \"e\xCC\x81\": 2]");
}

TEST(AttributeValues, EqualityAndHashByCaseAndPayload) {
  EXPECT_EQ(V::makeInt(1), V::makeInt(1));
  // The case is part of the value, so int 1 and double 1 differ despite the equal number.
  EXPECT_NE(V::makeInt(1), V::makeDouble(1));
  EXPECT_NE(V::makeString("1"), V::makeInt(1));
  EXPECT_EQ(V::makeSet({{"a", V::makeArray({V::makeBool(true)})}}),
            V::makeSet({{"a", V::makeArray({V::makeBool(true)})}}));
  EXPECT_NE(V::makeSet({{"a", V::makeBool(true)}}), V::makeSet({{"a", V::makeBool(false)}}));
  EXPECT_EQ(V::makeStringArray({"a"}).hashValue(), V::makeStringArray({"a"}).hashValue());
  // Three values go in and two remain: the equal ints merge, and the double stays separate.
  std::unordered_set<V> set{V::makeInt(1), V::makeInt(1), V::makeDouble(1)};
  EXPECT_EQ(set.size(), 2u);
  // An empty array still knows its element type.
  EXPECT_EQ(V::makeDoubleArray({}).kind(), V::Kind::doubleArray);
  EXPECT_EQ(V::makeDoubleArray({}).caseName(), "doubleArray");
}

TEST(SpanKindAndStatus, Texts) {
  for (auto kind : {TelemetrySpanKind::internal, TelemetrySpanKind::server, TelemetrySpanKind::client,
                    TelemetrySpanKind::producer, TelemetrySpanKind::consumer}) {
    EXPECT_EQ(spanKindFromText(spanKindText(kind)), kind);
  }
  // Kind names match by exact case, and an empty text is no kind.
  EXPECT_FALSE(spanKindFromText("INTERNAL"));
  EXPECT_FALSE(spanKindFromText(""));
  EXPECT_TRUE(TelemetryStatus::error("boom").isError());
  EXPECT_FALSE(TelemetryStatus::ok().isError());
  EXPECT_FALSE(TelemetryStatus::unset().isError());
  EXPECT_NE(TelemetryStatus::error("a"), TelemetryStatus::error("b"));
  EXPECT_NE(TelemetryStatus::ok(), TelemetryStatus::unset());
}

// A status is a value: copies hold their own text, a moved-from status is unset, and an error's
// text counts in equality whether or not it is empty.
TEST(SpanKindAndStatus, StatusCopiesAndEquality) {
  const std::string longText(100, 'x');
  auto original = std::make_unique<TelemetryStatus>(TelemetryStatus::error(longText));
  const TelemetryStatus copy = *original;
  // Destroying the source before reading the copy shows that the copy doesn't lean on the
  // original's text.
  original.reset();
  EXPECT_EQ(copy.description(), longText);
  EXPECT_EQ(copy, TelemetryStatus::error(longText));

  TelemetryStatus assigned = TelemetryStatus::error("old");
  assigned = copy;
  EXPECT_EQ(assigned, copy);
  // Going through a reference makes the next line a real self-assignment, which must not release
  // the text before copying it.
  const TelemetryStatus& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.description(), longText);
  // Assigning a status without text over an error must drop the old description as well as change
  // the case.
  assigned = TelemetryStatus::ok();
  EXPECT_EQ(assigned, TelemetryStatus::ok());

  TelemetryStatus from = TelemetryStatus::error("moved");
  const TelemetryStatus to = std::move(from);
  EXPECT_EQ(to.description(), "moved");
  EXPECT_EQ(from, TelemetryStatus::unset());  // NOLINT(bugprone-use-after-move): its stated state
  EXPECT_EQ(TelemetryStatus(), TelemetryStatus::unset());

  struct Case {
    TelemetryStatus a, b;
    bool equal;
  };
  // The pair error("") and unset() matters most: both descriptions read as empty, so equality has
  // to compare the case as well as the text.
  const Case cases[] = {
      {TelemetryStatus::ok(), TelemetryStatus::ok(), true},
      {TelemetryStatus::ok(), TelemetryStatus::unset(), false},
      {TelemetryStatus::error(""), TelemetryStatus::error(""), true},
      {TelemetryStatus::error(""), TelemetryStatus::error("a"), false},
      {TelemetryStatus::error(""), TelemetryStatus::unset(), false},
      {TelemetryStatus::error("a"), TelemetryStatus::error("a"), true},
      {TelemetryStatus::error("a"), TelemetryStatus::error("b"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.caseName() << " '" << c.a.description() << "' against " << c.b.caseName()
                                   << " '" << c.b.description() << "'";
  }
  for (const auto& status : {TelemetryStatus::ok(), TelemetryStatus::unset(), TelemetryStatus::error("")}) {
    EXPECT_EQ(status.description(), "") << status.caseName();
  }
  EXPECT_EQ(TelemetryStatus::error("").caseName(), "error");
  EXPECT_TRUE(TelemetryStatus::error("").isError());
}

// A span's scope is a value: copies share one stored scope, equality compares the scopes, and a
// decoder's running scope hands out the stored one again only for an identical scope.
TEST(SharedScope, CopiesShareAndEqualityComparesScopes) {
  // A default handle still points at an empty scope, so it can be dereferenced without a null
  // check.
  const SharedTelemetryScope none;
  EXPECT_EQ(none->name, "");
  EXPECT_FALSE(none->version.has_value());
  EXPECT_EQ(none, SharedTelemetryScope(TelemetryScope{}));

  const TelemetryScope scope{"agent.sdk", "1.0", std::nullopt, std::nullopt};
  const SharedTelemetryScope one(scope);
  const SharedTelemetryScope copy = one;
  EXPECT_TRUE(copy.sharesStorageWith(one));
  EXPECT_EQ(SharedTelemetryScope(scope), one);  // stored apart, equal all the same
  EXPECT_FALSE(SharedTelemetryScope(scope).sharesStorageWith(one));
  EXPECT_NE(one, SharedTelemetryScope(TelemetryScope{"agent.sdk", "1.1", std::nullopt, std::nullopt}));

  SharedTelemetryScope running;
  // The running handle starts on the empty scope, so this first call has to store the new one; the
  // repeat below finds an equal scope and returns the same storage.
  const SharedTelemetryScope first = running.share(scope);
  EXPECT_TRUE(running.share(scope).sharesStorageWith(first));
  // Same name but no version: an absent version is not equal to "1.0", so this scope needs storage
  // of its own.
  const TelemetryScope other{"agent.sdk", std::nullopt, std::nullopt, std::nullopt};
  const SharedTelemetryScope second = running.share(other);
  EXPECT_FALSE(second.sharesStorageWith(first));
  EXPECT_EQ(*second, other);
  EXPECT_EQ(*first, scope);  // the earlier spans keep theirs
}
