/*
 * Drives a streaming JSON writer through calls made in document order and compares the finished
 * text byte for byte. Containers are opened and closed by paired calls, and inside an object a key
 * comes before its value; the writer puts in the commas itself. Options choose indentation, sorted
 * keys and slash escaping. Escapes, number spellings and key order are checked from case tables.
 * Numbers and escaped text are also parsed back through JsonDocument, so both the spelling and the
 * value it stands for are covered.
 */
#include "Platform/Foundation/JsonWriter.h"

#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::foundation;

namespace {

// appendQuoted adds to the string it is given, so a fresh one is passed here to get the quoted
// form alone.
std::string jsonQuoted(std::string_view text, bool escapeSlash = true) {
  std::string out;
  JsonWriter::appendQuoted(out, text, escapeSlash);
  return out;
}

struct EscapeCase {
  std::string input;
  std::string json;
};

class JsonEscapes : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscapes, Spelling) { EXPECT_EQ(jsonQuoted(GetParam().input), GetParam().json); }

// The control character case gives its length, 3, because the text starts with a NUL and a plain C
// string would end there. Quotes, backslashes, slashes and control characters up to U+001F are
// escaped, by short forms where JSON has them. DEL, multi-byte UTF-8 and U+2028 pass through as
// raw bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonEscapes,
    testing::Values(EscapeCase{"plain", "\"plain\""}, EscapeCase{"", "\"\""},
                    EscapeCase{"say \"hi\"", R"("say \"hi\"")"}, EscapeCase{"a\\b", R"("a\\b")"},
                    EscapeCase{"http://x/y", R"("http:\/\/x\/y")"},
                    EscapeCase{"\b\f\n\r\t", R"("\b\f\n\r\t")"},
                    EscapeCase{std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
                    EscapeCase{"\x7f", "\"\x7f\""},
                    EscapeCase{"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
                    EscapeCase{"\xE2\x80\xA8", "\"\xE2\x80\xA8\""}));

TEST(JsonWriter, SlashEscapeCanBeTurnedOff) {
  EXPECT_EQ(jsonQuoted("a/b", false), "\"a/b\"");
  // The option has to reach keys as well as values, which is why both hold a slash.
  JsonWriter w(JsonWriter::Options{.pretty = false, .escapeSlash = false});
  w.beginObject();
  w.key("p/q");
  w.value("x/y");
  w.endObject();
  EXPECT_EQ(w.str(), R"({"p/q":"x/y"})");
}

TEST(JsonWriter, CompactNestedStructure) {
  JsonWriter w;
  w.beginObject();
  w.key("traceId");
  w.beginObject();
  w.key("idHi");
  // This is 2^64-1, which no signed 64-bit integer holds, so a detour through int64 would print
  // -1.
  w.value(std::uint64_t{18446744073709551615u});
  w.key("idLo");
  w.value(std::uint64_t{1});
  w.endObject();
  w.key("list");
  w.beginArray();
  w.value(1);
  // The minimum is built by subtraction because the literal 9223372036854775808 does not fit a
  // signed 64-bit integer before the minus is applied.
  w.value(std::int64_t{-9223372036854775807 - 1});
  w.value(true);
  w.null();
  w.beginArray();
  w.endArray();
  w.beginObject();
  w.endObject();
  // Raw text goes in as given, but it still counts as an array element and gets its comma.
  w.rawValue(R"({"x":[]})");
  w.endArray();
  w.key("ok");
  w.value(false);
  w.endObject();
  EXPECT_EQ(w.str(),
            R"({"traceId":{"idHi":18446744073709551615,"idLo":1},)"
            R"("list":[1,-9223372036854775808,true,null,[],{},{"x":[]}],"ok":false})");
}

// Pretty output indents by two spaces per level and puts a space on both sides of the colon. An
// empty container keeps a blank line between its brackets, so the nested empty object spans three
// lines.
TEST(JsonWriter, PrettyForm) {
  JsonWriter w(JsonWriter::Options{.pretty = true});
  w.beginObject();
  w.key("a");
  w.value(1);
  w.key("b");
  w.beginArray();
  w.value("x");
  w.beginObject();
  w.endObject();
  w.endArray();
  w.key("c");
  w.beginObject();
  w.key("d");
  w.null();
  w.endObject();
  w.endObject();
  EXPECT_EQ(w.str(),
            "{\n  \"a\" : 1,\n  \"b\" : [\n    \"x\",\n    {\n\n    }\n  ],\n  \"c\" : {\n    \"d\" : null\n  }\n}");

  JsonWriter single(JsonWriter::Options{.pretty = true});
  single.beginObject();
  single.key("a");
  single.value(1);
  single.endObject();
  EXPECT_EQ(single.take(), "{\n  \"a\" : 1\n}");
}

struct NumberCase {
  double value;
  const char* json;
};

class JsonNumbers : public testing::TestWithParam<NumberCase> {};

// The value is written inside an array, compared as text, then parsed and read back as a double.
TEST_P(JsonNumbers, ShortestSpellingThatReadsBack) {
  const auto& c = GetParam();
  JsonWriter w;
  w.beginArray();
  ASSERT_TRUE(w.value(c.value));
  w.endArray();
  EXPECT_EQ(w.str(), std::string("[") + c.json + "]");

  auto doc = JsonDocument::parse(w.str());
  ASSERT_TRUE(doc.has_value()) << doc.error();
  double back = 0;
  // get returns an error code that converts to true on failure, so false here means that back was
  // filled.
  ASSERT_FALSE(doc->root().at(0).get(back));
  // This comparison treats 0.0 and -0.0 as equal, so the sign of zero is checked only by the "-0"
  // spelling above.
  EXPECT_EQ(back, c.value);
}

// Whole values carry no fraction: 2.0 becomes 2. One third needs sixteen digits to read back
// exactly, and the largest double needs seventeen. 5e-324 is the smallest positive double, where a
// single digit is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonNumbers,
    testing::Values(NumberCase{2.0, "2"}, NumberCase{0.5, "0.5"}, NumberCase{1700000000.0, "1700000000"},
                    NumberCase{721692800.123, "721692800.123"}, NumberCase{0.1, "0.1"},
                    NumberCase{1.0 / 3.0, "0.3333333333333333"}, NumberCase{0.00001, "1e-05"},
                    NumberCase{2.5e-7, "2.5e-07"}, NumberCase{1e20, "1e+20"}, NumberCase{-0.0, "-0"},
                    NumberCase{0.0, "0"}, NumberCase{5e-324, "5e-324"},
                    NumberCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                    NumberCase{-12.75, "-12.75"}));

