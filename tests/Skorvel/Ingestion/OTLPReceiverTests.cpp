#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IngestionTestSupport.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Foundation/Json.h"
#include "ZolvaTraceKit/AttributeTextSlabs.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "tests/support/OTLPExportRequest.h"
#include "tests/support/PlainErrorText.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace tk = zolva::tracekit;
namespace pf = platform::foundation;
using skorvel::test::isPlainErrorText;

// The message of a JSON answer, or "<code>: <message>" of a protobuf one.
std::string answerText(const std::string& reply) {
  if (reply.find("Content-Type: application/x-protobuf") != std::string::npos) return protobufAnswer(reply);
  auto document = pf::JsonDocument::parse(replyBody(reply));
  if (!document) return "<not JSON> " + replyBody(reply);
  return std::string(pf::jsonString(document->root(), "message").value_or("<no message>"));
}

std::string otlpJson(std::string_view span) {
  return R"({"resourceSpans":[{"scopeSpans":[{"spans":[)" + std::string(span) + "]}]}]}";
}

constexpr std::string_view kIds = R"("traceId":"5b8efff798038103d269b633813fc60c","spanId":"eee19b7ec3c1b174")";

class OTLPReceiverTest : public ::testing::Test {
 protected:
  void startReceiver(OTLPReceiverConfiguration config = {}) {
    config.port = 0;
    if (config.tracesDirectoryURL.empty()) config.tracesDirectoryURL = dir.path() / "nested" / "traces";
    OTLPReceiverEnvironment env;
    env.mainExecutor = &main;
    env.writeLogLine = [this](std::string line) { logLines.push_back(std::move(line)); };
    receiver = OTLPReceiver::make(config, env);
    receiver->onTracesReceived = [this] { ++arrivals; };
    receiver->onLifecycleStateChange = [this](const OTLPReceiver::LifecycleState& s) { states.push_back(s); };
    ASSERT_TRUE(receiver->start().has_value());
    ASSERT_TRUE(main.runUntil([&] { return !states.empty(); }));
    ASSERT_EQ(states.front().kind, OTLPReceiver::LifecycleState::Kind::ready);
    port = receiver->boundPort();
    ASSERT_NE(port, 0);
  }

  void TearDown() override {
    if (receiver) receiver->stop();
    main.runUntilIdle();
  }

  std::vector<std::string> traceFiles() const { return dir.fileNames("nested/traces"); }
  std::size_t storedSpanCount() const {
    std::size_t count = 0;
    for (const auto& name : traceFiles()) {
      auto spans = tk::TraceDecoder{}.decodeSpans(readFile(dir.path() / "nested" / "traces" / name));
      EXPECT_TRUE(spans.has_value()) << name;
      if (spans) count += spans->size();
    }
    return count;
  }

  TempDir dir;
  platform::concurrency::ManualExecutor main;
  std::shared_ptr<OTLPReceiver> receiver;
  std::vector<std::string> logLines;
  std::vector<OTLPReceiver::LifecycleState> states;
  int arrivals = 0;
  std::uint16_t port = 0;
};

TEST_F(OTLPReceiverTest, GzipProtobufRequestBecomesOneTraceFile) {
  startReceiver();
  EXPECT_TRUE(receiver->isRunning());
  EXPECT_EQ(logLines.front(), "[INFO] otlp.receiver started on port " + std::to_string(port));

  std::string body = gzip(exportRequest(3));
  std::string reply = roundTrip(port, {post(body, "Content-Type: application/x-protobuf\r\nContent-Encoding: gzip\r\n")});
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 200 OK");
  EXPECT_EQ(protobufAnswer(reply), "ok");
  EXPECT_NE(reply.find("Content-Type: application/x-protobuf\r\n"), std::string::npos);
  EXPECT_NE(reply.find("Connection: keep-alive\r\n"), std::string::npos);

  auto files = traceFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::all_of(files[0].begin(), files[0].end(), [](char c) { return c >= '0' && c <= '9'; }));
  std::string content = readFile(dir.path() / "nested" / "traces" / files[0]);
  ASSERT_FALSE(content.empty());
  EXPECT_EQ(content.back(), ',');
  auto spans = tk::TraceDecoder{}.decodeSpans(content);
  ASSERT_TRUE(spans.has_value()) << spans.error().description();
  ASSERT_EQ(spans->size(), 3u);
  EXPECT_EQ((*spans)[0].name, "span-0");
  EXPECT_EQ((*spans)[1].parentSpanId, tk::TelemetrySpanId{1});
  EXPECT_EQ((*spans)[2].kind, tk::TelemetrySpanKind::client);
  EXPECT_EQ((*spans)[0].traceId, (tk::TelemetryTraceId{0xAABB, 0x0102}));
  EXPECT_EQ(*(*spans)[0].attributes.at("service.name").asString(), "svc");
  EXPECT_DOUBLE_EQ((*spans)[0].startTime, 1'700'000'000.0 - 978'307'200.0);

  ASSERT_TRUE(main.runUntil([&] { return arrivals == 1; }));
}

