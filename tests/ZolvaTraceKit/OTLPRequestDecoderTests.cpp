/*
 * Drives OTLPRequestDecoder::decode with serialised requests and checks the span records or the
 * error that come out. The tests follow a body along its path: body size, encoding header,
 * decompression, protobuf parsing, span count, then the mapping of identifiers and attributes.
 * Where two defects are present at once, the expected error fixes which stage answers first.
 * Limits are tried at the last accepted value and the first refused one.
 */
#include "ZolvaTraceKit/OTLPRequestDecoder.h"

#include "OTLPFixtures.h"

#include <gtest/gtest.h>

using namespace zolva::tracekit;
using namespace otlpfixtures;
using Headers = OTLPRequestDecoder::Headers;

namespace {

// Lets a test compare one string for both outcomes: an unexpected success reads "<ok>" and fails
// the comparison with a clear text.
std::string failure(const std::expected<std::vector<SpanRecord>, OTLPRequestDecoderError>& r) {
    return r ? std::string("<ok>") : r.error().description();
}

// The smallest request that yields a record: one resource group, one scope and one span with valid
// identifiers. Tests change one part of it to provoke one error.
Request oneSpanRequest() {
    Request request;
    auto* scope = request.add_resource_spans()->add_scope_spans();
    addSpan(scope, "span", 1);
    return request;
}

// A valid request padded to exactly `size` serialised bytes.
Bytes requestOfSize(std::size_t size) {
    Request request = oneSpanRequest();
    // The padding sits in the schema URL of a second group without spans, so the request still
    // decodes to one record.
    auto* padded = request.add_resource_spans();
    std::size_t pad = size > 64 ? size - 64 : 0;
    // Length prefixes grow with the padding, so the right amount is found by correction. For
    // 10485760 the first pad of 10485696 gives 10485764 bytes, four too many, and the second try
    // with 10485692 fits.
    for (int attempt = 0; attempt < 8; ++attempt) {
        padded->set_schema_url(std::string(pad, 'p'));
        std::size_t actual = request.ByteSizeLong();
        if (actual == size) return serialize(request);
        // Adding size before subtracting keeps the unsigned sum from wrapping when the request
        // came out larger than wanted.
        pad = pad + size - actual;
    }
    // Reached when eight corrections do not settle, for example for a size smaller than the
    // one-span request itself.
    throw std::runtime_error("could not pad request");
}

// Wraps a string from the inside out: 0 levels give the bare leaf, 2 give [[leaf]]. Each level
// adds two nested messages, the array and the value around it, which matters for the parser's own
// nesting limit.
common::AnyValue nestedArray(int levels) {
    common::AnyValue value;
    value.set_string_value("leaf");
    for (int i = 0; i < levels; ++i) {
        common::AnyValue outer;
        *outer.mutable_array_value()->add_values() = value;
        value = outer;
    }
    return value;
}

}  // namespace

TEST(OTLPRequestDecoderTests, LimitsDefaultsAndConstructors) {
    auto limits = OTLPRequestDecoder::Limits::defaults();
    EXPECT_EQ(limits.maxBodyBytes, 10485760);
    EXPECT_EQ(limits.maxDecompressedBytes, 52428800);
    EXPECT_EQ(limits.maxSpansPerRequest, 10000);
    EXPECT_EQ(limits.maxAttributesPerSpan, 256);
    EXPECT_EQ(limits.maxAnyValueDepth, 8);
    OTLPRequestDecoder two(100, 200);
    // The two-argument constructor sets the body and decompressed limits and leaves the other
    // three at their defaults.
    EXPECT_EQ(two.limits(), (OTLPRequestDecoder::Limits{100, 200, 10000, 256, 8}));
    EXPECT_NE(two.limits(), limits);
}

TEST(OTLPRequestDecoderTests, BodySizeLimitIsInclusiveAndComesFirst) {
    OTLPRequestDecoder decoder;
    Bytes exact = requestOfSize(10485760);
    // Checks the fixture before the decoder, since a body one byte off would make the boundary
    // test meaningless.
    ASSERT_EQ(exact.size(), 10485760u);
    auto ok = decoder.decode(exact, Headers{});
    ASSERT_TRUE(ok) << failure(ok);
    EXPECT_EQ(ok->size(), 1u);

    // The extra zero byte would also be an invalid field number, yet the size error is expected:
    // the length is compared before anything is parsed.
    Bytes over = exact;
    over.push_back(0);
    EXPECT_EQ(decoder.decode(over, Headers{}).error(),
              OTLPRequestDecoderError::compressedSizeLimitExceeded(10485761, 10485760));
    // Before the headers are looked at: an unsupported encoding does not change the answer.
    EXPECT_EQ(decoder.decode(over, Headers{{"content-encoding", "br"}}).error(),
              OTLPRequestDecoderError::compressedSizeLimitExceeded(10485761, 10485760));
}

