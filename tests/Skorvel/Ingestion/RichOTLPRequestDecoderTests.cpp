/*
 * Checks the path from an OTLP trace request body to stored spans: undoing the content encoding,
 * enforcing the size limits, parsing the protobuf and mapping each field. Requests are built with
 * the generated protobuf types, serialized and decoded, and failures are compared by their full
 * description. The last two tests cover a second route, which converts an already decoded span
 * record without going through the request decoder. Times come out as seconds counted from
 * 2001-01-01 UTC, so 978307200 is taken off Unix seconds.
 */
#include "Skorvel/Ingestion/Receiver/RichOTLPRequestDecoder.h"

#include <gtest/gtest.h>

#include "IngestionTestSupport.h"
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace tk = zolva::tracekit;
namespace pbt = opentelemetry::proto::trace::v1;
using Request = opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest;

// Each call adds a resource and a scope of its own, so the second span of a request sits at
// resourceSpans[1].scopeSpans[0].spans[0]. The trace id is two 8-byte halves, which decode as {1,
// 2}.
pbt::Span* addSpan(Request& request) {
  auto* span = request.add_resource_spans()->add_scope_spans()->add_spans();
  span->set_trace_id(bytesOf(1, 8) + bytesOf(2, 8));
  span->set_span_id(bytesOf(3, 8));
  return span;
}

// Turns both outcomes into text, so that one comparison covers success and failure.
std::string errorText(const RichOTLPRequestDecoder& decoder, const RichOTLPRequestDecoder::Headers& headers,
                      std::string_view body) {
  auto result = decoder.decode(headers, body);
  return result ? "<ok>" : result.error().description();
}