// JSON has no spelling for NaN or infinity. A refusal must not leave a separator behind either:
// after three refusals, 1.5 is still the first element and the text is [1.5] with no leading
// comma.
TEST(JsonWriter, NonFiniteDoubleIsRefusedAndWritesNothing) {
  JsonWriter w;
  w.beginArray();
  EXPECT_FALSE(w.value(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(w.value(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(w.value(-std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(w.value(1.5));
  w.endArray();
  EXPECT_EQ(w.str(), "[1.5]");
}

// After take the writer starts a new document, so the 7 follows neither old text nor a comma.
TEST(JsonWriter, TakeEmptiesTheWriter) {
  JsonWriter w;
  w.value("x");
  EXPECT_EQ(w.take(), "\"x\"");
  EXPECT_EQ(w.str(), "");
  w.value(std::uint64_t{7});
  EXPECT_EQ(w.str(), "7");
}

TEST(JsonWriter, EscapedTextReadsBackUnchanged) {
  // The explicit length of 16 bytes keeps the NUL and the "end" after it; without it the string
  // would stop at the NUL. The same text serves as key and value, so both paths must escape and
  // restore it.
  const std::string original = std::string("q\"b\\s/c\x01\n\t\xC3\xA9\0end", 16);
  JsonWriter w;
  w.beginObject();
  w.key(original);
  w.value(original);
  w.endObject();
  auto doc = JsonDocument::parse(w.str());
  ASSERT_TRUE(doc.has_value()) << doc.error();
  const auto back = jsonString(doc->root(), original);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, original);
}

TEST(JsonDocument, ReportsParseErrorsAndTypedLookups) {
  EXPECT_FALSE(JsonDocument::parse("{\"a\":").has_value());
  auto doc = JsonDocument::parse(R"({"s":"t","i":-3,"d":1.5,"b":true})");
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(jsonString(doc->root(), "s"), "t");
  EXPECT_EQ(jsonInt64(doc->root(), "i"), -3);
  EXPECT_EQ(jsonDouble(doc->root(), "d"), 1.5);
  EXPECT_EQ(jsonBool(doc->root(), "b"), true);
  // A lookup does not convert: 1.5 is a number but no integer, so the result is empty rather than
  // 1. A missing key gives the same empty result.
  EXPECT_EQ(jsonInt64(doc->root(), "d"), std::nullopt);
  EXPECT_EQ(jsonString(doc->root(), "missing"), std::nullopt);
}

}  // namespace

namespace {

TEST(JsonWriter, OtherIntegerTypesWiden) {
  JsonWriter w;
  w.beginArray();
  w.value(7u);
  w.value(std::size_t{8});
  w.value(-9LL);
  // uint8_t is a character type underneath, so this checks that 255 is printed as a number and not
  // as a raw byte.
  w.value(std::uint8_t{255});
  w.value(std::int16_t{-3});
  w.endArray();
  EXPECT_EQ(w.str(), "[7,8,-9,255,-3]");
}

}  // namespace

namespace {

TEST(JsonWriter, PrettyEmptyTopLevelContainers) {
  JsonWriter a(JsonWriter::Options{.pretty = true});
  a.beginArray();
  a.endArray();
  EXPECT_EQ(a.str(), "[\n\n]");
  JsonWriter o(JsonWriter::Options{.pretty = true});
  o.beginObject();
  o.endObject();
  EXPECT_EQ(o.str(), "{\n\n}");
}

// Keys are sorted at both levels, in the outer object and in the one inside the array. Plain byte
// order would put "Beta" before "alpha", since capitals have lower codes; here letter case does
// not decide first.
TEST(JsonWriter, SortedKeysCompact) {
  JsonWriter w(JsonWriter::Options{.sortedKeys = true});
  w.beginObject();
  w.key("runs");
  w.beginArray();
  w.beginObject();
  w.key("z");
  w.value(1);
  w.key("a");
  w.value(2);
  w.endObject();
  w.endArray();
  w.key("Beta");
  w.value(true);
  w.key("alpha");
  w.null();
  w.endObject();
  EXPECT_EQ(w.str(), R"({"alpha":null,"Beta":true,"runs":[{"a":2,"z":1}]})");
}

TEST(JsonWriter, SortedKeysPretty) {
  // Sorting and indentation have to work together: the commas and line breaks must follow the
  // sorted order, not the order of the calls.
  JsonWriter w(JsonWriter::Options{.pretty = true, .sortedKeys = true});
  w.beginObject();
  w.key("schemaVersion");
  w.value(1);
  w.key("sets");
  w.beginArray();
  w.beginObject();
  w.key("name");
  w.value("n");
  w.key("id");
  w.value("x");
  w.endObject();
  w.endArray();
  w.key("createdAt");
  w.value("2023-11-14T22:13:20Z");
  w.endObject();
  EXPECT_EQ(w.str(),
            "{\n  \"createdAt\" : \"2023-11-14T22:13:20Z\",\n  \"schemaVersion\" : 1,\n  \"sets\" : [\n    {\n"
            "      \"id\" : \"x\",\n      \"name\" : \"n\"\n    }\n  ]\n}");
}

struct KeyOrderCase {
  const char* a;
  const char* b;
  int expected;
};

class JsonKeyOrder : public testing::TestWithParam<KeyOrderCase> {};

// The result is compared with exactly -1, 0 or 1, not just by sign. Swapping the arguments must
// negate it, otherwise a sort built on it would be inconsistent.
TEST_P(JsonKeyOrder, ThreeWay) {
  const auto& c = GetParam();
  EXPECT_EQ(JsonWriter::compareKeys(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  EXPECT_EQ(JsonWriter::compareKeys(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
}

// Digit runs compare by value, so item9 comes before item10, and item010 comes after item9 because
// 10 > 9. Equal values still need an order: a01 goes before a1. Case matters only as a tie-break,
// with the capital first, as in A before a and runID before runId.
INSTANTIATE_TEST_SUITE_P(Cases, JsonKeyOrder,
                         testing::Values(KeyOrderCase{"a", "b", -1}, KeyOrderCase{"a", "a", 0},
                                         KeyOrderCase{"B", "a", 1}, KeyOrderCase{"A", "a", -1},
                                         KeyOrderCase{"item9", "item10", -1}, KeyOrderCase{"item010", "item9", 1},
                                         KeyOrderCase{"a01", "a1", -1}, KeyOrderCase{"ab", "a", 1},
                                         KeyOrderCase{"_x", "a", -1}, KeyOrderCase{"runID", "runId", -1}));

}  // namespace

TEST(JsonWriter, MemberWritesKeyAndValueInOneCall) {
  JsonWriter w;
  w.beginObject();
  w.member("s", std::string("x"));
  // A string literal also converts to bool, and C++ prefers that built-in conversion to building a
  // string_view. The expected "y" makes sure the text is written and not true.
  w.member("c", "y");
  w.member("b", false);
  w.member("i", -2);
  w.member("u", std::uint64_t{18446744073709551615u});
  w.member("z", std::size_t{3});
  // For a double, member reports whether it was written. The key must wait for that check, since a
  // key left without a value would break the object.
  EXPECT_TRUE(w.member("d", 0.25));
  EXPECT_FALSE(w.member("nan", std::nan("")));  // neither key nor value
  w.nullMember("n");
  w.rawMember("r", "[1]");
  w.endObject();
  EXPECT_EQ(w.take(), R"({"s":"x","c":"y","b":false,"i":-2,"u":18446744073709551615,"z":3,"d":0.25,"n":null,"r":[1]})");
}