TEST(OTLPRequestDecoderTests, IdentityBodyObeysDecompressedCap) {
    // The request is longer than 10 bytes but well under 1000, so it passes the body limit and
    // fails the second one. An uncompressed body is not exempt from the decompressed cap.
    OTLPRequestDecoder decoder(OTLPRequestDecoder::Limits{1000, 10, 10000, 256, 8});
    Bytes body = serialize(oneSpanRequest());
    EXPECT_EQ(decoder.decode(body, Headers{}).error(), OTLPRequestDecoderError::decompressedSizeLimitExceeded(10));
}

TEST(OTLPRequestDecoderTests, EncodingHeaderTable) {
    struct Case {
        Headers headers;
        std::optional<OTLPContentEncoding> encoding;
        std::string error;
    };
    // The rows show the rules together: names match in any case, blanks around the value are
    // trimmed, and empty list entries are skipped as long as one coding remains. Two codings are
    // refused even if one is identity. An empty value means identity, but blanks alone or bare
    // commas do not. The error quotes the whole value, trimmed and lower-cased, so " BR " is
    // reported as br.
    const std::vector<Case> cases = {
        {{}, OTLPContentEncoding::identity, ""},
        {{{"content-encoding", ""}}, OTLPContentEncoding::identity, ""},
        {{{"content-encoding", "GZIP"}}, OTLPContentEncoding::gzip, ""},
        {{{"content-encoding", "  x-gzip \t"}}, OTLPContentEncoding::gzip, ""},
        {{{"content-encoding", "gzip,"}}, OTLPContentEncoding::gzip, ""},
        {{{"content-encoding", ",gzip"}}, OTLPContentEncoding::gzip, ""},
        {{{"content-encoding", "Deflate"}}, OTLPContentEncoding::deflate, ""},
        {{{"content-encoding", "identity"}}, OTLPContentEncoding::identity, ""},
        {{{"Content-Encoding", "gzip"}}, OTLPContentEncoding::gzip, ""},
        {{{"CONTENT-ENCODING", "deflate"}}, OTLPContentEncoding::deflate, ""},
        {{{"content-encoding", "br"}}, std::nullopt, "Unsupported content encoding: br"},
        {{{"content-encoding", " BR "}}, std::nullopt, "Unsupported content encoding: br"},
        {{{"content-encoding", "gzip, deflate"}}, std::nullopt, "Unsupported content encoding: gzip, deflate"},
        {{{"content-encoding", "gzip,identity"}}, std::nullopt, "Unsupported content encoding: gzip,identity"},
        {{{"content-encoding", ",,"}}, std::nullopt, "Unsupported content encoding: ,,"},
        {{{"content-encoding", "   "}}, std::nullopt, "Unsupported content encoding: "},
    };
    for (const auto& c : cases) {
        auto result = OTLPRequestDecoder::parseEncoding(c.headers);
        // Names the failing row by its header value. The check for an empty list has to come
        // first, because begin() of an empty container must not be dereferenced.
        const std::string label = c.headers.empty() ? "<none>" : c.headers.begin()->second;
        if (c.encoding) {
            ASSERT_TRUE(result) << label;
            EXPECT_EQ(*result, *c.encoding) << label;
        } else {
            ASSERT_FALSE(result) << label;
            EXPECT_EQ(result.error().description(), c.error) << label;
        }
    }
}

TEST(OTLPRequestDecoderTests, ExactHeaderKeyWinsOverOtherCase) {
    // Both spellings are present with different values, so the answer shows which one was chosen.
    // A missing header gives a null pointer, which callers must test before reading the value.
    Headers headers{{"Content-Encoding", "br"}, {"content-encoding", "gzip"}};
    EXPECT_EQ(*OTLPRequestDecoder::headerValue("content-encoding", headers), "gzip");
    EXPECT_EQ(OTLPRequestDecoder::headerValue("x-missing", headers), nullptr);
}

TEST(OTLPRequestDecoderTests, EmptyIdentityBodyIsAnEmptyRequest) {
    // Zero bytes are a valid protobuf message with no fields, so this is a success with no records
    // and not an error.
    auto result = OTLPRequestDecoder().decode(Bytes{}, Headers{});
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->empty());
}