TEST_F(OTLPReceiverTest, JsonBodyIsStoredAndEmptyArrayWritesNothing) {
  startReceiver();
  tk::TelemetrySpan span;
  span.traceId = {1, 2};
  span.spanId = {3};
  span.name = "json-span";
  span.startTime = 100;
  span.endTime = 101;
  span.hasEnded = true;
  std::string body = *tk::encodeTelemetrySpans({span});
  std::string reply = roundTrip(port, {post(body, "content-type: Application/JSON; charset=utf-8\r\n")});
  EXPECT_EQ(replyBody(reply), R"j({"status":"ok","message":"Ingested 1 span(s)"})j");
  ASSERT_EQ(traceFiles().size(), 1u);
  auto spans = tk::TraceDecoder{}.decodeSpans(readFile(dir.path() / "nested" / "traces" / traceFiles()[0]));
  ASSERT_TRUE(spans.has_value());
  EXPECT_EQ(spans->at(0), span);

  reply = roundTrip(port, {post("[]", "Content-Type: application/json\r\n")});
  EXPECT_EQ(replyBody(reply), R"({"status":"ok","message":"No spans to ingest"})");
  EXPECT_EQ(traceFiles().size(), 1u);
  ASSERT_TRUE(main.runUntil([&] { return arrivals == 1; }));
  main.runUntilIdle();
  EXPECT_EQ(arrivals, 1);
}

TEST_F(OTLPReceiverTest, OtlpJsonExportFromAnSdkIsAccepted) {
  startReceiver();
  const std::string body = R"({"resourceSpans":[{"resource":{"attributes":[{"key":"service.name","value":{"stringValue":"sdk-app"}}]},
    "scopeSpans":[{"scope":{"name":"sdk"},"spans":[{"traceId":"5B8EFFF798038103D269B633813FC60C","spanId":"EEE19B7EC3C1B174",
    "parentSpanId":"","name":"chat","kind":3,"startTimeUnixNano":"1700000000000000000","endTimeUnixNano":"1700000001000000000",
    "attributes":[{"key":"gen_ai.usage.input_tokens","value":{"intValue":"42"}}],"status":{"code":2,"message":"boom"},
    "unknownField":1}]}]}]})";
  std::string reply = roundTrip(port, {post(body, "Content-Type: application/json\r\n")});
  EXPECT_EQ(replyBody(reply), R"j({"status":"ok","message":"Ingested 1 span(s)"})j");
  ASSERT_EQ(traceFiles().size(), 1u);
  auto spans = tk::TraceDecoder{}.decodeSpans(readFile(dir.path() / "nested" / "traces" / traceFiles()[0]));
  ASSERT_TRUE(spans.has_value());
  const auto& span = spans->at(0);
  EXPECT_EQ(span.traceId.text(), "5b8efff798038103d269b633813fc60c");
  EXPECT_EQ(span.spanId.text(), "eee19b7ec3c1b174");
  EXPECT_FALSE(span.parentSpanId.has_value());
  EXPECT_EQ(span.kind, tk::TelemetrySpanKind::client);
  EXPECT_EQ(*span.attributes.at("gen_ai.usage.input_tokens").asInt(), 42);
  EXPECT_EQ(*span.attributes.at("service.name").asString(), "sdk-app");
  EXPECT_EQ(span.status, tk::TelemetryStatus::error("boom"));

  reply = roundTrip(port, {post(R"({"resourceSpans":[{"scopeSpans":[{"spans":[{"traceId":"ab","spanId":"cd"}]}]}]})",
                                "Content-Type: application/json\r\n")});
  EXPECT_TRUE(replyBody(reply).starts_with(R"({"status":"error","message":"Failed to decode spans: )")) << reply;
}

TEST_F(OTLPReceiverTest, RequestArrivingInPiecesIsAnsweredOnceComplete) {
  startReceiver();
  std::string request = post(exportRequest(2), "Content-Type: application/x-protobuf\r\n");
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < request.size(); i += 7) pieces.push_back(request.substr(i, 7));
  std::string reply = roundTrip(port, pieces);
  EXPECT_EQ(protobufAnswer(reply), "ok");
  EXPECT_EQ(storedSpanCount(), 2u);
}