TEST(RichOTLPRequestDecoder, ContentEncodings) {
  RichOTLPRequestDecoder decoder;
  struct Case {
    std::string value;
    std::string expected;
  };
  const std::string plain = exportRequest(1);
  // An encoding list is not split: it is refused whole, even though each of its parts is accepted
  // alone. An empty value means no encoding, whereas a blank one is trimmed and then refused under
  // an empty name.
  const std::vector<Case> cases = {
      {"br", "Unsupported content encoding: br"},
      {"gzip, identity", "Unsupported content encoding: gzip, identity"},
      {"   ", "Unsupported content encoding: "},
      {"identity", "<ok>"},
      {"", "<ok>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorText(decoder, {{"content-encoding", c.value}}, plain), c.expected) << c.value;
  }
  // Header names and values match in any case, and blanks around the value are dropped.
  EXPECT_EQ(errorText(decoder, {{"Content-Encoding", " X-GZIP "}}, gzip(plain)), "<ok>");
  EXPECT_EQ(errorText(decoder, {{"content-encoding", "GZIP"}}, gzip(plain)), "<ok>");
  // A gzip file has a 10-byte header and an 8-byte trailer, so 17 bytes cannot be one. The length
  // is judged before the content, which is not gzip either.
  EXPECT_EQ(errorText(decoder, {{"content-encoding", "gzip"}}, std::string(17, 'x')),
            "Malformed OTLP data: Gzip payload too small");
  // The fourth byte is the flag byte, and 0x08 announces a file name ending in a zero byte. The 20
  // letters hold no zero, so the name never ends; with 24 bytes in all, the minimum length is met.
  std::string named = "\x1f\x8b\x08\x08" + std::string(20, 'a');
  EXPECT_EQ(errorText(decoder, {{"content-encoding", "gzip"}}, named), "Malformed OTLP data: Invalid gzip filename");
  std::string cut = gzip(plain);
  cut.resize(cut.size() / 2);
  // Window bits of -15 make a raw deflate stream without a zlib header. Five bytes of it stop
  // before the end of the stream.
  EXPECT_EQ(errorText(decoder, {{"content-encoding", "deflate"}}, deflateData(plain, -15).substr(0, 5)),
            "Decompression failed: Zlib decompression error");
}

TEST(RichOTLPRequestDecoder, SizeLimitsAreInclusive) {
  RichOTLPRequestDecoder decoder(RichOTLPRequestDecoder::Limits{100, 50});
  // This body breaks both limits, and the compressed one is reported, so it is checked first.
  EXPECT_EQ(errorText(decoder, {}, std::string(101, '\0')), "Compressed payload exceeds limit (101 > 100)");
  // Without an encoding the body also counts as the decompressed payload: 51 bytes pass the limit
  // of 100 but not the one of 50.
  EXPECT_EQ(errorText(decoder, {}, std::string(51, '\0')), "Decompressed payload exceeds limit (max: 50)");
  // 200 equal bytes shrink to well under 100, so the first limit passes and the second stops the
  // unpacking.
  EXPECT_EQ(errorText(decoder, {{"content-encoding", "gzip"}}, gzip(std::string(200, '\0'))),
            "Decompressed payload exceeds limit (max: 50)");
}

TEST(RichOTLPRequestDecoder, IdentifierLengths) {
  RichOTLPRequestDecoder decoder;
  Request request;
  addSpan(request);
  // One bad id refuses the whole request, although the span before it is valid.
  addSpan(request)->set_trace_id(std::string(15, 'x'));
  // The refused field is named by its path, as OTLP/JSON writes it.
  EXPECT_EQ(errorText(decoder, {}, request.SerializeAsString()),
            "Malformed OTLP data: resourceSpans[1].scopeSpans[0].spans[0].traceId: expected 16 bytes, got 15");
  Request parent;
  addSpan(parent)->set_parent_span_id("abcd");
  EXPECT_EQ(errorText(decoder, {}, parent.SerializeAsString()),
            "Malformed OTLP data: resourceSpans[0].scopeSpans[0].spans[0].parentSpanId: expected 8 bytes, got 4");
  // Each of these bytes has its top bit set, so the first number in the message never ends and
  // parsing fails.
  EXPECT_TRUE(errorText(decoder, {}, "\xff\xff\xff").starts_with("Invalid OTLP protobuf: "));
}

TEST(RichOTLPRequestDecoder, SpanMapping) {
  Request request;
  auto* rs = request.mutable_resource_spans()->Add();
  rs->set_schema_url("https://schema");
  auto* ra = rs->mutable_resource()->add_attributes();
  ra->set_key("service.name");
  ra->mutable_value()->set_string_value("from-resource");
  rs->mutable_resource()->set_dropped_attributes_count(2);
  auto* ss = rs->add_scope_spans();
  ss->mutable_scope()->set_name("scope");
  ss->mutable_scope()->set_version("1.0");
  auto* span = ss->add_spans();
  span->set_trace_id(bytesOf(1, 8) + bytesOf(2, 8));
  span->set_span_id(bytesOf(3, 8));
  span->set_parent_span_id(bytesOf(4, 8));
  // The low byte holds the trace flags, here 1. Bit 0x100 says that the remote state is known and
  // bit 0x200 that the parent is remote.
  span->set_flags(0x301);
  // The enum defines no kind 9; such a value is mapped to internal.
  span->set_kind(static_cast<pbt::Span::SpanKind>(9));
  // The entry c has no equals sign and A has a capital letter, so both are dropped. The repeated a
  // keeps its last value and also its last position, which puts it after b. An empty value, as for
  // k, is kept.
  span->set_trace_state("a=1, b=2,c,a=3,A=1,k=");
  auto* empty = span->add_attributes();
  empty->set_key("");
  empty->mutable_value()->set_int_value(1);
  auto* dup1 = span->add_attributes();
  dup1->set_key("dup");
  dup1->mutable_value()->set_int_value(1);
  auto* dup2 = span->add_attributes();
  dup2->set_key("dup");
  // The later value of a repeated key wins, and bytes are stored as lower-case hex, giving 00ab.
  // The length is passed because the first byte is zero and would otherwise end the string.
  dup2->mutable_value()->set_bytes_value(std::string("\x00\xab", 2));
  span->add_attributes()->set_key("unset");
  span->mutable_status()->set_code(pbt::Status::STATUS_CODE_OK);
  span->mutable_status()->set_message("m");
  auto* event = span->add_events();
  event->set_name("e");
  event->set_time_unix_nano(0);
  event->set_dropped_attributes_count(1);
  // This trace id has 8 bytes instead of 16. A bad link is left out, while a bad id on the span
  // itself refuses the request.
  auto* badLink = span->add_links();
  badLink->set_trace_id(bytesOf(1, 8));
  badLink->set_span_id(bytesOf(1, 8));
  auto* link = span->add_links();
  link->set_trace_id(bytesOf(5, 8) + bytesOf(6, 8));
  link->set_span_id(bytesOf(7, 8));
  link->set_flags(0x300);
  span->set_dropped_links_count(1);
  span->set_dropped_events_count(2);

  auto result = RichOTLPRequestDecoder{}.decode({}, request.SerializeAsString());
  ASSERT_TRUE(result.has_value()) << result.error().description();
  ASSERT_EQ(result->size(), 1u);
  const auto& s = result->front();
  EXPECT_EQ(s.traceId, (tk::TelemetryTraceId{1, 2}));
  EXPECT_EQ(s.parentSpanId, tk::TelemetrySpanId{4});
  EXPECT_EQ(s.traceFlags.options, 1);
  EXPECT_TRUE(s.hasRemoteParent);
  EXPECT_EQ(s.kind, tk::TelemetrySpanKind::internal);
  ASSERT_EQ(s.traceState.entries.size(), 3u);
  EXPECT_EQ(s.traceState.entries[0], (tk::TelemetryTraceStateEntry{"b", "2"}));
  EXPECT_EQ(s.traceState.entries[1], (tk::TelemetryTraceStateEntry{"a", "3"}));
  EXPECT_EQ(s.traceState.entries[2], (tk::TelemetryTraceStateEntry{"k", ""}));
  EXPECT_EQ(*s.attributes.at("dup").asString(), "00ab");
  EXPECT_EQ(*s.attributes.at("unset").asString(), "null");
  EXPECT_FALSE(s.attributes.contains(""));
  EXPECT_EQ(*s.attributes.at("service.name").asString(), "from-resource");
  EXPECT_EQ(*s.attributes.at("otel.resource.dropped_attributes_count").asInt(), 2);
  EXPECT_EQ(*s.attributes.at("otel.resource.schema_url").asString(), "https://schema");
  EXPECT_EQ(*s.attributes.at("otel.status.message").asString(), "m");
  EXPECT_EQ(s.status, tk::TelemetryStatus::ok());
  // Matches the four attributes set on the span, including the one with the empty key and both
  // uses of dup. The resource and otel entries added to the map do not raise it.
  EXPECT_EQ(s.totalAttributeCount, 4);
  ASSERT_EQ(s.events.size(), 1u);
  // A Unix time of 0 is not treated as missing; it becomes the distance back from 2001.
  EXPECT_DOUBLE_EQ(s.events[0].timestamp, -978307200.0);
  EXPECT_EQ(*s.events[0].attributes.at("otel.event.dropped_attributes_count").asInt(), 1);
  // One event received plus two reported as dropped.
  EXPECT_EQ(s.totalRecordedEvents, 3);
  ASSERT_EQ(s.links.size(), 1u);
  EXPECT_TRUE(s.links[0].context.isRemote);
  EXPECT_EQ(s.links[0].context.spanId, tk::TelemetrySpanId{7});
  // Two links received plus one reported as dropped; the skipped bad link still counts.
  EXPECT_EQ(s.totalRecordedLinks, 3);
  EXPECT_EQ(s.instrumentationScope->name, "scope");
  EXPECT_EQ(s.instrumentationScope->version, "1.0");
  // The schema URL was set on the resource, and it is not carried over to the scope.
  EXPECT_FALSE(s.instrumentationScope->schemaUrl.has_value());
  EXPECT_FALSE(s.instrumentationScope->attributes.has_value());
  EXPECT_TRUE(s.hasEnded);
}

TEST(RichOTLPRequestDecoder, FlagsAndStatusCases) {
  struct Case {
    std::uint32_t flags;
    bool withParent;
    int options;
    bool remote;
  };
  // A parent is remote only when both bits and a parent id are present. 0x201 lacks 0x100, 0x300
  // comes without a parent, and 0x1FF lacks 0x200 while filling the whole low byte, giving 255.
  for (const Case& c : std::vector<Case>{{0x301, true, 1, true}, {0x201, true, 1, false}, {0x300, false, 0, false},
                                         {0x1FF, true, 0xFF, false}}) {
    Request request;
    auto* span = addSpan(request);
    span->set_flags(c.flags);
    if (c.withParent) span->set_parent_span_id(bytesOf(9, 8));
    span->mutable_status()->set_code(pbt::Status::STATUS_CODE_ERROR);
    auto result = RichOTLPRequestDecoder{}.decode({}, request.SerializeAsString());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->front().traceFlags.options, c.options) << c.flags;
    EXPECT_EQ(result->front().hasRemoteParent, c.remote) << c.flags;
    // An error without a message gets the word error as its description, and no message attribute
    // is added.
    EXPECT_EQ(result->front().status, tk::TelemetryStatus::error("error"));
    EXPECT_FALSE(result->front().attributes.contains("otel.status.message"));
  }
}

