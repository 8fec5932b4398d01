#pragma once

// The bodies of the receiver's replies. OTLP/HTTP exporters read a reply in the encoding of their
// request: a protobuf request is answered with an encoded ExportTraceServiceResponse (or, for an
// error, a google.rpc.Status), anything else with the receiver's JSON object.

#include <cstdint>
#include <string>
#include <string_view>

namespace skorvel {

enum class OTLPReplyEncoding { json, protobuf };

struct OTLPReplyBody {
  std::string contentType;
  std::string bytes;

  // The encoding that answers a request of this Content-Type.
  static OTLPReplyEncoding encodingFor(std::string_view contentType);

  // Every span stored but `rejectedSpans`; `message` says what was done (JSON) or, with spans
  // rejected, why (protobuf `partial_success.error_message`).
  static OTLPReplyBody success(OTLPReplyEncoding encoding, std::string_view message, std::int64_t rejectedSpans = 0);
  static OTLPReplyBody error(OTLPReplyEncoding encoding, int httpStatus, std::string_view message);

  // {"status": ..., "message": ...}
  static std::string jsonObject(std::string_view status, std::string_view message);
  // The gRPC status code that stands for an HTTP status in a google.rpc.Status.
  static std::int32_t statusCode(int httpStatus);
};

}  // namespace skorvel
