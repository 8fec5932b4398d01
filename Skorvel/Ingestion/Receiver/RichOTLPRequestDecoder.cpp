/*
 * Turns an OTLP trace export, as protobuf over HTTP or as JSON, into a flat vector of
 * PersistedSpanData. decode() checks the body size, reads the encoding header, decompresses and
 * parses; decodeJsonExport() rewrites hex ids to base64 before protobuf's JSON parser runs. Both
 * then hand the parsed message to mapRequest(), which walks resources, scopes and spans in order
 * and calls mapSpan() for each span. The first span with an id of the wrong length ends the walk
 * and discards the spans mapped before it, while malformed links and trace-state members are only
 * skipped. No state is kept between calls apart from the limits.
 */
#include "Skorvel/Ingestion/Receiver/RichOTLPRequestDecoder.h"

#include <climits>
#include <optional>

#include <fmt/format.h>
#include <google/protobuf/arena.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/json_util.h>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Ingestion/Receiver/OTLPJsonExportProblem.h"
#include "ZolvaTraceKit/OTLPDecompressor.h"
#include "otlp_trace_service.pb.h"

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;
namespace pbc = opentelemetry::proto::common::v1;
namespace pbt = opentelemetry::proto::trace::v1;
namespace pb = google::protobuf;
using Error = RichOTLPDecodeError;

// Bounds message nesting in decode(). attributeValue() and attributesDictionary() call each other
// once per nested list or map, so this limit also bounds their stack use for protobuf bodies.
constexpr int kRecursionLimit = 100;

// Reads eight bytes, most significant first; the caller must have checked that offset + 8 lies
// within the string. The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended
// over the bits already gathered. Bytes 00 00 00 00 00 00 01 02 give 258.
std::uint64_t readBigEndian(const std::string& bytes, std::size_t offset) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  return v;
}

// The result is in seconds relative to the platform's reference date, not to 1970. Present-day
// inputs, around 1.7e18, lie above 2^53, so the conversion to double rounds them to a multiple of
// 256 ns: two times closer than that may come out equal.
tk::TelemetryDate dateFromUnixNanos(std::uint64_t nanos) {
  return static_cast<double>(nanos) / 1e9 - platform::foundation::kReferenceDateUnixSeconds;
}

tk::TelemetryAttributeValue attributeValue(const pbc::AnyValue& value);

// A repeated key keeps its last value and an empty key is dropped, so the map can hold fewer
// entries than the list. A key sent without a value is kept, with the text "null".
tk::TelemetryAttributes attributesDictionary(const pb::RepeatedPtrField<pbc::KeyValue>& list) {
  tk::TelemetryAttributes map;
  for (const auto& kv : list) {
    if (kv.key().empty()) continue;
    map.insert_or_assign(kv.key(), kv.has_value() ? attributeValue(kv.value())
                                                   : tk::TelemetryAttributeValue::makeString("null"));
  }
  return map;
}

// Lists and maps are converted recursively, an unset value becomes the text "null", and bytes
// become lowercase hex text, so the two bytes 0a ff arrive as "0aff".
tk::TelemetryAttributeValue attributeValue(const pbc::AnyValue& value) {
  using TV = tk::TelemetryAttributeValue;
  switch (value.value_case()) {
    case pbc::AnyValue::kStringValue: return TV::makeString(value.string_value());
    case pbc::AnyValue::kBoolValue: return TV::makeBool(value.bool_value());
    case pbc::AnyValue::kIntValue: return TV::makeInt(value.int_value());
    case pbc::AnyValue::kDoubleValue: return TV::makeDouble(value.double_value());
    case pbc::AnyValue::kArrayValue: {
      std::vector<TV> values;
      values.reserve(static_cast<std::size_t>(value.array_value().values_size()));
      // Depth is bounded by the protobuf reader's nesting limit.
      for (const auto& element : value.array_value().values()) values.push_back(attributeValue(element));
      return TV::makeArray(std::move(values));
    }
    case pbc::AnyValue::kKvlistValue: return TV::makeSet(attributesDictionary(value.kvlist_value().values()));
    case pbc::AnyValue::kBytesValue: {
      const std::string& b = value.bytes_value();
      return TV::makeString(platform::foundation::hexLower(
          std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(b.data()), b.size())));
    }
    case pbc::AnyValue::VALUE_NOT_SET: break;
  }
  return TV::makeString("null");
}