TEST(OTLPRequestDecoderTests, EveryEncodingDecodes) {
    Bytes body = serialize(oneSpanRequest());
    OTLPRequestDecoder decoder;
    // A list of pairs is used because deflate appears twice, once raw and once with the zlib
    // wrapper. A map keyed by coding would drop one of them.
    for (const auto& [coding, encoded] : std::vector<std::pair<std::string, Bytes>>{
             {"gzip", gzip(body)}, {"deflate", rawDeflate(body)}, {"deflate", zlibWrap(body)}, {"identity", body}}) {
        auto result = decoder.decode(encoded, Headers{{"content-encoding", coding}});
        ASSERT_TRUE(result) << coding << ": " << failure(result);
        ASSERT_EQ(result->size(), 1u);
        EXPECT_EQ(result->front().name, "span");
    }
}

TEST(OTLPRequestDecoderTests, DecodeFailuresPassThrough) {
    OTLPRequestDecoder decoder;
    Bytes body = serialize(oneSpanRequest());
    // The plain body starts with the protobuf tag 0x0a instead of the gzip magic. It is longer
    // than 18 bytes, so the header check answers and not the size check.
    EXPECT_EQ(failure(decoder.decode(body, Headers{{"content-encoding", "gzip"}})),
              "Malformed OTLP data: Invalid gzip header");
    Bytes gz = gzip(body);
    // Removes the 8-byte trailer and 4 bytes of compressed data. The header still parses and the
    // last 8 bytes left stand in for a trailer, so the failure comes from the DEFLATE stream
    // ending early.
    gz.resize(gz.size() - 12);
    EXPECT_EQ(failure(decoder.decode(gz, Headers{{"content-encoding", "gzip"}})),
              "Decompression failed: Zlib decompression error");
}

