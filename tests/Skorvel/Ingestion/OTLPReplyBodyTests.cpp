// The reply bodies in both encodings, read back with the protobuf messages the decoder uses.
#include "Skorvel/Ingestion/Receiver/OTLPReplyBody.h"

#include <gtest/gtest.h>

#include "google_rpc_status.pb.h"
#include "otlp_trace_service.pb.h"

namespace skorvel {
namespace {

using ExportResponse = opentelemetry::proto::collector::trace::v1::ExportTraceServiceResponse;

TEST(OTLPReplyBody, TheRequestsContentTypeChoosesTheEncoding) {
  // Matching has to ignore letter case, surrounding blanks and parameters after the semicolon: "
  // Application/X-Protobuf; charset=binary" still selects protobuf. An empty or unrelated type
  // falls back to JSON.
  const std::pair<const char*, OTLPReplyEncoding> cases[] = {
      {"application/x-protobuf", OTLPReplyEncoding::protobuf},
      {" Application/X-Protobuf; charset=binary", OTLPReplyEncoding::protobuf},
      {"application/protobuf", OTLPReplyEncoding::protobuf},
      {"application/json", OTLPReplyEncoding::json},
      {"application/json; charset=utf-8", OTLPReplyEncoding::json},
      {"", OTLPReplyEncoding::json},
      {"text/plain", OTLPReplyEncoding::json},
  };
  for (const auto& [type, encoding] : cases) EXPECT_EQ(OTLPReplyBody::encodingFor(type), encoding) << type;
}

TEST(OTLPReplyBody, FullSuccessIsTheEmptyResponse) {
  const OTLPReplyBody body = OTLPReplyBody::success(OTLPReplyEncoding::protobuf, "Ingested 3 span(s)");
  EXPECT_EQ(body.contentType, "application/x-protobuf");
  // A protobuf message with no fields set serializes to zero bytes, so the "Ingested 3 span(s)"
  // text must not reach the wire. Setting partial_success, even to an empty submessage, would add
  // bytes and break this.
  EXPECT_EQ(body.bytes, "");
  ExportResponse response;
  ASSERT_TRUE(response.ParseFromString(body.bytes));
  EXPECT_FALSE(response.has_partial_success());
}

TEST(OTLPReplyBody, RejectedSpansArePartialSuccessWithTheReason) {
  // The third argument is the rejected count; a nonzero one makes the text travel as
  // error_message, unlike in the full success case.
  const OTLPReplyBody body = OTLPReplyBody::success(OTLPReplyEncoding::protobuf, "2 spans had no trace id", 2);
  ExportResponse response;
  ASSERT_TRUE(response.ParseFromString(body.bytes));
  ASSERT_TRUE(response.has_partial_success());
  EXPECT_EQ(response.partial_success().rejected_spans(), 2);
  EXPECT_EQ(response.partial_success().error_message(), "2 spans had no trace id");
}

TEST(OTLPReplyBody, ErrorsAreStatusMessagesWithTheirText) {
  // Pairs of HTTP status and expected google.rpc code, e.g. 413 gives 8 (RESOURCE_EXHAUSTED). 405
  // and 501 share 12, and 418 shows an unmapped status becoming 2 (UNKNOWN).
  const std::pair<int, int> codes[] = {{400, 3}, {404, 5}, {405, 12}, {408, 4}, {413, 8}, {501, 12}, {503, 14}, {418, 2}};
  for (const auto& [http, grpc] : codes) {
    const OTLPReplyBody body = OTLPReplyBody::error(OTLPReplyEncoding::protobuf, http, "Request too large");
    EXPECT_EQ(body.contentType, "application/x-protobuf");
    google::rpc::Status status;
    ASSERT_TRUE(status.ParseFromString(body.bytes)) << http;
    EXPECT_EQ(status.code(), grpc) << http;
    EXPECT_EQ(status.message(), "Request too large") << http;
  }
}

TEST(OTLPReplyBody, JsonRepliesKeepTheirObject) {
  const OTLPReplyBody ok = OTLPReplyBody::success(OTLPReplyEncoding::json, "Ingested 1 span(s)", 0);
  EXPECT_EQ(ok.contentType, "application/json");
  // The j delimiter is needed because the text contains )" after "span(s", which would end a plain
  // raw string early.
  EXPECT_EQ(ok.bytes, R"j({"status":"ok","message":"Ingested 1 span(s)"})j");
  const OTLPReplyBody error = OTLPReplyBody::error(OTLPReplyEncoding::json, 400, "a\"b");
  // The quote in the input a"b must come out backslash-escaped, or the JSON string would end
  // early.
  EXPECT_EQ(error.bytes, R"({"status":"error","message":"a\"b"})");
}

}  // namespace
}  // namespace skorvel