// A request's decoded spans are gone once it is answered; the slabs their texts were packed into go
// with them rather than staying with the request threads, which idle on after the receiver stops.
TEST_F(OTLPReceiverTest, AnsweredRequestsLeaveNoTextSlabsBehind) {
  startReceiver();
  const std::size_t before = tk::liveTextSlabCount();
  // 40 KB of texts of 400 bytes: more than one slab a request.
  const std::string body = skorvel::test::syntheticExportRequest(7, 20, "slabs", [](auto& span, int i) {
    for (int a = 0; a < 5; ++a) {
      auto* attribute = span.add_attributes();
      attribute->set_key("gen_ai.prompt." + std::to_string(a));
      attribute->mutable_value()->set_string_value(std::string(400, static_cast<char>('a' + (i + a) % 26)));
    }
  });
  for (int request = 0; request < 8; ++request) {
    ASSERT_EQ(statusLine(roundTrip(port, {post(body, "Content-Type: application/x-protobuf\r\n")})), "HTTP/1.1 200 OK");
  }
  // A request thread ends its job a moment after the answer leaves.
  for (int wait = 0; wait < 200 && tk::liveTextSlabCount() != before; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(tk::liveTextSlabCount(), before);
  receiver->stop();
  EXPECT_EQ(tk::liveTextSlabCount(), before);
}

struct RouteCase {
  const char* name;
  std::string request;
  bool halfClose;
  const char* status;
  const char* message;
};

TEST_F(OTLPReceiverTest, ErrorRoutesAndTheirMessages) {
  startReceiver();
  const std::string protobuf = exportRequest(1);
  const std::vector<RouteCase> cases = {
      {"get", "GET /v1/traces HTTP/1.1\r\n\r\n", false, "HTTP/1.1 405 Method Not Allowed", "Method not allowed"},
      {"lower-case method", post(protobuf, "", "/v1/traces", "post"), false, "HTTP/1.1 405 Method Not Allowed",
       "Method not allowed"},
      {"other path", post(protobuf, "", "/v1/metrics"), false, "HTTP/1.1 404 Not Found",
       "Not found. Use POST \\/v1\\/traces"},
      {"trailing slash", post(protobuf, "", "/v1/traces/"), false, "HTTP/1.1 404 Not Found",
       "Not found. Use POST \\/v1\\/traces"},
      {"query", post(protobuf, "", "/v1/traces?x=1"), false, "HTTP/1.1 404 Not Found",
       "Not found. Use POST \\/v1\\/traces"},
      {"header encoding", "POST /v1/traces HTTP/1.1\r\nX: \xff\xfe\r\n\r\n", false, "HTTP/1.1 400 Bad Request",
       "Invalid header encoding"},
      {"request line", "POST\r\n\r\n", false, "HTTP/1.1 400 Bad Request", "Malformed request line"},
      {"empty head", "\r\n\r\n", false, "HTTP/1.1 400 Bad Request", "Malformed request line"},
      {"incomplete", "POST /v1/traces HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", true, "HTTP/1.1 400 Bad Request",
       "Incomplete request"},
      {"letters as length", "POST /v1/traces HTTP/1.1\r\nContent-Length: abc\r\n\r\n", false,
       "HTTP/1.1 400 Bad Request", "Invalid Content-Length"},
      {"negative length", "POST /v1/traces HTTP/1.1\r\nContent-Length: -3\r\n\r\n", false, "HTTP/1.1 400 Bad Request",
       "Invalid Content-Length"},
      {"huge length", "POST /v1/traces HTTP/1.1\r\nContent-Length: 123456789012345678901234567890\r\n\r\n", false,
       "HTTP/1.1 400 Bad Request", "Invalid Content-Length"},
      {"two lengths", "POST /v1/traces HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n[]", false,
       "HTTP/1.1 400 Bad Request", "Conflicting Content-Length"},
      {"length list", "POST /v1/traces HTTP/1.1\r\nContent-Length: 2, 3\r\n\r\n[]", false,
       "HTTP/1.1 400 Bad Request", "Conflicting Content-Length"},
      {"other transfer coding", "POST /v1/traces HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", false,
       "HTTP/1.1 501 Not Implemented", "Unsupported transfer coding"},
      {"too large announced", "POST /v1/traces HTTP/1.1\r\nContent-Length: 4194305\r\n\r\n", false,
       "HTTP/1.1 413 Payload Too Large", "Request too large"},
  };
  for (const auto& c : cases) {
    std::string reply = roundTrip(port, {c.request}, c.halfClose);
    EXPECT_EQ(statusLine(reply), c.status) << c.name;
    EXPECT_EQ(replyBody(reply), std::string(R"({"status":"error","message":")") + c.message + "\"}") << c.name;
  }
  EXPECT_TRUE(traceFiles().empty());
}

TEST_F(OTLPReceiverTest, BufferBeyondTheLimitIsRefused) {
  startReceiver();
  // No header end ever arrives: the buffer grows past its limit.
  std::string reply = roundTrip(port, {"POST /v1/traces HTTP/1.1\r\nX: " + std::string(4'194'400, 'a')});
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 413 Payload Too Large");
}

TEST_F(OTLPReceiverTest, JsonDecodeFailureAndDecoderChainMessages) {
  startReceiver();
  std::string reply = roundTrip(port, {post("{not json", "Content-Type: application/json\r\n")});
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request");
  EXPECT_TRUE(replyBody(reply).starts_with(R"({"status":"error","message":"Failed to decode spans: )")) << reply;

  reply = roundTrip(port, {post("this is neither", "Content-Type: application/x-protobuf\r\nContent-Encoding: gzip\r\n")});
  // The answer is the first decoder's text; the log keeps what each decoder said.
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(protobufAnswer(reply), "3: Failed to decode spans: Malformed OTLP data: Gzip payload too small");
  EXPECT_TRUE(traceFiles().empty());
  main.runUntilIdle();
  ASSERT_FALSE(logLines.empty());
  const std::string& line = logLines.back();
  EXPECT_TRUE(line.starts_with("[ERROR] otlp.receiver refused status=400 message=Failed to decode spans: Malformed OTLP "
                               "data: Gzip payload too small detail=rich OTLP decode failed: "))
      << line;
  auto rich = line.find("rich OTLP decode failed: Malformed OTLP data: Gzip payload too small; ");
  auto legacy = line.find("legacy OTLP decode failed: Malformed OTLP data: Gzip payload too small; ");
  auto json = line.find("JSON fallback failed: ");
  ASSERT_NE(rich, std::string::npos) << line;
  ASSERT_NE(legacy, std::string::npos) << line;
  ASSERT_NE(json, std::string::npos) << line;
  EXPECT_LT(rich, legacy);
  EXPECT_LT(legacy, json);
}

TEST_F(OTLPReceiverTest, RefusalsNameTheFieldAndTheProblemInPlainWords) {
  startReceiver();
  const std::string json = "Content-Type: application/json\r\n";
  const std::string protobuf = "Content-Type: application/x-protobuf\r\n";
  std::string shortTraceId = [] {
    opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest request;
    request.ParseFromString(exportRequest(2));
    request.mutable_resource_spans(0)->mutable_scope_spans(0)->mutable_spans(1)->set_trace_id("abc");
    return request.SerializeAsString();
  }();
  const struct {
    const char* name;
    std::string request;
    std::string answer;
  } cases[] = {
      {"OTLP/JSON trace id", post(otlpJson(R"({"traceId":"abc","spanId":"eee19b7ec3c1b174"})"), json),
       "Failed to decode spans: Malformed OTLP data: resourceSpans[0].scopeSpans[0].spans[0].traceId: expected 32 "
       "hex digits, got \"abc\""},
      {"OTLP/JSON span id", post(otlpJson(R"({"traceId":"5b8efff798038103d269b633813fc60c","spanId":7})"), json),
       "Failed to decode spans: Malformed OTLP data: resourceSpans[0].scopeSpans[0].spans[0].spanId: expected 16 hex "
       "digits, got a number"},
      {"OTLP/JSON missing span id", post(otlpJson(R"({"traceId":"5b8efff798038103d269b633813fc60c"})"), json),
       "Failed to decode spans: Malformed OTLP data: resourceSpans[0].scopeSpans[0].spans[0].spanId: missing"},
      {"OTLP/JSON time", post(otlpJson("{" + std::string(kIds) + R"(,"startTimeUnixNano":"soon"})"), json),
       "Failed to decode spans: Malformed OTLP data: resourceSpans[0].scopeSpans[0].spans[0].startTimeUnixNano: "
       "expected nanoseconds since 1970 as a whole number, got \"soon\""},
      {"OTLP/JSON attribute", post(otlpJson("{" + std::string(kIds) + R"(,"attributes":[{"key":"a","value":"x"}]})"), json),
       "Failed to decode spans: Malformed OTLP data: resourceSpans[0].scopeSpans[0].spans[0].attributes[0].value: "
       "expected an object, got \"x\""},
      // A long value is cut at a character, never inside one.
      {"OTLP/JSON long id", post(otlpJson(R"({"traceId":")" + std::string(39, 'x') + "\u00e9\u00e9" +
                                          R"(","spanId":"eee19b7ec3c1b174"})"), json),
       "Failed to decode spans: Malformed OTLP data: resourceSpans[0].scopeSpans[0].spans[0].traceId: expected 32 "
       "hex digits, got \"" + std::string(39, 'x') + "\u2026\""},
      {"OTLP/JSON list", post(R"({"resourceSpans":"x"})", json),
       "Failed to decode spans: Malformed OTLP data: resourceSpans: expected an array, got \"x\""},
      {"OTLP/JSON cut off", post(R"({"resourceSpans":[)", json),
       "Failed to decode spans: Malformed OTLP data: the JSON is cut off at byte 18"},
      {"not JSON", post("{not json", json), "Failed to decode spans: Malformed OTLP data: the body is not JSON"},
      {"span records", post("[{}]", json), "Failed to decode spans: [0].traceId: missing"},
      {"span record kind", post("[1]", json), "Failed to decode spans: [0]: expected an object, got a number"},
      {"text", post("\"spans\"", json), "Failed to decode spans: expected an array, got text"},
      {"protobuf trace id", post(shortTraceId, protobuf),
       "3: Failed to decode spans: Malformed OTLP data: resourceSpans[0].scopeSpans[0].spans[1].traceId: expected 16 "
       "bytes, got 3"},
      {"protobuf garbage", post("neither", protobuf),
       "3: Failed to decode spans: Invalid OTLP protobuf: the body is not an OTLP trace export request"},
      {"protobuf encoding", post(exportRequest(1), protobuf + "Content-Encoding: br\r\n"),
       "3: Failed to decode spans: Unsupported content encoding: br"},
      {"JSON without its type", post(otlpJson("{" + std::string(kIds) + "}"), ""),
       "Failed to decode spans: the body is JSON but was not sent as JSON: send it with the header Content-Type: "
       "application/json"},
  };
  for (const auto& c : cases) {
    logLines.clear();
    const std::string reply = roundTrip(port, {c.request});
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request") << c.name;
    const std::string answer = answerText(reply);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_TRUE(isPlainErrorText(answer)) << c.name;
    // The log carries the same words, before the decoders' own detail.
    main.runUntilIdle();
    const std::string message = answer.starts_with("3: ") ? answer.substr(3) : answer;
    ASSERT_EQ(logLines.size(), 1u) << c.name;
    EXPECT_TRUE(logLines[0].starts_with("[ERROR] otlp.receiver refused status=400 message=" + message + " detail="))
        << c.name << ": " << logLines[0];
    // An OTLP/JSON refusal keeps the parser's own account in the log.
    if (std::string_view(c.name).starts_with("OTLP/JSON")) {
      EXPECT_NE(logLines[0].find(" detail=OTLP/JSON: "), std::string::npos) << c.name << ": " << logLines[0];
    }
  }
  EXPECT_TRUE(traceFiles().empty());
}

TEST(PlainErrorTextRule, CatchesTheCodesNames) {
  EXPECT_FALSE(isPlainErrorText("typeMismatch at <root>: Expected to decode Array<Any> but found a dictionary instead."));
  EXPECT_FALSE(isPlainErrorText("The operation couldn\u2019t be completed. (ZolvaTraceKit.OTLPRequestDecoderError error 3.)"));
  EXPECT_TRUE(isPlainErrorText("resourceSpans[0].scopeSpans[0].spans[0].traceId: expected 32 hex digits, got \"abc\""));
}

TEST_F(OTLPReceiverTest, EmptyProtobufBodyWithoutLengthIsAnEmptyExport) {
  startReceiver();
  std::string reply = roundTrip(port, {"POST /v1/traces HTTP/1.1\r\nContent-Type: application/x-protobuf\r\n\r\n"});
  EXPECT_EQ(protobufAnswer(reply), "ok");
  EXPECT_TRUE(traceFiles().empty());
}

TEST_F(OTLPReceiverTest, ZlibWrappedAndRawDeflateBodiesBothDecode) {
  startReceiver();
  for (int bits : {15, -15}) {
    std::string body = deflateData(exportRequest(2), bits);
    std::string reply = roundTrip(port, {post(body, "Content-Type: application/x-protobuf\r\nContent-Encoding: deflate\r\n")});
    EXPECT_EQ(protobufAnswer(reply), "ok") << bits;
  }
  EXPECT_EQ(traceFiles().size(), 2u);
  EXPECT_EQ(storedSpanCount(), 4u);
}

TEST_F(OTLPReceiverTest, GzipOfSeveralMembersDecodesEveryMember) {
  startReceiver();
  std::string request = exportRequest(2);
  std::string half = request.substr(0, request.size() / 2);
  std::string body = gzip(half) + gzip(request.substr(half.size()));
  std::string reply = roundTrip(port, {post(body, "Content-Encoding: gzip\r\n")});
  EXPECT_EQ(replyBody(reply), R"j({"status":"ok","message":"Ingested 2 span(s)"})j");
}

TEST_F(OTLPReceiverTest, UnwritableFolderFallsThroughEveryDecoder) {
  // A file stands where the traces folder should be.
  std::filesystem::path blocked = dir.path() / "blocked";
  { FILE* f = std::fopen(blocked.c_str(), "w"); std::fclose(f); }
  OTLPReceiverConfiguration config;
  config.tracesDirectoryURL = blocked / "traces";
  startReceiver(config);
  std::string reply = roundTrip(port, {post(exportRequest(1), "")});
  std::string body = replyBody(reply);
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(body, R"({"status":"error","message":"Failed to ingest spans: Not a directory"})");
  main.runUntilIdle();
  ASSERT_FALSE(logLines.empty());
  EXPECT_NE(logLines.back().find("rich OTLP decode failed: Not a directory; legacy OTLP decode failed: Not a directory"),
            std::string::npos)
      << logLines.back();

  tk::TelemetrySpan span;
  span.name = "x";
  reply = roundTrip(port, {post(*tk::encodeTelemetrySpans({span}), "Content-Type: application/json\r\n")});
  EXPECT_EQ(replyBody(reply), R"({"status":"error","message":"Failed to ingest spans: Not a directory"})");
}

TEST_F(OTLPReceiverTest, SpansTooLargeForOneTraceFileAreRefusedAndNothingIsWritten) {
  OTLPReceiverConfiguration config;
  config.maxTraceFileBytes = 600;
  startReceiver(config);
  // Protobuf through every decoder, an SDK's OTLP/JSON export, and the span-array form.
  tk::TelemetrySpan span;
  span.name = std::string(800, 'n');
  for (const std::string& request :
       {post(exportRequest(20), ""),
        post(R"({"resourceSpans":[{"scopeSpans":[{"spans":[{"traceId":"5b8efff798038103d269b633813fc60c",)"
             R"("spanId":"eee19b7ec3c1b174","name":")" + std::string(800, 'n') +
                 R"(","startTimeUnixNano":"1","endTimeUnixNano":"2"}]}]}]})",
             "Content-Type: application/json\r\n"),
        post(*tk::encodeTelemetrySpans({span}), "Content-Type: application/json\r\n")}) {
    const std::string reply = roundTrip(port, {request});
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 413 Payload Too Large");
    EXPECT_EQ(replyBody(reply),
              R"({"status":"error","message":"Failed to ingest spans: their trace file would be larger than the 600 )"
              R"(bytes the application reads; send smaller batches"})");
  }
  EXPECT_TRUE(traceFiles().empty());
  EXPECT_EQ(arrivals, 0);

  // A small request still goes through.
  EXPECT_EQ(statusLine(roundTrip(port, {post(exportRequest(1), "")})), "HTTP/1.1 200 OK");
}

