/*
 * Sends malformed export requests to a live receiver and compares the complete refusal text with
 * the expected words. The fixture starts the receiver on a free port and collects its log lines,
 * which the table-driven test clears before each case so that it can require exactly one line per
 * refusal. Answers arrive as JSON or protobuf, and answerText brings both to one string for
 * comparison. A second, separate test checks the plain-wording rule itself against known good and
 * bad samples.
 */
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IngestionTestSupport.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Foundation/Json.h"
#include "tests/support/PlainErrorText.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace pf = platform::foundation;
using skorvel::test::isPlainErrorText;

// The message of a JSON answer, or "<code>: <message>" of a protobuf one.
std::string answerText(const std::string& reply) {
  // The reply's own content type picks the parser. A body that is not JSON, or has no message,
  // gives a marked placeholder, so the comparison fails with readable text.
  if (reply.find("Content-Type: application/x-protobuf") != std::string::npos) return protobufAnswer(reply);
  auto document = pf::JsonDocument::parse(replyBody(reply));
  if (!document) return "<not JSON> " + replyBody(reply);
  return std::string(pf::jsonString(document->root(), "message").value_or("<no message>"));
}

// Places one span at index 0 of each list, which is why the expected paths start with
// resourceSpans[0].scopeSpans[0].spans[0].
std::string otlpJson(std::string_view span) {
  return R"({"resourceSpans":[{"scopeSpans":[{"spans":[)" + std::string(span) + "]}]}]}";
}

// A valid pair of ids, 32 and 16 hex digits, without the surrounding braces: a case adds those and
// can append the one field it wants to be wrong.
constexpr std::string_view kIds = R"("traceId":"5b8efff798038103d269b633813fc60c","spanId":"eee19b7ec3c1b174")";

class OTLPReceiverErrorText : public ::testing::Test {
 protected:
  void SetUp() override {
    OTLPReceiverConfiguration config;
    config.port = 0;
    config.tracesDirectoryURL = dir.path() / "traces";
    OTLPReceiverEnvironment env;
    env.mainExecutor = &main;
    env.writeLogLine = [this](std::string line) { logLines.push_back(std::move(line)); };
    receiver = OTLPReceiver::make(config, env);
    receiver->onLifecycleStateChange = [this](const OTLPReceiver::LifecycleState&) { ready = true; };
    ASSERT_TRUE(receiver->start().has_value());
    ASSERT_TRUE(main.runUntil([&] { return ready; }));
  }
  void TearDown() override {
    // An assertion that fails in SetUp still leads here, so the pointer is checked. Draining the
    // executor afterwards runs callbacks that capture this while the members they use still exist.
    if (receiver) receiver->stop();
    main.runUntilIdle();
  }

  TempDir dir;
  platform::concurrency::ManualExecutor main;
  std::shared_ptr<OTLPReceiver> receiver;
  std::vector<std::string> logLines;
  bool ready = false;
};

TEST_F(OTLPReceiverErrorText, RefusalsNameTheFieldAndTheProblemInPlainWords) {
  const std::string json = "Content-Type: application/json\r\n";
  const std::string protobuf = "Content-Type: application/x-protobuf\r\n";
  // Only the second span gets a three-byte id. The expected path therefore says spans[1], which
  // shows that the index is counted and not fixed at 0.
  std::string shortTraceId = [] {
    opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest request;
    request.ParseFromString(exportRequest(2));
    request.mutable_resource_spans(0)->mutable_scope_spans(0)->mutable_spans(1)->set_trace_id("abc");
    return request.SerializeAsString();
  }();
  // Protobuf answers start with "3: ", the code that answerText puts before the message; JSON
  // answers have none. Two cases rest on lengths. The cut-off body {"resourceSpans":[ is 18 bytes
  // long, hence "byte 18". The long id is 39 one-byte letters and two two-byte ones, 43 bytes in
  // all, and the answer keeps the 39 letters and an ellipsis, so no half character reaches the
  // client.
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
    const std::string reply = roundTrip(receiver->boundPort(), {c.request});
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request") << c.name;
    const std::string answer = answerText(reply);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_TRUE(isPlainErrorText(answer)) << c.name;
    // The log carries the same words, before the decoders' own detail.
    main.runUntilIdle();
    // The log line carries the message without the protobuf code, so "3: Failed to decode" is
    // looked up as "Failed to decode".
    const std::string message = answer.starts_with("3: ") ? answer.substr(3) : answer;
    ASSERT_EQ(logLines.size(), 1u) << c.name;
    EXPECT_TRUE(logLines[0].starts_with("[ERROR] otlp.receiver refused status=400 message=" + message + " detail="))
        << c.name << ": " << logLines[0];
  }
  // Looked at once after the whole table: a single refused body that had been stored would show
  // here.
  EXPECT_TRUE(dir.fileNames("traces").empty());
}

// Guards the check used above against passing everything. The first two samples hold type and
// error names from code and must fail; the third shows that field paths, digits and quoted values
// are still allowed.
TEST(PlainErrorTextRule, CatchesTheCodesNames) {
  EXPECT_FALSE(isPlainErrorText("typeMismatch at <root>: Expected to decode Array<Any> but found a dictionary instead."));
  EXPECT_FALSE(isPlainErrorText("The operation couldn\u2019t be completed. (ZolvaTraceKit.OTLPRequestDecoderError error 3.)"));
  EXPECT_TRUE(isPlainErrorText("resourceSpans[0].scopeSpans[0].spans[0].traceId: expected 32 hex digits, got \"abc\""));
}

}  // namespace
}  // namespace skorvel
