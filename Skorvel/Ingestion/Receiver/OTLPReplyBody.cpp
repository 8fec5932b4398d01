#include "Skorvel/Ingestion/Receiver/OTLPReplyBody.h"

#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Foundation/Unicode.h"
#include "google_rpc_status.pb.h"
#include "otlp_trace_service.pb.h"

namespace skorvel {

namespace {
constexpr std::string_view kJsonType = "application/json";
constexpr std::string_view kProtobufType = "application/x-protobuf";
}  // namespace

OTLPReplyEncoding OTLPReplyBody::encodingFor(std::string_view contentType) {
  const std::string type = platform::foundation::lowercased(platform::foundation::trimWhitespace(contentType));
  const bool protobuf = type.starts_with(kProtobufType) || type.starts_with("application/protobuf");
  return protobuf ? OTLPReplyEncoding::protobuf : OTLPReplyEncoding::json;
}

std::string OTLPReplyBody::jsonObject(std::string_view status, std::string_view message) {
  platform::foundation::JsonWriter writer;
  writer.beginObject();
  writer.member("status", status);
  writer.member("message", message);
  writer.endObject();
  return writer.take();
}

OTLPReplyBody OTLPReplyBody::success(OTLPReplyEncoding encoding, std::string_view message, std::int64_t rejectedSpans) {
  if (encoding == OTLPReplyEncoding::json) return {std::string(kJsonType), jsonObject("ok", message)};
  // Full success is the empty message: no partial_success at all.
  opentelemetry::proto::collector::trace::v1::ExportTraceServiceResponse response;
  if (rejectedSpans > 0) {
    response.mutable_partial_success()->set_rejected_spans(rejectedSpans);
    response.mutable_partial_success()->set_error_message(std::string(message));
  }
  return {std::string(kProtobufType), response.SerializeAsString()};
}

OTLPReplyBody OTLPReplyBody::error(OTLPReplyEncoding encoding, int httpStatus, std::string_view message) {
  if (encoding == OTLPReplyEncoding::json) return {std::string(kJsonType), jsonObject("error", message)};
  google::rpc::Status status;
  status.set_code(statusCode(httpStatus));
  status.set_message(std::string(message));
  return {std::string(kProtobufType), status.SerializeAsString()};
}

std::int32_t OTLPReplyBody::statusCode(int httpStatus) {
  switch (httpStatus) {
    case 200: return 0;   // OK
    case 400: return 3;   // INVALID_ARGUMENT
    case 404: return 5;   // NOT_FOUND
    case 405:
    case 501: return 12;  // UNIMPLEMENTED
    case 408: return 4;   // DEADLINE_EXCEEDED
    case 413: return 8;   // RESOURCE_EXHAUSTED
    case 503: return 14;  // UNAVAILABLE
    default: return 2;    // UNKNOWN
  }
}

}  // namespace skorvel