TEST_F(OTLPReceiverTest, ForwardsTheUnchangedBodyToEveryEndpoint) {
  HttpSink sink;
  OTLPReceiverConfiguration config;
  // The first endpoint refuses connections; the second must still get the body.
  config.forwardingEndpoints = {"http://user:secret@127.0.0.1:1/v1/traces?token=abc",
                                "http://127.0.0.1:" + std::to_string(sink.port()) + "/v1/traces"};
  startReceiver(config);
  std::string body = gzip(exportRequest(3));
  std::string reply = roundTrip(port, {post(body, "Content-Type: application/x-protobuf\r\nContent-Encoding: gzip\r\n"
                                                 "Authorization: Bearer hidden\r\n")});
  EXPECT_EQ(protobufAnswer(reply), "ok");
  EXPECT_EQ(storedSpanCount(), 3u);

  ASSERT_TRUE(main.runUntil([&] {
    return sink.count() == 1 && std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
             return l.starts_with("[ERROR] otlp.forward failed to ");
           });
  }));
  std::string forwarded = sink.requests().front();
  EXPECT_TRUE(forwarded.starts_with("POST /v1/traces HTTP/1.1\r\n"));
  EXPECT_EQ(replyBody(forwarded), body);
  EXPECT_NE(forwarded.find("Content-Encoding: gzip\r\n"), std::string::npos);
  EXPECT_NE(forwarded.find("Content-Type: application/x-protobuf\r\n"), std::string::npos);
  EXPECT_EQ(forwarded.find("Authorization"), std::string::npos);

  auto failure = std::find_if(logLines.begin(), logLines.end(),
                              [](const std::string& l) { return l.starts_with("[ERROR] otlp.forward failed to "); });
  EXPECT_TRUE(failure->starts_with("[ERROR] otlp.forward failed to http://127.0.0.1:1/v1/traces: ")) << *failure;
  EXPECT_EQ(failure->find("secret"), std::string::npos);
  EXPECT_EQ(failure->find("token"), std::string::npos);
}