// Accepts 1 to 256 characters from lowercase letters, digits and _ - * /, with at most one @ in
// any position. "tenant@vendor" passes; "a@b@c" and "Vendor" do not.
bool isValidTraceStateKey(std::string_view key) {
  if (key.empty() || key.size() > 256) return false;
  int ats = 0;
  for (char c : key) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '*' || c == '/';
    if (c == '@') {
      ok = true;
      ++ats;
    }
    if (!ok) return false;
  }
  return ats <= 1;
}

// Accepts up to 256 printable ASCII characters other than comma and equals sign. An empty value
// passes, a value ending in a space does not. Bytes above 0x7e fail whether char is signed or not:
// as negative numbers they fall under the first test, otherwise under the second.
bool isValidTraceStateValue(std::string_view value) {
  if (value.size() > 256) return false;
  for (char c : value) {
    if (c < 0x20 || c > 0x7e || c == ',' || c == '=') return false;
  }
  return value.empty() || value.back() != ' ';
}

// Holds the attributes twice: inside the resource, which each span stores, and as a plain map,
// which mapSpan() merges into the span's own attributes.
struct ResourceModel {
  tk::TelemetryResource resource;
  tk::TelemetryAttributes attributes;
};

ResourceModel mapResource(const pbt::ResourceSpans& entry) {
  tk::TelemetryAttributes a = attributesDictionary(entry.resource().attributes());
  // The dropped count and the schema URL travel on as extra attributes, written after the sender's
  // own so that they replace any sent under the same names. A zero count or an empty URL adds
  // nothing.
  if (entry.resource().dropped_attributes_count() != 0) {
    a.insert_or_assign("otel.resource.dropped_attributes_count",
                       tk::TelemetryAttributeValue::makeInt(entry.resource().dropped_attributes_count()));
  }
  if (!entry.schema_url().empty()) {
    a.insert_or_assign("otel.resource.schema_url", tk::TelemetryAttributeValue::makeString(entry.schema_url()));
  }
  return ResourceModel{tk::TelemetryResource{a}, a};
}

tk::TelemetryScope mapInstrumentationScope(const pbt::ScopeSpans& entry) {
  tk::TelemetryScope scope;
  // With neither a scope nor a schema URL the default scope is returned. With only a URL,
  // entry.scope() yields protobuf's empty default message, so the reads below still work and the
  // name stays empty.
  if (!entry.has_scope() && entry.schema_url().empty()) return scope;
  const auto& s = entry.scope();
  tk::TelemetryAttributes a = attributesDictionary(s.attributes());
  if (s.dropped_attributes_count() != 0) {
    a.insert_or_assign("otel.scope.dropped_attributes_count", tk::TelemetryAttributeValue::makeInt(s.dropped_attributes_count()));
  }
  scope.name = s.name();
  if (!s.version().empty()) scope.version = s.version();
  if (!entry.schema_url().empty()) scope.schemaUrl = entry.schema_url();
  if (!a.empty()) scope.attributes = std::move(a);
  return scope;
}

// Only the error status carries text, and a missing message becomes "error". A message sent with
// another code is not lost: mapSpan() stores it as an attribute. Unknown codes count as unset.
tk::TelemetryStatus mapStatus(const pbt::Status& status) {
  switch (status.code()) {
    case pbt::Status::STATUS_CODE_OK: return tk::TelemetryStatus::ok();
    case pbt::Status::STATUS_CODE_ERROR:
      return tk::TelemetryStatus::error(status.message().empty() ? std::string("error") : status.message());
    default: return tk::TelemetryStatus::unset();
  }
}

// Takes the OTLP enum as a plain number, because proto3 passes on values it doesn't know.
// Unspecified (0), internal (1) and unknown numbers all become internal.
tk::TelemetrySpanKind mapKind(int kind) {
  switch (kind) {
    case 2: return tk::TelemetrySpanKind::server;
    case 3: return tk::TelemetrySpanKind::client;
    case 4: return tk::TelemetrySpanKind::producer;
    case 5: return tk::TelemetrySpanKind::consumer;
    default: return tk::TelemetrySpanKind::internal;
  }
}