TEST(OTLPRequestDecoderTests, InvalidProtobufNamesTheDefect) {
    OTLPRequestDecoder decoder;
    struct Case {
        Bytes body;
        std::string contains;
    };
    Bytes truncated = serialize(oneSpanRequest());
    // The length prefixes of the enclosing messages now promise three bytes more than the body
    // holds.
    truncated.resize(truncated.size() - 3);
    // Tag 0x0a is field 1 with a length: the first body promises 5 bytes and has 1. Tag 0x0f is
    // field 1 with wire type 7, and 0x00 is field 0. In the fourth body the length is eleven bytes
    // that all have the continuation bit set, while a varint ends within ten.
    std::vector<Case> cases = {
        {{0x0a, 0x05, 0x01}, "runs past the end"},
        {{0x0f}, "invalid wire type 7 for field 1"},
        {{0x00, 0x01}, "invalid field number 0"},
        {{0x0a, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "malformed length"},
        {truncated, "runs past the end"},
    };
    for (const auto& c : cases) {
        auto result = decoder.decode(c.body, Headers{});
        ASSERT_FALSE(result);
        // Tests the stored alternative, not just the text, so an error of another kind with
        // similar wording does not pass. The message is searched for a fragment because its other
        // details are not fixed here.
        auto* invalid = std::get_if<OTLPRequestDecoderError::InvalidProtobuf>(&result.error().value);
        ASSERT_NE(invalid, nullptr) << result.error().description();
        EXPECT_NE(result.error().description().find("Invalid OTLP protobuf: "), std::string::npos);
        EXPECT_NE(invalid->message.find(c.contains), std::string::npos) << invalid->message;
    }
}

TEST(OTLPRequestDecoderTests, MessageNestingBeyondOneHundredIsInvalidProtobuf) {
    Request request = oneSpanRequest();
    auto* span = request.mutable_resource_spans(0)->mutable_scope_spans(0)->mutable_spans(0);
    auto* kv = span->add_attributes();
    kv->set_key("deep");
    *kv->mutable_value() = nestedArray(60);  // two messages per level
    // Sixty levels make 120 nested messages, past the parser's 100. They also exceed the default
    // value depth of 8, but the expected error is the protobuf one, since parsing comes before the
    // attributes are mapped.
    auto result = OTLPRequestDecoder().decode(serialize(request), Headers{});
    ASSERT_FALSE(result);
    auto* invalid = std::get_if<OTLPRequestDecoderError::InvalidProtobuf>(&result.error().value);
    ASSERT_NE(invalid, nullptr) << result.error().description();
    EXPECT_NE(invalid->message.find("nested deeper than 100"), std::string::npos) << invalid->message;
}

TEST(OTLPRequestDecoderTests, SpanCountLimitOverAllGroups) {
    // Spreads the spans over groups of two scopes with up to 1700 spans each, so a group holds at
    // most 3400. 10000 spans become groups of 3400, 3400 and 3200, and a count kept per group or
    // scope would never reach the limit.
    auto build = [](int total, bool poison) {
        Request request;
        int made = 0;
        while (made < total) {
            auto* rs = request.add_resource_spans();
            for (int scopeIndex = 0; scopeIndex < 2 && made < total; ++scopeIndex) {
                auto* scope = rs->add_scope_spans();
                // made runs on across scopes and groups, so span ids go from 1 to total in request
                // order. The last record must therefore carry id 10000.
                for (int i = 0; i < 1700 && made < total; ++i, ++made) {
                    auto* span = addSpan(scope, "s", static_cast<std::uint64_t>(made + 1));
                    // Gives the first span a trace id of 15 bytes, which would fail with a
                    // different message if mapping started before counting.
                    if (poison && made == 0) span->set_trace_id(idBytes(15, 1));
                }
            }
        }
        return serialize(request);
    };
    OTLPRequestDecoder decoder;
    auto ok = decoder.decode(build(10000, false), Headers{});
    ASSERT_TRUE(ok) << failure(ok);
    EXPECT_EQ(ok->size(), 10000u);
    EXPECT_EQ(ok->back().spanID, SpanID(10000));
    // The count is checked before any span is mapped, so the bad first span is never reached.
    EXPECT_EQ(failure(decoder.decode(build(10001, true), Headers{})),
              "Malformed OTLP data: Span count 10001 exceeds limit 10000");
}

TEST(OTLPRequestDecoderTests, IdentifierLengths) {
    struct Case {
        std::string traceId, spanId, parentId;
        std::string error;
    };
    // A trace id needs 16 bytes and a span id 8, and empty ones are refused too. The parent id is
    // the exception: empty means no parent, so its row uses 9 bytes to fail.
    const std::vector<Case> cases = {
        {idBytes(15, 1), idBytes(8, 1), "", "Malformed OTLP data: Invalid trace_id length"},
        {idBytes(17, 1), idBytes(8, 1), "", "Malformed OTLP data: Invalid trace_id length"},
        {"", idBytes(8, 1), "", "Malformed OTLP data: Invalid trace_id length"},
        {idBytes(16, 1), idBytes(7, 1), "", "Malformed OTLP data: Invalid span_id length"},
        {idBytes(16, 1), "", "", "Malformed OTLP data: Invalid span_id length"},
        {idBytes(16, 1), idBytes(8, 1), idBytes(9, 1), "Malformed OTLP data: Invalid parent_span_id length"},
    };
    for (const auto& c : cases) {
        Request request = oneSpanRequest();
        auto* span = request.mutable_resource_spans(0)->mutable_scope_spans(0)->mutable_spans(0);
        span->set_trace_id(c.traceId);
        span->set_span_id(c.spanId);
        span->set_parent_span_id(c.parentId);
        EXPECT_EQ(failure(OTLPRequestDecoder().decode(serialize(request), Headers{})), c.error);
    }
}

TEST(OTLPRequestDecoderTests, ParentsKindsAndStatus) {
    Request request;
    auto* scope = request.add_resource_spans()->add_scope_spans();
    auto* noParent = addSpan(scope, "root", 1);
    noParent->set_kind(trace::Span::SPAN_KIND_SERVER);
    noParent->mutable_status()->set_code(trace::Status::STATUS_CODE_ERROR);
    noParent->mutable_status()->set_message("dropped");
    auto* zeroParent = addSpan(scope, "child", 2);
    // Eight zero bytes are a parent that was sent, unlike an unset field. The record must hold a
    // parent with id 0 instead of none.
    zeroParent->set_parent_span_id(std::string(8, '\0'));
    // Protobuf 3 keeps enum numbers it does not know, so 7 and the status code 5 reach the
    // decoder. They must fall back to unspecified and unset without failing the request.
    zeroParent->set_kind(static_cast<trace::Span::SpanKind>(7));
    zeroParent->mutable_status()->set_code(static_cast<trace::Status::StatusCode>(5));
    auto* consumer = addSpan(scope, "c", 3);
    consumer->set_kind(trace::Span::SPAN_KIND_CONSUMER);
    consumer->mutable_status()->set_code(trace::Status::STATUS_CODE_OK);
    consumer->set_parent_span_id(spanIdOf(1));
    // The start lies after the end on purpose; both times must come through unchanged.
    consumer->set_start_time_unix_nano(5000);
    consumer->set_end_time_unix_nano(10);

    auto result = OTLPRequestDecoder().decode(serialize(request), Headers{});
    ASSERT_TRUE(result) << failure(result);
    ASSERT_EQ(result->size(), 3u);
    const auto& r = *result;
    EXPECT_FALSE(r[0].parentSpanID);
    EXPECT_EQ(r[0].kind, SpanKind::server);
    EXPECT_EQ(r[0].status, StatusCode::error);
    EXPECT_EQ(r[0].traceID, TraceID(0xabc, 1));
    EXPECT_EQ(r[0].startTimeUnixNano, 1000u);
    EXPECT_EQ(r[0].endTimeUnixNano, 2000u);
    // Kind and status appear twice in a record, as typed fields and as attributes under these two
    // keys.
    EXPECT_EQ(r[0].attributes.string("span.kind"), "server");
    EXPECT_EQ(r[0].attributes.string("status.code"), "error");
    ASSERT_TRUE(r[1].parentSpanID);
    EXPECT_EQ(*r[1].parentSpanID, SpanID(0));
    EXPECT_EQ(r[1].kind, SpanKind::unspecified);
    EXPECT_EQ(r[1].status, StatusCode::unset);
    EXPECT_EQ(r[2].kind, SpanKind::consumer);
    EXPECT_EQ(r[2].status, StatusCode::ok);
    EXPECT_EQ(r[2].parentSpanID, SpanID(1));
    EXPECT_EQ(r[2].startTimeUnixNano, 5000u);  // not compared with the end
    EXPECT_EQ(r[2].endTimeUnixNano, 10u);
}

TEST(OTLPRequestDecoderTests, AttributeCountLimitCountsEntriesAsSent) {
    // Sends count + 1 attributes, because an entry with an empty key is added at the end. That
    // entry never reaches the record but still counts towards the limit.
    auto build = [](int count) {
        Request request;
        auto* rs = request.add_resource_spans();
        addString(rs->mutable_resource()->mutable_attributes(), "service.name", "svc");
        addString(rs->mutable_resource()->mutable_attributes(), "gen_ai.system", "sys");
        auto* span = addSpan(rs->add_scope_spans(), "busy", 1);
        for (int i = 0; i < count; ++i) {
            // Indices divisible by ten share one key. Of 255 entries that is 26 (0, 10, up to
            // 250), which fold into one and so lose 25.
            addString(span->mutable_attributes(), i % 10 == 0 ? "repeat" : "k" + std::to_string(i), "v");
        }
        addString(span->mutable_attributes(), "", "empty keys count too");
        return serialize(request);
    };
    // 255 plus the empty key makes 256, the largest count accepted.
    auto ok = OTLPRequestDecoder().decode(build(255), Headers{});
    ASSERT_TRUE(ok) << failure(ok);
    // 255 distinct-ish entries collapse by repeats, then four keys are added.
    EXPECT_EQ(ok->front().attributes.size(), 255u - 25u + 4u);
    // Repeats are not folded before counting: the 301 in the message is 300 entries plus the empty
    // key.
    auto wide = OTLPRequestDecoder().decode(build(300), Headers{});
    EXPECT_EQ(failure(wide), "Malformed OTLP data: Span 'busy' has 301 attributes (limit 256)");
    EXPECT_EQ(failure(OTLPRequestDecoder().decode(build(256), Headers{})),
              "Malformed OTLP data: Span 'busy' has 257 attributes (limit 256)");

    // Exactly 256 distinct entries pass and the record ends up with more.
    Request request;
    auto* rs = request.add_resource_spans();
    auto* span = addSpan(rs->add_scope_spans(), "full", 1);
    for (int i = 0; i < 256; ++i) addString(span->mutable_attributes(), "k" + std::to_string(i), "v");
    auto full = OTLPRequestDecoder().decode(serialize(request), Headers{});
    ASSERT_TRUE(full) << failure(full);
    // The group has no resource attributes, so the two extra keys are span.kind and status.code.
    // The limit applies to what was sent, not to the finished record.
    EXPECT_EQ(full->front().attributes.size(), 258u);
}

TEST(OTLPRequestDecoderTests, ResourceAttributesMergeIntoSpans) {
    Request request;
    auto* rs = request.add_resource_spans();
    // The five keys cover the different outcomes of merging: one that overrides the span, one the
    // span overrides, two the span lacks and takes over, and one that stays with the resource.
    auto* resourceAttrs = rs->mutable_resource()->mutable_attributes();
    addString(resourceAttrs, "service.name", "resource-service");
    addString(resourceAttrs, "gen_ai.request.model", "model-a");
    addString(resourceAttrs, "gen_ai.system", "resource-system");
    addString(resourceAttrs, "zolva.device", "phone");
    addString(resourceAttrs, "deployment.environment", "prod");
    auto* span = addSpan(rs->add_scope_spans(), "chat", 1);
    addString(span->mutable_attributes(), "service.name", "span-service");
    addString(span->mutable_attributes(), "gen_ai.system", "span-system");
    // A sender cannot set these two keys: they are overwritten from the span's own kind and
    // status, which are left unset here.
    addString(span->mutable_attributes(), "span.kind", "bogus");
    addString(span->mutable_attributes(), "status.code", "bogus");
    addString(span->mutable_attributes(), "dup", "first");
    addString(span->mutable_attributes(), "dup", "second");

    // Goes through gzip and a header in mixed case, so header lookup, decompression and mapping
    // are exercised together.
    Bytes body = gzip(serialize(request));
    auto result = OTLPRequestDecoder().decode(body, Headers{{"Content-Encoding", "gzip"}});
    ASSERT_TRUE(result) << failure(result);
    const SpanRecord& record = result->front();
    // service.name comes from the resource even though the span has its own, while gen_ai.system
    // keeps the span's value. Swapping the two rules would change which service a span is shown
    // under.
    EXPECT_EQ(record.attributes.string("service.name"), "resource-service");
    EXPECT_EQ(record.attributes.string("gen_ai.request.model"), "model-a");
    EXPECT_EQ(record.attributes.string("gen_ai.system"), "span-system");
    EXPECT_EQ(record.attributes.string("zolva.device"), "phone");
    // Resource keys are not copied wholesale: this one is absent from the span and can be read
    // through resourceAttributes(), which keeps the original five with their own values.
    EXPECT_FALSE(record.attributes["deployment.environment"]);
    EXPECT_EQ(record.attributes.string("span.kind"), "unspecified");
    EXPECT_EQ(record.attributes.string("status.code"), "unset");
    EXPECT_EQ(record.attributes.string("dup"), "second");
    EXPECT_EQ(record.resourceAttributes().string("deployment.environment"), "prod");
    EXPECT_EQ(record.resourceAttributes().string("gen_ai.system"), "resource-system");
    EXPECT_EQ(record.resourceAttributes().size(), 5u);
}

TEST(OTLPRequestDecoderTests, AnyValueDepthLimit) {
    auto build = [](const common::AnyValue& value, const std::string& key) {
        Request request;
        auto* span = addSpan(request.add_resource_spans()->add_scope_spans(), "s", 1);
        auto* kv = span->add_attributes();
        kv->set_key(key);
        *kv->mutable_value() = value;
        return serialize(request);
    };
    // Eight arrays around the leaf are the deepest value accepted by default, and a ninth fails.
    // The leaf itself does not count as a level.
    auto ok = OTLPRequestDecoder().decode(build(nestedArray(8), "deep"), Headers{});
    ASSERT_TRUE(ok) << failure(ok);
    EXPECT_EQ(ok->front().attributes["deep"]->description(), "[[[[[[[[leaf]]]]]]]]");
    EXPECT_EQ(failure(OTLPRequestDecoder().decode(build(nestedArray(9), "deep"), Headers{})),
              "Malformed OTLP data: AnyValue nesting depth exceeded limit 8");
    // An empty value nested too deep fails as well.
    common::AnyValue emptyDeep;
    // Starts from a value with nothing set and wraps it nine times; tooDeep adds a tenth array.
    // The depth has to be checked even where there is no content to convert.
    for (int i = 0; i < 9; ++i) {
        common::AnyValue outer;
        *outer.mutable_array_value()->add_values() = emptyDeep;
        emptyDeep = outer;
    }
    common::AnyValue tooDeep;
    *tooDeep.mutable_array_value()->add_values() = emptyDeep;
    EXPECT_EQ(failure(OTLPRequestDecoder().decode(build(tooDeep, "deep"), Headers{})),
              "Malformed OTLP data: AnyValue nesting depth exceeded limit 8");
    // An empty key is dropped without looking at its value, however deep.
    auto dropped = OTLPRequestDecoder().decode(build(nestedArray(20), ""), Headers{});
    ASSERT_TRUE(dropped) << failure(dropped);
    EXPECT_EQ(dropped->front().attributes.size(), 2u);
    // A custom limit is reported in the text.
    OTLPRequestDecoder shallow(OTLPRequestDecoder::Limits{1 << 20, 1 << 20, 10, 10, 2});
    EXPECT_EQ(failure(shallow.decode(build(nestedArray(3), "d"), Headers{})),
              "Malformed OTLP data: AnyValue nesting depth exceeded limit 2");
}

TEST(OTLPRequestDecoderTests, ValueKindsAndKeyValueLists) {
    Request request;
    auto* span = addSpan(request.add_resource_spans()->add_scope_spans(), "s", 1);
    auto* attrs = span->mutable_attributes();
    // Returns the value to fill in. Calling mutable_value() already creates it, so add("n") sends
    // a value with no kind set, while the "novalue" entry sends no value at all. Both must read as
    // null.
    auto add = [&](const std::string& key) {
        auto* kv = attrs->Add();
        kv->set_key(key);
        return kv->mutable_value();
    };
    add("b")->set_bool_value(true);
    add("i")->set_int_value(-7);
    add("d")->set_double_value(0.5);
    // The length is given because the data is binary; 0xff is not valid UTF-8, which a bytes value
    // may hold.
    add("x")->set_bytes_value(std::string("\x0a\xff", 2));
    add("n");
    attrs->Add()->set_key("novalue");
    // Inside a key-value list, entries are kept as sent: the empty key, the repeated k and the k
    // without a value all appear in order. The span's own attribute list drops empty keys and
    // folds repeats instead.
    auto* list = add("l")->mutable_kvlist_value();
    auto* e1 = list->add_values();
    e1->set_key("");
    e1->mutable_value()->set_int_value(1);
    auto* e2 = list->add_values();
    e2->set_key("k");
    e2->mutable_value()->set_int_value(2);
    auto* e3 = list->add_values();
    e3->set_key("k");
    auto result = OTLPRequestDecoder().decode(serialize(request), Headers{});
    ASSERT_TRUE(result) << failure(result);
    const auto& a = result->front().attributes;
    EXPECT_EQ(a["b"], AttributeValue::boolean(true));
    EXPECT_EQ(a["i"], AttributeValue::integer(-7));
    EXPECT_EQ(a["d"], AttributeValue::floating(0.5));
    EXPECT_EQ(a["x"], AttributeValue::bytes({0x0a, 0xff}));
    EXPECT_EQ(a["n"], AttributeValue::null());
    EXPECT_EQ(a["novalue"], AttributeValue::null());
    EXPECT_EQ(a["l"]->description(), "{=1,k=2,k=null}");
}

TEST(OTLPRequestDecoderTests, TooDeepResourceAttributeFailsEvenWithoutSpans) {
    Request request = oneSpanRequest();
    // This group has no spans, so no record would ever show its attribute. The whole request still
    // fails, including the valid span in the first group.
    auto* empty = request.add_resource_spans();
    auto* kv = empty->mutable_resource()->add_attributes();
    kv->set_key("deep");
    *kv->mutable_value() = nestedArray(9);
    EXPECT_EQ(failure(OTLPRequestDecoder().decode(serialize(request), Headers{})),
              "Malformed OTLP data: AnyValue nesting depth exceeded limit 8");
}

TEST(OTLPRequestDecoderTests, RecordsKeepRequestOrder) {
    Request request;
    for (int g = 0; g < 3; ++g) {
        auto* rs = request.add_resource_spans();
        addString(rs->mutable_resource()->mutable_attributes(), "service.name", "svc" + std::to_string(g));
        for (int s = 0; s < 2; ++s) {
            auto* scope = rs->add_scope_spans();
            // Span ids 1 and 2 recur in every scope under the same trace id, so the twelve
            // expected names also show that records with equal identifiers are not merged.
            addSpan(scope, "g" + std::to_string(g) + "s" + std::to_string(s) + "a", 1);
            addSpan(scope, "g" + std::to_string(g) + "s" + std::to_string(s) + "b", 2);
        }
    }
    auto result = OTLPRequestDecoder().decode(serialize(request), Headers{});
    ASSERT_TRUE(result) << failure(result);
    std::vector<std::string> names;
    for (const auto& r : *result) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"g0s0a", "g0s0b", "g0s1a", "g0s1b", "g1s0a", "g1s0b", "g1s1a", "g1s1b",
                                               "g2s0a", "g2s0b", "g2s1a", "g2s1b"}));
    // Each group yields four records, so index 5 is g1s0b in the second group and must refer to
    // that group's resource.
    EXPECT_EQ((*result)[5].resourceAttributes().string("service.name"), "svc1");
}