TEST_F(OTLPReceiverTest, NonSuccessAnswersOfAnEndpointAreLogged) {
  HttpSink sink(500);
  OTLPReceiverConfiguration config;
  config.forwardingEndpoints = {"http://127.0.0.1:" + std::to_string(sink.port()) + "/ingest"};
  startReceiver(config);
  roundTrip(port, {post("[]", "Content-Type: application/json\r\n")});
  ASSERT_TRUE(main.runUntil([&] { return !logLines.empty() && logLines.back().find("HTTP status 500") != std::string::npos; }));
  EXPECT_EQ(logLines.back(), "[ERROR] otlp.forward failed to http://127.0.0.1:" + std::to_string(sink.port()) +
                                 "/ingest: HTTP status 500");
}

TEST_F(OTLPReceiverTest, NothingIsForwardedAfterAFailedRequest) {
  HttpSink sink;
  OTLPReceiverConfiguration config;
  config.forwardingEndpoints = {"http://127.0.0.1:" + std::to_string(sink.port()) + "/v1/traces"};
  startReceiver(config);
  roundTrip(port, {post("{bad", "Content-Type: application/json\r\n")});
  roundTrip(port, {post("[]", "", "/elsewhere")});
  // A good request afterwards is the only one the sink sees.
  roundTrip(port, {post("[]", "Content-Type: application/json\r\n")});
  ASSERT_TRUE(main.runUntil([&] { return sink.count() >= 1; }));
  EXPECT_EQ(sink.count(), 1u);
  EXPECT_EQ(replyBody(sink.requests().front()), "[]");
}