// Both bits must be set: 0x100 says that remoteness is known, 0x200 that the context is remote.
// Flags 0x301 therefore mean remote, while 0x101 and 0x201 do not.
constexpr std::uint32_t kRemoteParentBits = 0x300;

// Where a span stands in its request; named as OTLP/JSON names it only for a span that fails.
struct SpanPosition {
  std::size_t resource = 0;
  std::size_t scope = 0;
  std::size_t span = 0;
};

// "resourceSpans[0].scopeSpans[0].spans[2].traceId: expected 16 bytes, got 3": the field as
// OTLP/JSON names it, for the sender.
std::unexpected<Error> wrongIdLength(const SpanPosition& at, std::string_view field, std::size_t expected,
                                     std::size_t actual) {
  return std::unexpected(Error::malformedData(fmt::format("resourceSpans[{}].scopeSpans[{}].spans[{}].{}: expected "
                                                          "{} bytes, got {}",
                                                          at.resource, at.scope, at.span, field, expected, actual)));
}

// The id lengths are checked before anything is built, since readBigEndian() relies on them. An
// empty parent id means the span has no parent; one of any length other than 0 or 8 fails the
// span, and with it the request.
std::expected<PersistedSpanData, Error> mapSpan(const pbt::Span& span, const ResourceModel& resource,
                                                const tk::SharedTelemetryScope& scope, const SpanPosition& at) {
  if (span.trace_id().size() != 16) return wrongIdLength(at, "traceId", 16, span.trace_id().size());
  if (span.span_id().size() != 8) return wrongIdLength(at, "spanId", 8, span.span_id().size());
  std::optional<tk::TelemetrySpanId> parent;
  if (!span.parent_span_id().empty()) {
    if (span.parent_span_id().size() != 8) return wrongIdLength(at, "parentSpanId", 8, span.parent_span_id().size());
    parent = tk::TelemetrySpanId{readBigEndian(span.parent_span_id(), 0)};
  }

  PersistedSpanData out;
  out.traceId = {readBigEndian(span.trace_id(), 0), readBigEndian(span.trace_id(), 8)};
  out.spanId = {readBigEndian(span.span_id(), 0)};
  out.parentSpanId = parent;

  tk::TelemetryAttributes m = attributesDictionary(span.attributes());
  if (span.dropped_attributes_count() != 0) {
    m.insert_or_assign("otel.span.dropped_attributes_count", tk::TelemetryAttributeValue::makeInt(span.dropped_attributes_count()));
  }
  // try_emplace leaves existing keys alone, so a span's own attribute wins over a resource
  // attribute of the same name.
  for (const auto& [key, value] : resource.attributes) m.try_emplace(key, value);

  out.kind = mapKind(span.kind());
  out.traceFlags = {static_cast<std::uint8_t>(span.flags() & 0xff)};
  out.traceState = RichOTLPRequestDecoder::parseTraceState(span.trace_state());
  // The flags count only when a parent id was sent; a span without a parent is never marked as
  // having a remote one.
  out.hasRemoteParent = parent.has_value() && (span.flags() & kRemoteParentBits) == kRemoteParentBits;
  out.status = mapStatus(span.status());
  // Kept for every status code. An attribute already present under this name wins, including one
  // merged from the resource above.
  if (!span.status().message().empty() && !m.contains("otel.status.message")) {
    m.emplace("otel.status.message", tk::TelemetryAttributeValue::makeString(span.status().message()));
  }

  out.events.reserve(static_cast<std::size_t>(span.events_size()));
  for (const auto& event : span.events()) {
    tk::TelemetrySpan::Event e;
    e.name = event.name();
    e.timestamp = dateFromUnixNanos(event.time_unix_nano());
    e.attributes = attributesDictionary(event.attributes());
    if (event.dropped_attributes_count() != 0) {
      e.attributes.insert_or_assign("otel.event.dropped_attributes_count",
                                    tk::TelemetryAttributeValue::makeInt(event.dropped_attributes_count()));
    }
    out.events.push_back(std::move(e));
  }

  std::int64_t skippedLinks = 0;
  for (const auto& link : span.links()) {
    // Unlike the span's own ids, a bad link id costs only that link. It is counted, so that the
    // total below still includes it.
    if (link.trace_id().size() != 16 || link.span_id().size() != 8) {
      ++skippedLinks;
      continue;
    }
    tk::TelemetrySpan::Link l;
    l.context.traceId = {readBigEndian(link.trace_id(), 0), readBigEndian(link.trace_id(), 8)};
    l.context.spanId = {readBigEndian(link.span_id(), 0)};
    l.context.traceFlags = {static_cast<std::uint8_t>(link.flags() & 0xff)};
    l.context.traceState = RichOTLPRequestDecoder::parseTraceState(link.trace_state());
    l.context.isRemote = (link.flags() & kRemoteParentBits) == kRemoteParentBits;
    l.attributes = attributesDictionary(link.attributes());
    if (link.dropped_attributes_count() != 0) {
      l.attributes.insert_or_assign("otel.link.dropped_attributes_count",
                                    tk::TelemetryAttributeValue::makeInt(link.dropped_attributes_count()));
    }
    out.links.push_back(std::move(l));
  }

  out.name = span.name();
  out.startTime = dateFromUnixNanos(span.start_time_unix_nano());
  out.endTime = dateFromUnixNanos(span.end_time_unix_nano());
  // Totals cover what the sender recorded, not just what is stored. Four links, one of them with a
  // 3-byte id, and a dropped count of 2 give 3 + 2 + 1 = 6.
  out.totalRecordedEvents = static_cast<std::int64_t>(out.events.size()) + span.dropped_events_count();
  out.totalRecordedLinks = static_cast<std::int64_t>(out.links.size()) + span.dropped_links_count() + skippedLinks;
  // Counts the attributes as sent, before duplicates collapse, and leaves out the resource
  // attributes and the otel.* entries added here. Three sent and two dropped give 5 even if the
  // stored map is larger.
  out.totalAttributeCount = static_cast<std::int64_t>(span.attributes_size()) + span.dropped_attributes_count();
  out.attributes = std::move(m);
  out.resource = resource.resource;
  out.instrumentationScope = scope;
  out.hasEnded = true;
  return out;
}

