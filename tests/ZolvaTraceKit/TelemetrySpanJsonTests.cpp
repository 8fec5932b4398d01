/*
 * Pins the JSON form of telemetry spans in both directions: the exact text written, what the
 * decoder accepts, and the kind and path of each error it reports. Most decoding tests start from
 * minimalJson(), swap one fragment with replaced() and decode the result, so their fragments
 * depend on the writer's exact output and field order. fullSpan() covers the opposite end, with
 * extreme and nested values that must survive a round trip. Encoding can fail too, and the later
 * tests check that it does so for non-finite numbers and that deep nesting yields an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/Foundation/JsonWriter.h"
#include "TraceTestSupport.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

using namespace zolva::tracekit;
using namespace zolva::tracekit::testing;
using V = TelemetryAttributeValue;

namespace {

// Fills the span with values that are easy to lose in JSON: integers at both ends of their ranges,
// text with quotes, a backslash, a newline and a non-ASCII letter, doubles such as 0.1 and
// 2.5e-07, and arrays and sets inside one another. A field added to TelemetrySpan should be set
// here, or the round-trip test will not notice when it is dropped.
TelemetrySpan fullSpan() {
  TelemetrySpan span = makeSpan(1, 2, 1700000000.25, 1700000001.5, 7, "chat gpt-4o");
  span.traceId = TelemetryTraceId{std::numeric_limits<std::uint64_t>::max(), 1};
  span.spanId = TelemetrySpanId{std::numeric_limits<std::uint64_t>::max()};
  // 255 is the highest value the decoder takes; the error table below shows 256 being refused.
  span.traceFlags.options = 255;
  span.traceState.entries = {{"vendor", "x=1"}, {"other", "y"}};
  span.resource.attributes = {{"service.name", V::makeString("agent/one")}};
  span.instrumentationScope = TelemetryScope{"scope", "1.2.3", "https://example.test/schema", TelemetryAttributes{
                                                 {"lib", V::makeBool(true)}}};
  span.kind = TelemetrySpanKind::client;
  span.attributes = {
      {"s", V::makeString("caf\xC3\xA9 \"q\" \\ \n")},
      {"b", V::makeBool(true)},
      {"i", V::makeInt(std::numeric_limits<std::int64_t>::min())},
      {"d", V::makeDouble(0.1)},
      {"tiny", V::makeDouble(2.5e-07)},
      {"sa", V::makeStringArray({"a", "b"})},
      {"ba", V::makeBoolArray({true, false})},
      {"ia", V::makeIntArray({1, -1})},
      {"da", V::makeDoubleArray({1.0, 1e+20})},
      {"arr", V::makeArray({V::makeString("a"), V::makeArray({V::makeInt(1)})})},
      {"set", V::makeSet({{"k", V::makeSet({})}})},
  };
  span.events = {{1700000000.5, "first token", {{"n", V::makeInt(3)}}}, {1700000000.75, "done", {}}};
  TelemetrySpanContext context{TelemetryTraceId{3, 4}, TelemetrySpanId{5}, TelemetryTraceFlags{1},
                               TelemetryTraceState{{{"k", "v"}}}, true};
  span.links = {{context, {{"why", V::makeString("retry")}}}};
  span.status = TelemetryStatus::error("rate limited");
  span.hasRemoteParent = true;
  // These two totals agree with the two events and the one link set above.
  span.totalRecordedEvents = 2;
  span.totalRecordedLinks = 1;
  span.totalAttributeCount = std::numeric_limits<std::int64_t>::max();
  return span;
}

// The base text that other tests patch. The start time of 1.5 and the end time of 2 give both a
// fractional and a whole number, and a change to the values passed here would break the fragments
// searched for below.
std::string minimalJson() { return *encodeTelemetrySpan(makeSpan(1, 2, 1.5, 2)); }

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If decoding
// succeeds unexpectedly, the caller gets a default error to compare, so error() is not called on a
// result that holds none.
TelemetryJsonError decodeError(const std::string& json) {
  auto decoded = decodeTelemetrySpan(json);
  EXPECT_FALSE(decoded.has_value()) << json;
  return decoded ? TelemetryJsonError{} : decoded.error();
}

}  // namespace

TEST(TelemetrySpanJson, WritesTheRecordFormInFieldOrder) {
  // Absent optional parts, such as the parent ID and the scope's version, leave no key behind,
  // whereas empty lists and objects are written out. The end time appears as 2, without a decimal
  // part.
  EXPECT_EQ(minimalJson(),
            "{\"traceId\":{\"idHi\":0,\"idLo\":1},\"spanId\":{\"id\":2},\"traceFlags\":{\"options\":0},"
            "\"traceState\":{\"entries\":[]},\"resource\":{\"attributes\":{}},"
            "\"instrumentationScope\":{\"name\":\"test\"},\"name\":\"span\",\"kind\":\"internal\","
            "\"startTime\":1.5,\"attributes\":{},\"events\":[],\"links\":[],\"status\":{\"unset\":{}},"
            "\"endTime\":2,\"hasRemoteParent\":false,\"hasEnded\":true,\"totalRecordedEvents\":0,"
            "\"totalRecordedLinks\":0,\"totalAttributeCount\":0}");
}

TEST(TelemetrySpanJson, WritesAttributeValuesAndStatusInCaseForm) {
  platform::foundation::JsonWriter w;
  ASSERT_TRUE(encodeTelemetryAttributes(w, {{"m", V::makeString("a/b")},
                                            {"x", V::makeArray({V::makeDouble(2)})},
                                            {"y", V::makeSet({})}}));
  // A value is an object with one key that names its case and holds the payload under "_0"; arrays
  // add a "values" level and sets a "labels" level. The double 2 is written as a bare 2, so only
  // the key "double" tells it from an integer. Slashes are escaped.
  EXPECT_EQ(w.str(),
            "{\"m\":{\"string\":{\"_0\":\"a\\/b\"}},\"x\":{\"array\":{\"_0\":{\"values\":[{\"double\":{\"_0\":2}}]}}},"
            "\"y\":{\"set\":{\"_0\":{\"labels\":{}}}}}");
  auto span = makeSpan(1, 2, 0, 0);
  span.status = TelemetryStatus::error("bad");
  EXPECT_NE(encodeTelemetrySpan(span)->find("\"status\":{\"error\":{\"description\":\"bad\"}}"), std::string::npos);
}

// Each status case writes its case form and reads back as the same status, an error with an empty
// description included.
TEST(TelemetrySpanJson, StatusCasesRoundTrip) {
  const struct {
    TelemetryStatus status;
    const char* json;
  } cases[] = {
      {TelemetryStatus::ok(), "\"status\":{\"ok\":{}}"},
      {TelemetryStatus::unset(), "\"status\":{\"unset\":{}}"},
      {TelemetryStatus::error(""), "\"status\":{\"error\":{\"description\":\"\"}}"},
      {TelemetryStatus::error("tool \"x\" failed"), "\"status\":{\"error\":{\"description\":\"tool \\\"x\\\" failed\"}}"},
  };
  for (const auto& c : cases) {
    auto span = makeSpan(1, 2, 0, 0);
    span.status = c.status;
    const std::string json = *encodeTelemetrySpan(span);
    EXPECT_NE(json.find(c.json), std::string::npos) << json;
    auto decoded = decodeTelemetrySpan(json);
    ASSERT_TRUE(decoded.has_value()) << json;
    EXPECT_EQ(decoded->status, c.status) << json;
    EXPECT_EQ(decoded->status.description(), c.status.description()) << json;
    // Comparing the text as well catches a difference that status equality might not show.
    EXPECT_EQ(*encodeTelemetrySpan(*decoded), json);
  }
}

TEST(TelemetrySpanJson, RoundTripsEveryField) {
  auto span = fullSpan();
  auto json = encodeTelemetrySpan(span);
  ASSERT_TRUE(json);
  auto decoded = decodeTelemetrySpan(*json);
  // The streamed message is evaluated only on failure, so error() is read only when there is an
  // error.
  ASSERT_TRUE(decoded) << decoded.error().description();
  EXPECT_EQ(*decoded, span);
  // The high half comes first, and each half is padded to 16 hex digits: a low half of 1 becomes
  // 0000000000000001.
  EXPECT_EQ(decoded->traceId.text(), "ffffffffffffffff0000000000000001");
  // Writing again gives the same bytes.
  EXPECT_EQ(encodeTelemetrySpan(*decoded), json);
}

TEST(TelemetrySpanJson, ParentMissingOrNullIsAbsentAndNotWritten) {
  auto json = minimalJson();
  auto withoutParent = decodeTelemetrySpan(json);
  ASSERT_TRUE(withoutParent);
  EXPECT_FALSE(withoutParent->parentSpanId);
  // An explicit null reads as no parent. The check below shows that it is not written back as null
  // but left out.
  auto withNull = decodeTelemetrySpan(replaced(json, "\"resource\"", "\"parentSpanId\":null,\"resource\""));
  ASSERT_TRUE(withNull);
  EXPECT_FALSE(withNull->parentSpanId);
  EXPECT_EQ(encodeTelemetrySpan(*withNull)->find("parentSpanId"), std::string::npos);
  auto withParent = decodeTelemetrySpan(replaced(json, "\"resource\"", "\"parentSpanId\":{\"id\":9},\"resource\""));
  ASSERT_TRUE(withParent);
  EXPECT_EQ(withParent->parentSpanId, TelemetrySpanId{9});
}

TEST(TelemetrySpanJson, ScopeOptionalMembersMayBeNull) {
  auto json = replaced(minimalJson(), "{\"name\":\"test\"}",
                       "{\"name\":\"test\",\"version\":null,\"schemaUrl\":null,\"attributes\":null}");
  auto decoded = decodeTelemetrySpan(json);
  ASSERT_TRUE(decoded) << decoded.error().description();
  // Nulls in the three optional members give the same scope as leaving them out. A null in a
  // required member is an error, as the table below shows for "name" and "kind".
  EXPECT_EQ(decoded->instrumentationScope, TelemetryScope{"test"});
}

TEST(TelemetrySpanJson, ReadsIdsExactlyAtTheTopOfTheRange) {
  // 18446744073709551615 is 2^64 - 1, which a double cannot hold exactly; reading it through one
  // would round it to 2^64.
  auto json = replaced(minimalJson(), "{\"idHi\":0,\"idLo\":1}", "{\"idHi\":18446744073709551615,\"idLo\":1}");
  auto decoded = decodeTelemetrySpan(json);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->traceId.idHi, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(decoded->traceId.text(), "ffffffffffffffff0000000000000001");
}

TEST(TelemetrySpanJson, StatusNeedsExactlyOneRecognisedCase) {
  auto json = minimalJson();
  // Only recognised case names are counted, so "note" does not make this a second case, and the
  // content of "ok" is ignored.
  auto ok = decodeTelemetrySpan(replaced(json, "{\"unset\":{}}", "{\"ok\":{\"ignored\":1},\"note\":true}"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, TelemetryStatus::ok());
  // Two recognised cases, no key at all, and one unknown key: each leaves a count other than one.
  for (const char* status : {"{\"ok\":{},\"unset\":{}}", "{}", "{\"other\":{}}"}) {
    auto error = decodeError(replaced(json, "{\"unset\":{}}", status));
    EXPECT_EQ(error.kind, TelemetryJsonError::Kind::dataCorrupted) << status;
    EXPECT_EQ(error.codingPath, "status");
    EXPECT_EQ(error.message, "Invalid number of keys found, expected one.");
  }
  auto noDescription = decodeError(replaced(json, "{\"unset\":{}}", "{\"error\":{}}"));
  EXPECT_EQ(noDescription.kind, TelemetryJsonError::Kind::keyNotFound);
  // Once a case has been chosen, errors inside it carry the longer path down to the member at
  // fault.
  EXPECT_EQ(noDescription.codingPath, "status.error.description");
}

// One row of the table below: the fragment "from" in minimalJson() is replaced by "to", and
// decoding must then fail with the given kind and path. The label only serves to identify the row
// in failure messages.
struct ErrorCase {
  const char* label;
  const char* from;
  const char* to;
  TelemetryJsonError::Kind kind;
  const char* path;
};

class SpanDecodingErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SpanDecodingErrors, NameKindAndPath) {
  const auto& c = GetParam();
  auto json = replaced(minimalJson(), c.from, c.to);
  // Stops a row whose fragment no longer occurs in the writer's output; without this check it
  // would go on to decode the unchanged, valid text.
  ASSERT_NE(json, minimalJson()) << c.label;
  auto error = decodeError(json);
  EXPECT_EQ(error.kind, c.kind) << c.label << ": " << error.description();
  EXPECT_EQ(error.codingPath, c.path) << c.label << ": " << error.description();
}

using K = TelemetryJsonError::Kind;
// The kinds divide by cause: a missing key is keyNotFound, a null is valueNotFound, the wrong JSON
// type is typeMismatch, and a value of the right type that cannot be accepted is dataCorrupted. So
// the string "2" for an id is a mismatch, but 2.5 is corrupted. Paths join members with dots and
// give array positions from zero, as in values[1] for the second element. The count
// 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpanDecodingErrors,
    ::testing::Values(
        ErrorCase{"missing span id", "\"spanId\":{\"id\":2},", "", K::keyNotFound, "spanId"},
        ErrorCase{"missing inner id", "{\"id\":2}", "{}", K::keyNotFound, "spanId.id"},
        ErrorCase{"negative id", "{\"idHi\":0,", "{\"idHi\":-1,", K::dataCorrupted, "traceId.idHi"},
        ErrorCase{"id as string", "{\"id\":2}", "{\"id\":\"2\"}", K::typeMismatch, "spanId.id"},
        ErrorCase{"id fraction", "{\"id\":2}", "{\"id\":2.5}", K::dataCorrupted, "spanId.id"},
        ErrorCase{"options over 8 bits", "{\"options\":0}", "{\"options\":256}", K::dataCorrupted,
                  "traceFlags.options"},
        ErrorCase{"upper-case kind", "\"internal\"", "\"INTERNAL\"", K::dataCorrupted, "kind"},
        ErrorCase{"null name", "\"name\":\"span\"", "\"name\":null", K::valueNotFound, "name"},
        ErrorCase{"null version allowed but null kind not", "\"kind\":\"internal\"", "\"kind\":null",
                  K::valueNotFound, "kind"},
        ErrorCase{"count past int64", "\"totalRecordedLinks\":0", "\"totalRecordedLinks\":9223372036854775808",
                  K::dataCorrupted, "totalRecordedLinks"},
        ErrorCase{"int payload 1.5", "\"attributes\":{},\"events\"",
                  "\"attributes\":{\"n\":{\"int\":{\"_0\":1.5}}},\"events\"", K::dataCorrupted, "attributes.n.int._0"},
        ErrorCase{"two attribute cases", "\"attributes\":{},\"events\"",
                  "\"attributes\":{\"n\":{\"int\":{\"_0\":1},\"bool\":{\"_0\":true}}},\"events\"", K::dataCorrupted,
                  "attributes.n"},
        ErrorCase{"no attribute case", "\"attributes\":{},\"events\"", "\"attributes\":{\"n\":{\"long\":{}}},\"events\"",
                  K::dataCorrupted, "attributes.n"},
        ErrorCase{"missing _0", "\"attributes\":{},\"events\"", "\"attributes\":{\"n\":{\"int\":{}}},\"events\"",
                  K::keyNotFound, "attributes.n.int._0"},
        ErrorCase{"bad element in nested array", "\"attributes\":{},\"events\"",
                  "\"attributes\":{\"a\":{\"array\":{\"_0\":{\"values\":[{\"bool\":{\"_0\":true}},{\"string\":{\"_0\":1}}]}}}},"
                  "\"events\"",
                  K::typeMismatch, "attributes.a.array._0.values[1].string._0"},
        ErrorCase{"event without name", "\"events\":[]", "\"events\":[{\"timestamp\":1,\"attributes\":{}}]",
                  K::keyNotFound, "events[0].name"},
        ErrorCase{"null in string array", "\"attributes\":{},\"events\"",
                  "\"attributes\":{\"s\":{\"stringArray\":{\"_0\":[\"a\",null]}}},\"events\"", K::valueNotFound,
                  "attributes.s.stringArray._0[1]"},
        ErrorCase{"link context without isRemote", "\"links\":[]",
                  "\"links\":[{\"context\":{\"traceId\":{\"idHi\":0,\"idLo\":1},\"spanId\":{\"id\":1},"
                  "\"traceFlags\":{\"options\":0},\"traceState\":{\"entries\":[]}},\"attributes\":{}}]",
                  K::keyNotFound, "links[0].context.isRemote"},
        ErrorCase{"start time as string", "\"startTime\":1.5", "\"startTime\":\"1.5\"", K::typeMismatch,
                  "startTime"},
        ErrorCase{"hasEnded as number", "\"hasEnded\":true", "\"hasEnded\":1", K::typeMismatch, "hasEnded"}));

TEST(TelemetrySpanJson, NumbersForDatesAndDoublesMayBeIntegers) {
  // The fragment runs on into "events" because the resource also contains an empty "attributes"
  // object; the longer text picks out the one that belongs to the span itself.
  auto json = replaced(minimalJson(), "\"attributes\":{},\"events\"",
                       "\"attributes\":{\"d\":{\"double\":{\"_0\":2}},\"e\":{\"double\":{\"_0\":25e-1}}},\"events\"");
  auto decoded = decodeTelemetrySpan(replaced(json, "\"startTime\":1.5", "\"startTime\":1700000000"));
  ASSERT_TRUE(decoded) << decoded.error().description();
  EXPECT_EQ(decoded->attributes.at("d"), V::makeDouble(2));
  // The whole number 2 becomes a true double, which shows in its text "2.0". The reverse is
  // refused: the table above rejects 1.5 as an int payload.
  EXPECT_EQ(decoded->attributes.at("d").text(), "2.0");
  EXPECT_EQ(decoded->attributes.at("e"), V::makeDouble(2.5));
  EXPECT_EQ(decoded->startTime, 1700000000.0);
}

TEST(TelemetrySpanJson, UnknownMembersAreIgnoredAtEveryLevel) {
  auto json = minimalJson();
  // Each replacement adds unknown members at a different depth: the record itself, the span ID,
  // the flags, the scope, and finally an attribute value along with its payload. The fragments do
  // not overlap, so each one is still found after the earlier edits.
  json = replaced(json, "{\"traceId\"", "{\"extra\":[1,{\"x\":null}],\"traceId\"");
  json = replaced(json, "{\"id\":2}", "{\"id\":2,\"hex\":\"02\"}");
  json = replaced(json, "{\"options\":0}", "{\"note\":null,\"options\":0}");
  json = replaced(json, "{\"name\":\"test\"}", "{\"name\":\"test\",\"dropped\":3}");
  json = replaced(json, "\"attributes\":{},\"events\"",
                  "\"attributes\":{\"n\":{\"int\":{\"_0\":1,\"_1\":2},\"unit\":\"ms\"}},\"events\"");
  auto decoded = decodeTelemetrySpan(json);
  ASSERT_TRUE(decoded) << decoded.error().description();
  auto expected = makeSpan(1, 2, 1.5, 2);
  expected.attributes = {{"n", V::makeInt(1)}};
  // Comparing with a span built directly shows that the extra members neither cause an error nor
  // leak into any field.
  EXPECT_EQ(*decoded, expected);
}

TEST(TelemetrySpanJson, NonFiniteValuesCannotBeWritten) {
  // JSON has no notation for NaN or infinity, so encoding has to fail instead of writing something
  // a reader would reject.
  auto span = makeSpan(1, 2, std::nan(""), 2);
  EXPECT_FALSE(encodeTelemetrySpan(span));
  platform::foundation::JsonWriter writer;
  EXPECT_FALSE(encodeTelemetrySpan(writer, span));
  // A failed encode leaves the caller's writer empty, with no partial record in it.
  EXPECT_EQ(writer.str(), "");

  auto inAttribute = makeSpan(1, 2, 1, 2);
  // The infinity sits in a double array, inside an array, inside an event's attributes, so the
  // check has to reach nested values and not just the time fields.
  inAttribute.events = {{1, "e", {{"x", V::makeArray({V::makeDoubleArray({1, INFINITY})})}}}};
  EXPECT_FALSE(encodeTelemetrySpan(inAttribute));
  // One span that cannot be written fails the whole list, even though the span before it is fine.
  EXPECT_FALSE(encodeTelemetrySpans({makeSpan(1, 3, 1, 2), inAttribute}));
  EXPECT_FALSE(encodeTraceFileRun({inAttribute}));
}

TEST(TelemetrySpanJson, MalformedJsonIsDataCorrupted) {
  auto error = decodeError("{\"traceId\":");
  EXPECT_EQ(error.kind, TelemetryJsonError::Kind::dataCorrupted);
  // The path is empty because the text fails as JSON before any member can be blamed.
  EXPECT_EQ(error.codingPath, "");
  EXPECT_NE(error.description().find("not valid JSON"), std::string::npos);
}

TEST(TelemetrySpanJson, DecodesArraysOfRecordsAndAttributeValues) {
  auto spans = std::vector<TelemetrySpan>{makeSpan(1, 1, 0, 1), makeSpan(1, 2, 0, 1)};
  auto decoded = decodeTelemetrySpans(*encodeTelemetrySpans(spans));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, spans);
  auto value = decodeTelemetryAttributeValue("{\"intArray\":{\"_0\":[1,-9223372036854775808]}}");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, V::makeIntArray({1, std::numeric_limits<std::int64_t>::min()}));
  auto repeated = decodeTelemetryAttributes("{\"k\":{\"int\":{\"_0\":1}},\"a\":{\"int\":{\"_0\":2}},\"k\":{\"int\":{\"_0\":3}}}");
  ASSERT_TRUE(repeated);
  EXPECT_EQ(repeated->size(), 2u);
  // When a key is repeated in the text the last value wins, so "k" ends as 3 and not 1. This is
  // the opposite of emplace() on the map, which keeps the first.
  EXPECT_EQ(repeated->at("k"), V::makeInt(3));
}

TEST(TelemetrySpanJson, IdOnePastTheRangeFails) {
  // 18446744073709551616 is 2^64. It must be reported as an error and not wrap to 0 or be clamped
  // to the maximum.
  auto error = decodeError(replaced(minimalJson(), "{\"id\":2}", "{\"id\":18446744073709551616}"));
  EXPECT_EQ(error.kind, TelemetryJsonError::Kind::dataCorrupted);
}

namespace {

// Builds the text of an integer 1 inside the given number of array values. Each level opens three
// objects and one list, and the second loop closes them in reverse; a depth of 0 gives the bare
// integer value.
std::string nestedArrayValue(int depth) {
  std::string json;
  for (int i = 0; i < depth; ++i) json += "{\"array\":{\"_0\":{\"values\":[";
  json += "{\"int\":{\"_0\":1}}";
  for (int i = 0; i < depth; ++i) json += "]}}}";
  return json;
}

}  // namespace

TEST(TelemetrySpanJson, NestingIsBoundedWithoutCrashing) {
  auto shallow = decodeTelemetryAttributeValue(nestedArrayValue(20));
  ASSERT_TRUE(shallow);
  // Each array level adds one pair of brackets to the text, so 20 pairs around the 1 prove that no
  // level was lost.
  EXPECT_EQ(shallow->text(), std::string(20, '[') + "1" + std::string(20, ']'));
  // At 5000 levels the decoder must return an error; unbounded recursion could exhaust the stack
  // instead. The test leaves open where between 20 and 5000 the limit lies.
  auto deep = decodeTelemetryAttributeValue(nestedArrayValue(5000));
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().kind, TelemetryJsonError::Kind::dataCorrupted);
  // The same depth must also be caught when the value is reached through a whole span and not
  // decoded by itself.
  auto wrapped = decodeTelemetrySpan(replaced(minimalJson(), "\"attributes\":{},\"events\"",
                                              "\"attributes\":{\"x\":" + nestedArrayValue(5000) + "},\"events\""));
  EXPECT_FALSE(wrapped);
}