TEST_F(OTLPReceiverTest, CurlWithAGzipBodyIsAccepted) {
  if (std::system("command -v curl >/dev/null 2>&1") != 0) GTEST_SKIP() << "curl is not installed";
  startReceiver();
  const auto body = dir.path() / "body.gz";
  const auto out = dir.path() / "reply.json";
  {
    std::string bytes = gzip(exportRequest(5));
    FILE* f = std::fopen(body.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const std::string command = "curl -s --max-time 20 -o '" + out.string() + "' -H 'Content-Type: application/x-protobuf' "
                              "-H 'Content-Encoding: gzip' --data-binary @'" + body.string() +
                              "' http://127.0.0.1:" + std::to_string(port) + "/v1/traces";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Full success in protobuf is the empty ExportTraceServiceResponse.
  EXPECT_EQ(readFile(out), "");
  EXPECT_EQ(traceFiles().size(), 1u);
  EXPECT_EQ(storedSpanCount(), 5u);
}

TEST_F(OTLPReceiverTest, CurlWithAnOtlpJsonBodyGetsTheJsonAnswer) {
  if (std::system("command -v curl >/dev/null 2>&1") != 0) GTEST_SKIP() << "curl is not installed";
  startReceiver();
  const auto out = dir.path() / "reply.json";
  const auto head = dir.path() / "head.txt";
  const std::string body = R"({"resourceSpans":[{"scopeSpans":[{"spans":[{"traceId":"5b8efff798038103d269b633813fc60c",)"
                           R"("spanId":"eee19b7ec3c1b174","name":"curl-json","startTimeUnixNano":"1","endTimeUnixNano":"2"}]}]}]})";
  const std::string command = "curl -s --max-time 20 -o '" + out.string() + "' -D '" + head.string() +
                              "' -H 'Content-Type: application/json' --data-binary '" + body +
                              "' http://127.0.0.1:" + std::to_string(port) + "/v1/traces";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(out), R"j({"status":"ok","message":"Ingested 1 span(s)"})j");
  EXPECT_NE(readFile(head).find("Content-Type: application/json\r\n"), std::string::npos) << readFile(head);
  EXPECT_EQ(storedSpanCount(), 1u);
}

TEST_F(OTLPReceiverTest, ProtobufErrorsAreStatusMessagesWithTheSameTexts) {
  OTLPReceiverConfiguration config;
  config.maxTraceFileBytes = 600;
  startReceiver(config);
  const std::string protobuf = "Content-Type: application/x-protobuf\r\n";
  struct Case {
    const char* name;
    std::string request;
    const char* status;
    std::string answer;  // a prefix of the decoded answer
  };
  const std::vector<Case> cases = {
      {"other path", post(exportRequest(1), protobuf, "/v1/metrics"), "HTTP/1.1 404 Not Found",
       "5: Not found. Use POST /v1/traces"},
      {"other method", post(exportRequest(1), protobuf, "/v1/traces", "PUT"), "HTTP/1.1 405 Method Not Allowed",
       "12: Method not allowed"},
      {"not protobuf", post("neither", protobuf), "HTTP/1.1 400 Bad Request",
       "3: Failed to decode spans: Invalid OTLP protobuf: the body is not an OTLP trace export request"},
      {"too large a trace file", post(exportRequest(20), protobuf), "HTTP/1.1 413 Payload Too Large",
       "8: Failed to ingest spans: their trace file would be larger than the 600 bytes the application reads; "
       "send smaller batches"},
      {"type with parameters", post("", "Content-Type: Application/X-Protobuf; charset=binary\r\n"),
       "HTTP/1.1 200 OK", "ok"},
  };
  for (const auto& c : cases) {
    const std::string reply = roundTrip(port, {c.request});
    EXPECT_EQ(statusLine(reply), c.status) << c.name;
    EXPECT_TRUE(protobufAnswer(reply).starts_with(c.answer)) << c.name << ": " << protobufAnswer(reply);
  }
  EXPECT_TRUE(traceFiles().empty());
}

TEST(OTLPReceiverForwardingRules, EndpointsAndRedaction) {
  OTLPReceiverConfiguration config;
  config.port = 4318;
  auto receiver = OTLPReceiver::make(config);
  EXPECT_TRUE(receiver->isForwardableEndpoint("http://collector.example:4318/v1/traces"));
  EXPECT_FALSE(receiver->isForwardableEndpoint("HTTPS://127.0.0.1:4318/v1/traces"));
  EXPECT_TRUE(receiver->isForwardableEndpoint("HTTPS://127.0.0.1:443/v1/traces"));
  EXPECT_TRUE(receiver->isForwardableEndpoint("http://127.0.0.1:4319/v1/traces"));
  EXPECT_FALSE(receiver->isForwardableEndpoint("http://127.0.0.1:4318/v1/traces"));
  EXPECT_FALSE(receiver->isForwardableEndpoint("http://localhost:4318/v1/traces"));
  EXPECT_FALSE(receiver->isForwardableEndpoint("http://[::1]:4318/v1/traces"));
  EXPECT_FALSE(receiver->isForwardableEndpoint("ftp://collector.example/v1/traces"));
  EXPECT_FALSE(receiver->isForwardableEndpoint("file:///etc/passwd"));
  EXPECT_FALSE(receiver->isForwardableEndpoint("not a url"));
  EXPECT_EQ(OTLPReceiver::redactedURL("https://u:p@host:9/a/b?k=v#f"), "https://host:9/a/b");
  EXPECT_EQ(OTLPReceiver::redactedURL("http://host?x"), "http://host");
}

TEST_F(OTLPReceiverTest, ARequestAskingToCloseGetsNoSecondReply) {
  startReceiver();
  std::string first = post("[]", "Content-Type: application/json\r\nConnection: close\r\n");
  std::string reply = roundTrip(port, {first + first});
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 OK"));
  EXPECT_NE(reply.find("Connection: close\r\n"), std::string::npos);
  EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos);
}