using ExportRequest = opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest;

// Counts the spans first so that the result vector is allocated once. The position is advanced
// only after a span was mapped, so an error names the span that caused it.
std::expected<std::vector<PersistedSpanData>, Error> mapRequest(const ExportRequest& r) {
  const ExportRequest* request = &r;
  std::size_t total = 0;
  for (const auto& rs : request->resource_spans()) {
    for (const auto& ss : rs.scope_spans()) total += static_cast<std::size_t>(ss.spans_size());
  }
  std::vector<PersistedSpanData> out;
  out.reserve(total);
  SpanPosition at;
  for (const auto& rs : request->resource_spans()) {
    ResourceModel resource = mapResource(rs);
    // Scope and span indices count within their enclosing list, so each restarts at zero: the
    // first span of a second scope is scopeSpans[1].spans[0].
    at.scope = 0;
    for (const auto& ss : rs.scope_spans()) {
      const tk::SharedTelemetryScope scope = mapInstrumentationScope(ss);
      at.span = 0;
      for (const auto& span : ss.spans()) {
        auto mapped = mapSpan(span, resource, scope, at);
        if (!mapped) return std::unexpected(mapped.error());
        out.push_back(std::move(*mapped));
        ++at.span;
      }
      ++at.scope;
    }
    ++at.resource;
  }
  return out;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// OTLP/JSON writes ids as hex where the protobuf JSON mapping expects base64.
std::string hexIdsToBase64(std::string_view json) {
  // Works on the text without parsing it, and copies everything but the id values unchanged.
  // "spanId":"0102030405060708" becomes "spanId":"AQIDBAUGBwg=". Ids of the usual lengths shrink
  // (32 hex digits to 24 characters), so the reserved size normally suffices.
  std::string out;
  out.reserve(json.size());
  std::size_t pos = 0;
  while (pos < json.size()) {
    std::size_t next = std::string::npos;
    std::size_t keyLength = 0;
    // Finds the earliest of the three keys from pos on. A key that isn't found gives npos, the
    // largest value, and so never wins the comparison. The quotes are part of the search text, so
    // longer names that contain a key don't match.
    for (std::string_view key : {"\"traceId\"", "\"spanId\"", "\"parentSpanId\""}) {
      std::size_t at = json.find(key, pos);
      if (at < next) {
        next = at;
        keyLength = key.size();
      }
    }
    if (next == std::string::npos) break;
    std::size_t p = next + keyLength;
    while (p < json.size() && (json[p] == ' ' || json[p] == '\t' || json[p] == '\n' || json[p] == '\r')) ++p;
    // Without a colon the match was a string value, as in {"key":"traceId"}. It is copied as it
    // stands and the search goes on behind it.
    if (p >= json.size() || json[p] != ':') {
      out.append(json.substr(pos, p - pos));
      pos = p;
      continue;
    }
    ++p;
    while (p < json.size() && (json[p] == ' ' || json[p] == '\t' || json[p] == '\n' || json[p] == '\r')) ++p;
    // A value that isn't a string, such as null, is left for the parser.
    if (p >= json.size() || json[p] != '"') {
      out.append(json.substr(pos, p - pos));
      pos = p;
      continue;
    }
    std::size_t start = p + 1;
    std::size_t end = start;
    while (end < json.size() && isHexDigit(json[end])) ++end;
    out.append(json.substr(pos, start - pos));
    // Converted only if hex digits fill the whole string and come in pairs. Other text, such as
    // "abc" or "12-34", is kept as sent and left to the parser and the length checks in mapSpan().
    auto bytes = (end < json.size() && json[end] == '"' && (end - start) % 2 == 0)
                     ? platform::foundation::parseHex(json.substr(start, end - start))
                     : std::nullopt;
    if (bytes) {
      out.append(platform::foundation::base64Encode(std::span<const std::uint8_t>(*bytes)));
    } else {
      out.append(json.substr(start, end - start));
    }
    // The closing quote has not been copied yet; the next round or the final append takes it
    // along.
    pos = end;
  }
  out.append(json.substr(pos));
  return out;
}

auto parseJsonExport(std::string_view json, ExportRequest& request) {
  pb::util::JsonParseOptions options;
  // Fields this schema doesn't know are skipped instead of failing the export.
  options.ignore_unknown_fields = true;
  return pb::util::JsonStringToMessage(hexIdsToBase64(json), &request, options);
}

}  // namespace