TEST(RichOTLPRequestDecoder, ScopeWithoutMessageButWithSchemaUrl) {
  Request request;
  // No scope message is set here, yet the span still gets a scope: its name is empty and it
  // carries the schema URL.
  auto* ss = request.add_resource_spans()->add_scope_spans();
  ss->set_schema_url("https://s");
  auto* span = ss->add_spans();
  span->set_trace_id(bytesOf(1, 8) + bytesOf(2, 8));
  span->set_span_id(bytesOf(3, 8));
  auto result = RichOTLPRequestDecoder{}.decode({}, request.SerializeAsString());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->front().instrumentationScope->name, "");
  EXPECT_EQ(result->front().instrumentationScope->schemaUrl, "https://s");
}

TEST(PersistedSpanData, FallbackConversionAndJsonForm) {
  tk::SpanRecord record;
  record.traceID = tk::TraceID(1, 2);
  // The largest 64-bit value shows that the JSON below writes ids as full unsigned numbers,
  // without a sign or rounding.
  record.spanID = tk::SpanID(18446744073709551615ull);
  record.name = "n";
  record.kind = tk::SpanKind::unspecified;
  record.status = tk::StatusCode::error;
  record.startTimeUnixNano = 1'700'000'000'000'000'000ull;
  record.endTimeUnixNano = 1'700'000'001'000'000'000ull;
  record.attributes = tk::Attributes({{"b", tk::AttributeValue::bytes({0x0f})},
                                      {"n", tk::AttributeValue::null()},
                                      {"k", tk::AttributeValue::kvlist({{"", tk::AttributeValue::integer(1)},
                                                                        {"a", tk::AttributeValue::integer(2)},
                                                                        {"a", tk::AttributeValue::integer(3)}})},
                                      {"n", tk::AttributeValue::string("again")}});
  PersistedSpanData span = OTLPReceiver::persistedSpan(record);
  EXPECT_EQ(*span.attributes.at("b").asString(), "0f");
  const auto* set = span.attributes.at("k").asSet();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->labels.size(), 2u);
  // Inside a nested list the last value of a repeated key wins, and the empty key is kept, unlike
  // an empty key on a decoded span.
  EXPECT_EQ(*set->labels.at("a").asInt(), 3);
  EXPECT_EQ(*set->labels.at("").asInt(), 1);
  // The list has four entries but three distinct keys, since n appears twice, and here the repeat
  // is not counted.
  EXPECT_EQ(span.totalAttributeCount, 3);
  EXPECT_EQ(span.kind, tk::TelemetrySpanKind::internal);
  EXPECT_EQ(span.traceFlags.options, 1);
  EXPECT_DOUBLE_EQ(span.startTime, 1'700'000'000.0 - 978'307'200.0);

  auto json = tk::encodeTelemetrySpan(span);
  ASSERT_TRUE(json.has_value());
  EXPECT_NE(json->find(R"("traceId":{"idHi":1,"idLo":2})"), std::string::npos) << *json;
  EXPECT_NE(json->find(R"("spanId":{"id":18446744073709551615})"), std::string::npos);
  EXPECT_EQ(json->find("parentSpanId"), std::string::npos);
  EXPECT_NE(json->find(R"("instrumentationScope":{"name":""})"), std::string::npos);
  EXPECT_NE(json->find(R"("status":{"error":{"description":"error"}})"), std::string::npos);

  // JSON has no way to write NaN, so one such attribute makes encoding the whole run fail.
  span.attributes["nan"] = tk::TelemetryAttributeValue::makeDouble(std::nan(""));
  EXPECT_FALSE(encodePersistedSpanRun({span}).has_value());
}

TEST(PersistedSpanData, AttributesConvertAsTheirMapDoes) {
  // Canonically equal keys (composed and decomposed e-acute) and a repeated key: each group keeps
  // its first key and its last value, as the map built from the list does.
  const tk::Attributes attributes({{"e\u0301", tk::AttributeValue::integer(1)},
                                   {"\u00e9", tk::AttributeValue::integer(2)},
                                   {"a", tk::AttributeValue::string("x")},
                                   {"a", tk::AttributeValue::string("y")},
                                   {"z", tk::AttributeValue::boolean(true)}});
  const auto direct = OTLPReceiver::convertAttributes(attributes);
  const auto viaMap = OTLPReceiver::convertAttributes(attributes.byKey());
  // Five entries form three groups: the two spellings of e-acute, the two a entries, and z.
  EXPECT_EQ(direct.size(), 3u);
  EXPECT_TRUE(tk::identicalAttributes(direct, viaMap));
  EXPECT_TRUE(OTLPReceiver::convertAttributes(tk::Attributes()).empty());
}

}  // namespace
}  // namespace skorvel