TEST_F(OTLPReceiverTest, IdleConnectionIsClosedWithoutReply) {
  OTLPReceiverConfiguration config;
  config.idleReadTimeout = std::chrono::milliseconds(100);
  startReceiver(config);
  EXPECT_EQ(roundTrip(port, {"POST /v1/traces HTTP/1.1\r\n"}), "");
}

TEST_F(OTLPReceiverTest, ConnectionsBeyondTheCapAreTurnedAway) {
  OTLPReceiverConfiguration config;
  config.maxOpenConnections = 1;
  startReceiver(config);
  int held = connectLoopback(port);
  ASSERT_GE(held, 0);
  sendAll(held, "POST /v1/traces HTTP/1.1\r\n");
  std::string reply;
  // The held connection is accepted first; a later one is refused while it stays open.
  for (int attempt = 0; attempt < 50 && reply.find("503") == std::string::npos; ++attempt) {
    reply = roundTrip(port, {post("[]", "Content-Type: application/json\r\n")});
  }
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 503 Service Unavailable");
  ::close(held);
  std::string ok;
  for (int attempt = 0; attempt < 200 && ok.find("200 OK") == std::string::npos; ++attempt) {
    ok = roundTrip(port, {post("[]", "Content-Type: application/json\r\n")});
  }
  EXPECT_EQ(statusLine(ok), "HTTP/1.1 200 OK");
}