std::expected<std::vector<PersistedSpanData>, RichOTLPDecodeError> RichOTLPRequestDecoder::decodeJsonExport(
    std::string_view json, std::string* parserDetail) const {
  // Checked before hexIdsToBase64() and the parser build their own copies of the text.
  if (static_cast<std::int64_t>(json.size()) > limits.maxDecompressedBytes) {
    Error error = Error::Case(Error::DecompressedSizeLimitExceeded{limits.maxDecompressedBytes});
    if (parserDetail) *parserDetail = error.description();
    return std::unexpected(std::move(error));
  }
  ExportRequest request;
  // The parser's own text names protobuf types; the sender is told the field in its own terms.
  if (const auto status = parseJsonExport(json, request); !status.ok()) {
    if (parserDetail) *parserDetail = std::string(status.message());
    return std::unexpected(Error::malformedData(otlpJsonExportProblem(json)));
  }
  // A wrong id length surfaces only here, after a successful parse. The sender gets a text worked
  // out from the original JSON, while parserDetail receives mapSpan()'s own message.
  auto records = mapRequest(request);
  if (!records) {
    if (parserDetail) *parserDetail = records.error().description();
    return std::unexpected(Error::malformedData(otlpJsonExportProblem(json)));
  }
  return records;
}

// The pointer refers into the caller's map and is valid only as long as that entry. If several
// keys differ only in case and none matches exactly, the first in map order is taken.
const std::string* RichOTLPRequestDecoder::headerValue(std::string_view name, const Headers& headers) {
  if (auto it = headers.find(std::string(name)); it != headers.end()) return &it->second;
  const std::string lowered = platform::foundation::lowercased(name);
  for (const auto& [key, value] : headers) {
    if (platform::foundation::lowercased(key) == lowered) return &value;
  }
  return nullptr;
}

