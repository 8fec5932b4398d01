#pragma once

// The receiver's first decoder for OTLP/HTTP protobuf bodies. Unlike the trace kit's compact
// decoder it keeps everything an export carries: resource and scope, kind, flags and trace state,
// the remote-parent flag, status with its message, events, links and the dropped counts.

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Ingestion/Receiver/PersistedSpanData.h"
#include "Skorvel/Ingestion/Receiver/RichOTLPDecodeError.h"
#include "ZolvaTraceKit/OTLPContentEncoding.h"

namespace skorvel {

using RichOTLPContentEncoding = zolva::tracekit::OTLPContentEncoding;

class RichOTLPRequestDecoder {
 public:
  using Headers = std::map<std::string, std::string>;

  struct Limits {
    std::int64_t maxBodyBytes = 10'485'760;
    std::int64_t maxDecompressedBytes = 52'428'800;
    friend bool operator==(const Limits&, const Limits&) = default;
  };

  RichOTLPRequestDecoder() = default;
  explicit RichOTLPRequestDecoder(Limits limits) : limits(limits) {}

  // Stateless: safe to call from any thread. A failure in any span fails the whole request.
  std::expected<std::vector<PersistedSpanData>, RichOTLPDecodeError> decode(const Headers& headers,
                                                                             std::span<const std::uint8_t> body) const;
  std::expected<std::vector<PersistedSpanData>, RichOTLPDecodeError> decode(const Headers& headers,
                                                                             std::string_view body) const {
    return decode(headers, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
  }

  // An export request in the OTLP/JSON form ({"resourceSpans": [...]}, ids in hex), as SDK
  // exporters send it with a JSON content type.
  // `parserDetail`, when given, receives for a refused export what the JSON parser itself said, for
  // the log (its text names protobuf types).
  std::expected<std::vector<PersistedSpanData>, RichOTLPDecodeError> decodeJsonExport(
      std::string_view json, std::string* parserDetail = nullptr) const;

  // The exact key first, else a key equal ignoring case.
  static const std::string* headerValue(std::string_view name, const Headers& headers);
  static std::expected<RichOTLPContentEncoding, RichOTLPDecodeError> parseEncoding(const Headers& headers);
  // Trace-state text ("a=1,b=2") to entries; invalid members are dropped, a repeated key moves to
  // the end with its new value.
  static zolva::tracekit::TelemetryTraceState parseTraceState(std::string_view text);

  Limits limits;
};

}  // namespace skorvel