TEST(OTLPRequestDecoderTests, IgnoredAndUnknownFieldsAreSkipped) {
    Request request = oneSpanRequest();
    auto* rs = request.mutable_resource_spans(0);
    rs->set_schema_url("https://example.invalid/schema");
    auto* scope = rs->mutable_scope_spans(0);
    scope->mutable_scope()->set_name("lib");
    auto* span = scope->mutable_spans(0);
    span->set_trace_state("k=v");
    span->set_flags(1);
    span->set_dropped_attributes_count(3);
    auto* event = span->add_events();
    event->set_name("evt");
    addString(event->mutable_attributes(), "e", "1");
    auto* link = span->add_links();
    link->set_trace_id(idBytes(3, 1));  // wrong length, but links are not read
    span->mutable_status()->set_message("ignored");
    Bytes body = serialize(request);
    // An unknown varint field (number 99) inside the request.
    body.push_back(static_cast<std::uint8_t>((99 << 3) & 0x7f) | 0x80);
    // Field 99 with wire type 0 is the tag 99 << 3 = 792, sent as a varint: the low seven bits
    // with the continuation bit give 0x98, and 99 >> 4 = 6 is the rest. The value 5 follows.
    // Top-level fields may simply be appended to a serialised message.
    body.push_back(static_cast<std::uint8_t>(99 >> 4));
    body.push_back(0x05);
    auto result = OTLPRequestDecoder().decode(body, Headers{});
    ASSERT_TRUE(result) << failure(result);
    ASSERT_EQ(result->size(), 1u);
    EXPECT_EQ(result->front().attributes.size(), 2u);  // span.kind and status.code only
}

