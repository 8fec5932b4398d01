/*
 * Builds span requests as protobuf messages, serialises them to bytes and compresses those bytes
 * in the three framings the decoder accepts. The helpers hold no state, so a test can change the
 * message or the bytes between any two steps to plant a defect.
 */
#pragma once

// Builders for OTLP request bodies used by the decoder, server and benchmark tests.

#include "otlp_trace_service.pb.h"

#include "tests/support/Deflate.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace otlpfixtures {

namespace common = opentelemetry::proto::common::v1;
namespace trace = opentelemetry::proto::trace::v1;
using Request = opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest;
using Bytes = std::vector<std::uint8_t>;

// Gives n consecutive byte values from seed, such as 01 02 03 for (3, 1). Any length is allowed,
// so it also serves to make identifiers of the wrong size.
inline std::string idBytes(std::size_t n, std::uint8_t seed) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(seed + i));
    return s;
}

// Writes both halves most significant byte first: a hi of 0xabc puts 0x0a in byte 6 and 0xbc in
// byte 7.
inline std::string traceIdOf(std::uint64_t hi, std::uint64_t lo) {
    std::string s(16, '\0');
    for (int i = 0; i < 8; ++i) {
        s[i] = static_cast<char>((hi >> (56 - 8 * i)) & 0xff);
        s[8 + i] = static_cast<char>((lo >> (56 - 8 * i)) & 0xff);
    }
    return s;
}

inline std::string spanIdOf(std::uint64_t v) {
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i) s[i] = static_cast<char>((v >> (56 - 8 * i)) & 0xff);
    return s;
}

// The returned span belongs to the request, which must outlive it. Spans share one trace unless
// traceLo differs.
inline trace::Span* addSpan(trace::ScopeSpans* scope, std::string name, std::uint64_t spanId, std::uint64_t traceLo = 1) {
    auto* span = scope->add_spans();
    span->set_trace_id(traceIdOf(0xabc, traceLo));
    span->set_span_id(spanIdOf(spanId));
    span->set_name(std::move(name));
    span->set_start_time_unix_nano(1000);
    span->set_end_time_unix_nano(2000);
    return span;
}

// Appends without looking for the key, so repeated keys stay in the request as sent.
inline void addString(google::protobuf::RepeatedPtrField<common::KeyValue>* list, std::string key, std::string value) {
    auto* kv = list->Add();
    kv->set_key(std::move(key));
    kv->mutable_value()->set_string_value(std::move(value));
}

inline Bytes serialize(const google::protobuf::Message& message) {
    std::string s;
    if (!message.SerializeToString(&s)) throw std::runtime_error("serialize");
    return Bytes(s.begin(), s.end());
}

// windowBits: 31 gzip, 15 zlib, -15 raw DEFLATE.
inline Bytes compress(const Bytes& input, int windowBits) {
    const std::string out = skorvel::test::deflated(
        std::string_view(reinterpret_cast<const char*>(input.data()), input.size()), windowBits);
    return Bytes(out.begin(), out.end());
}

inline Bytes gzip(const Bytes& input) { return compress(input, 31); }
inline Bytes zlibWrap(const Bytes& input) { return compress(input, 15); }
inline Bytes rawDeflate(const Bytes& input) { return compress(input, -15); }

inline Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace otlpfixtures