std::expected<RichOTLPContentEncoding, RichOTLPDecodeError> RichOTLPRequestDecoder::parseEncoding(
    const Headers& headers) {
  const std::string* value = headerValue("content-encoding", headers);
  if (value == nullptr || value->empty()) return RichOTLPContentEncoding::identity;
  std::vector<std::string> pieces;
  std::string_view rest = *value;
  while (true) {
    std::size_t comma = rest.find(',');
    std::string_view piece = rest.substr(0, comma);
    if (!piece.empty()) {
      pieces.push_back(platform::foundation::lowercased(platform::foundation::trimWhitespace(piece)));
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Exactly one encoding is accepted. "gzip," passes because the empty piece is dropped; "gzip,
  // deflate" is refused with the full header text, and so is a lone comma, which leaves no piece.
  if (pieces.size() != 1) return std::unexpected(Error::Case(Error::UnsupportedEncoding{*value}));
  const std::string& p = pieces.front();
  if (p == "gzip" || p == "x-gzip") return RichOTLPContentEncoding::gzip;
  if (p == "deflate") return RichOTLPContentEncoding::deflate;
  if (p == "identity") return RichOTLPContentEncoding::identity;
  return std::unexpected(Error::Case(Error::UnsupportedEncoding{p}));
}

zolva::tracekit::TelemetryTraceState RichOTLPRequestDecoder::parseTraceState(std::string_view text) {
  tk::TelemetryTraceState state;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view member = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    // Splits at the first equals sign, so "a=b=c" gives the value "b=c", which the value check
    // then rejects.
    std::size_t eq = member.find('=');
    if (member.empty() || eq == std::string_view::npos) continue;
    std::string_view key = platform::foundation::trimWhitespace(member.substr(0, eq));
    std::string_view value = platform::foundation::trimWhitespace(member.substr(eq + 1));
    if (!isValidTraceStateKey(key) || !isValidTraceStateValue(value)) continue;
    // Runs only after validation, so an invalid repeat leaves the earlier entry in place:
    // "a=1,b=2,a=3" gives b=2, a=3, but "a=1,a=x=y" keeps a=1.
    std::erase_if(state.entries, [&](const tk::TelemetryTraceStateEntry& e) { return e.key == key; });
    state.entries.push_back({std::string(key), std::string(value)});
  }
  return state;
}

// The order matters: the received size is checked before any work is done, and the encoding must
// be known before decompressing.
std::expected<std::vector<PersistedSpanData>, RichOTLPDecodeError> RichOTLPRequestDecoder::decode(
    const Headers& headers, std::span<const std::uint8_t> body) const {
  if (static_cast<std::int64_t>(body.size()) > limits.maxBodyBytes) {
    return std::unexpected(Error::Case(
        Error::CompressedSizeLimitExceeded{static_cast<std::int64_t>(body.size()), limits.maxBodyBytes}));
  }
  auto encoding = parseEncoding(headers);
  if (!encoding) return std::unexpected(encoding.error());
  // The kit's decompressor takes several gzip members and zlib-wrapped deflate bodies as well.
  auto data = tk::OTLPDecompressor::decompress(body, *encoding, limits.maxDecompressedBytes);
  if (!data) return std::unexpected(data.error());
  // CodedInputStream takes its length as an int, so a larger size would not survive the cast
  // below. This matters when maxDecompressedBytes is set above INT_MAX.
  if (data->size() > static_cast<std::size_t>(INT_MAX)) {
    return std::unexpected(Error::Case(Error::InvalidProtobuf{"message larger than 2 GiB"}));
  }

  // The arena owns the parsed message and frees it on return, so mapRequest() has to finish its
  // work before this function ends.
  pb::Arena arena;
  auto* request = pb::Arena::CreateMessage<opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest>(&arena);
  pb::io::CodedInputStream input(data->data(), static_cast<int>(data->size()));
  input.SetRecursionLimit(kRecursionLimit);
  bool parsed = false;
  {
    // Keeps protobuf from logging each malformed body; the caller gets an error instead. The block
    // limits the silence to the parse.
    pb::LogSilencer quiet;
    // Parsing can stop early at an end-group tag and still report success; the second test refuses
    // a body with such a tail.
    parsed = request->ParseFromCodedStream(&input) && input.ConsumedEntireMessage();
  }
  if (!parsed) {
    return std::unexpected(Error::Case(Error::InvalidProtobuf{"the body is not an OTLP trace export request"}));
  }

  return mapRequest(*request);
}

}  // namespace skorvel