// The span's attributes must read as a map under canonical key equivalence would hold them: the
// first spelling of a key, its last value, canonical order, then the resource's additions.
TEST(OTLPRequestDecoderTests, AttributeListsFoldLikeACanonicalMap) {
    // Two spellings of the same text that differ in bytes but are canonically equal in Unicode, so
    // they must count as one key.
    const std::string composed = "caf\u00e9";
    const std::string decomposed = "cafe\u0301";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    // U+212B and U+00C5 are canonically equal as well, so that row ends with the first spelling
    // and the value "ring". Letter case is not folded: z and Z remain two keys.
    std::vector<Case> cases = {
        {"in order", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"shuffled with repeats", {{"k.2", "a"}, {"k.10", "b"}, {"k.1", "c"}, {"k.2", "d"}, {"k.10", "e"}}},
        {"canonically equal spellings", {{decomposed, "first"}, {"z", "z"}, {composed, "second"}, {"Z", "upper"}}},
        {"non-ASCII among ASCII", {{"\u00e9t\u00e9", "x"}, {"zeta", "y"}, {"alpha", "z"}, {"\u212b", "angstrom"},
                                   {"\u00c5", "ring"}}},
        {"service name spelled by the span", {{"service.name", "span"}, {"gen_ai.system", "span"}}},
    };
    Case many{"many with repeats", {}};
    // 150 entries over 97 keys give 53 repeats: entry 97 overwrites the value of key.0, and so on
    // up to key.52.
    for (int i = 0; i < 150; ++i) many.entries.emplace_back("key." + std::to_string(i % 97), std::to_string(i));
    cases.push_back(many);

    for (const auto& c : cases) {
        Request request;
        auto* rs = request.add_resource_spans();
        addString(rs->mutable_resource()->mutable_attributes(), "service.name", "svc");
        addString(rs->mutable_resource()->mutable_attributes(), "gen_ai.system", "resource");
        addString(rs->mutable_resource()->mutable_attributes(), "zolva.kind", "resource");
        auto* span = addSpan(rs->add_scope_spans(), "s", 1);
        for (const auto& [key, value] : c.entries) addString(span->mutable_attributes(), key, value);

        AttributeMap expected;
        // Assigning to a key already present replaces the value and keeps the stored spelling,
        // which is the rule the decoder has to match.
        for (const auto& [key, value] : c.entries) expected.insert_or_assign(key, AttributeValue::string(value));
        expected.insert_or_assign("service.name", AttributeValue::string("svc"));
        // Inserts only if the key is missing, so a value sent by the span stays; service.name
        // above is assigned and always takes the resource's value. Swapping the two calls would
        // break the last row.
        expected.try_emplace("gen_ai.system", AttributeValue::string("resource"));
        expected.try_emplace("zolva.kind", AttributeValue::string("resource"));
        expected.insert_or_assign("span.kind", AttributeValue::string("unspecified"));
        expected.insert_or_assign("status.code", AttributeValue::string("unset"));

        auto result = OTLPRequestDecoder().decode(serialize(request), Headers{});
        ASSERT_TRUE(result) << c.name << ": " << failure(result);
        const auto& items = result->front().attributes.items();
        // Has to stop the test on a mismatch, because the loop below indexes items by position in
        // expected and would read past the end of a shorter list.
        ASSERT_EQ(items.size(), expected.size()) << c.name;
        std::size_t i = 0;
        // Walks both in step, so order is compared along with content: a correct set of keys in
        // the wrong order fails here.
        for (const auto& [key, value] : expected) {
            EXPECT_EQ(items[i].key, key) << c.name << " at " << i;
            EXPECT_EQ(items[i].value.stringValue(), value.stringValue()) << c.name << " at " << i;
            ++i;
        }
    }
}