TEST_F(OTLPReceiverTest, PortInUseReportsFailure) {
  startReceiver();
  OTLPReceiverConfiguration config;
  config.port = port;
  config.tracesDirectoryURL = dir.path();
  OTLPReceiverEnvironment env;
  env.mainExecutor = &main;
  env.writeLogLine = [this](std::string line) { logLines.push_back(std::move(line)); };
  auto second = OTLPReceiver::make(config, env);
  std::vector<OTLPReceiver::LifecycleState> secondStates;
  second->onLifecycleStateChange = [&](const OTLPReceiver::LifecycleState& s) { secondStates.push_back(s); };
  ASSERT_TRUE(second->start().has_value());
  ASSERT_TRUE(main.runUntil([&] { return !secondStates.empty(); }));
  EXPECT_EQ(secondStates.front(), OTLPReceiver::LifecycleState::failed(port, "Address already in use"));
  EXPECT_FALSE(second->isRunning());
  EXPECT_EQ(logLines.back(), "[ERROR] otlp.receiver failed: Address already in use");
  second->stop();
}

TEST_F(OTLPReceiverTest, StoppedReceiverIsNotRunning) {
  startReceiver();
  receiver->stop();
  EXPECT_FALSE(receiver->isRunning());
}

TEST(OTLPReceiverParsing, HeaderRules) {
  TempDir dir;
  OTLPReceiverConfiguration config;
  config.tracesDirectoryURL = dir.path();
  platform::concurrency::ManualExecutor main;
  OTLPReceiverEnvironment env;
  env.mainExecutor = &main;
  auto receiver = OTLPReceiver::make(config, env);
  EXPECT_EQ(OTLPReceiver::findHTTPHeaderEnd("ab\r\n\r\n"), 2u);
  EXPECT_EQ(OTLPReceiver::findHTTPHeaderEnd("\r\n\r"), std::nullopt);
  // Not complete until the announced body is there; "+12" reads as 12; a repeated equal length is
  // one length.
  EXPECT_EQ(receiver->tryParseAndRespond("POST /v1/traces HTTP/1.1\r\nContent-Length: +2\r\n\r\n["), std::nullopt);
  // The value keeps everything after the first colon, so this is not a JSON content type; the
  // protobuf decoders refuse "[]" and the JSON fallback takes it.
  EXPECT_EQ(receiver->tryParseAndRespond("POST /v1/traces HTTP/1.1\r\ncontent-length: 2\r\nContent-Length:  2 \r\n"
                                         "no colon line\r\ncontent-type: a:pplication/json\r\n\r\n[]"),
            OTLPReceiver::successResponse("No spans to ingest"));
  EXPECT_EQ(OTLPReceiver::jsonBody("ok", "a\"b"), R"({"status":"ok","message":"a\"b"})");
  EXPECT_EQ(OTLPReceiver::successResponse("m"),
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 29\r\nConnection: close\r\n\r\n"
            R"({"status":"ok","message":"m"})");
}

}  // namespace
}  // namespace skorvel
