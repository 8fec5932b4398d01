// Bodies near the receiver's limit: whatever it answers 200 must be a trace file the loader reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IngestionTestSupport.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TraceLoader.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace tk = zolva::tracekit;
namespace otlp = opentelemetry::proto;

class OTLPReceiverLargeBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OTLPReceiverConfiguration config;
    config.port = 0;
    config.tracesDirectoryURL = tracesFolder();
    OTLPReceiverEnvironment env;
    env.mainExecutor = &main;
    env.writeLogLine = [](std::string) {};
    receiver = OTLPReceiver::make(config, env);
    receiver->onLifecycleStateChange = [this](const OTLPReceiver::LifecycleState&) { ready = true; };
    ASSERT_TRUE(receiver->start().has_value());
    ASSERT_TRUE(main.runUntil([&] { return ready; }));
    port = receiver->boundPort();
    ASSERT_NE(port, 0);
  }

  void TearDown() override {
    if (receiver) receiver->stop();
    main.runUntilIdle();
  }

  std::filesystem::path tracesFolder() const { return dir.path() / "traces"; }

  // What the application's loader makes of the folder.
  tk::TraceLoadResult load() const {
    auto result = tk::TraceLoader{tk::TraceFileLocator{tracesFolder()}, tk::TraceFileReader{}, tk::TraceDecoder{}}
                      .loadTracesWithFailures();
    EXPECT_TRUE(result);
    return result ? std::move(*result) : tk::TraceLoadResult{};
  }

  TempDir dir;
  platform::concurrency::ManualExecutor main;
  std::shared_ptr<OTLPReceiver> receiver;
  bool ready = false;
  std::uint16_t port = 0;
};

// 10,000 spans of one trace, each with a long prompt of `promptBytes`, as protobuf.
std::string longExportRequest(std::size_t promptBytes) {
  otlp::collector::trace::v1::ExportTraceServiceRequest request;
  auto* rs = request.add_resource_spans();
  auto* service = rs->mutable_resource()->add_attributes();
  service->set_key("service.name");
  service->mutable_value()->set_string_value("agent");
  auto* ss = rs->add_scope_spans();
  ss->mutable_scope()->set_name("large");
  for (int i = 0; i < 10'000; ++i) {
    auto* span = ss->add_spans();
    span->set_trace_id(bytesOf(0xAABB, 8) + bytesOf(0x0C0D, 8));
    span->set_span_id(bytesOf(static_cast<std::uint64_t>(i + 1), 8));
    if (i > 0) span->set_parent_span_id(bytesOf(1, 8));
    span->set_name("llm.call");
    span->set_start_time_unix_nano(1'700'000'000'000'000'000ull + static_cast<std::uint64_t>(i) * 1'000'000);
    span->set_end_time_unix_nano(1'700'000'000'500'000'000ull + static_cast<std::uint64_t>(i) * 1'000'000);
    auto* prompt = span->add_attributes();
    prompt->set_key("gen_ai.prompt");
    // Quotes and a newline, so the file's JSON escapes grow it beyond the protobuf bytes.
    std::string text(promptBytes, 'x');
    for (std::size_t at = 0; at + 1 < text.size(); at += 40) text[at] = at % 80 == 0 ? '"' : '\n';
    prompt->mutable_value()->set_string_value(std::move(text));
  }
  return request.SerializeAsString();
}

TEST_F(OTLPReceiverLargeBodyTest, LargestAcceptedProtobufRequestLoadsAsOneTrace) {
  const std::string head = post("", "Content-Type: application/x-protobuf\r\n");
  const std::size_t room = OTLPReceiver::kMaxBufferedBytes - head.size() - 8;  // the length's extra digits
  // Grow the prompts until the body fills the receiver's whole buffer.
  std::size_t promptBytes = (room - longExportRequest(0).size()) / 10'000;
  std::string body = longExportRequest(promptBytes);
  while (body.size() > room) body = longExportRequest(--promptBytes);
  ASSERT_GT(body.size(), room - 30'000);

  std::string reply = roundTrip(port, {post(body, "Content-Type: application/x-protobuf\r\n")});
  ASSERT_EQ(statusLine(reply), "HTTP/1.1 200 OK") << replyBody(reply);
  EXPECT_EQ(protobufAnswer(reply), "ok");

  tk::TraceLoadResult result = load();
  ASSERT_TRUE(result.failures.empty()) << tk::description(result.failures.front().error);
  ASSERT_EQ(result.traces.size(), 1u);
  EXPECT_EQ(result.traces[0].spanCount(), 10'000u);
  EXPECT_EQ(result.traces[0].spans().back().attributes.at("gen_ai.prompt").asString()->size(), promptBytes);
}

TEST_F(OTLPReceiverLargeBodyTest, ThreeMegabyteJsonBodyIsIngested) {
  std::vector<tk::TelemetrySpan> spans;
  std::string body;
  for (std::uint64_t id = 1; body.size() < 3'000'000; id += 500) {
    for (std::uint64_t k = id; k < id + 500; ++k) {
      tk::TelemetrySpan span;
      span.traceId = {5, 6};
      span.spanId = {k};
      if (k > 1) span.parentSpanId = tk::TelemetrySpanId{1};
      span.name = "tool.call";
      span.startTime = 100 + static_cast<double>(k);
      span.endTime = span.startTime + 1;
      span.hasEnded = true;
      for (int a = 0; a < 30; ++a) {
        span.attributes.emplace("gen_ai.attribute." + std::to_string(a),
                                tk::TelemetryAttributeValue::makeString("value " + std::to_string(k)));
      }
      spans.push_back(std::move(span));
    }
    body = *tk::encodeTelemetrySpans(spans);
  }
  ASSERT_LT(body.size() + 200, OTLPReceiver::kMaxBufferedBytes);

  std::string reply = roundTrip(port, {post(body, "Content-Type: application/json\r\n")});
  ASSERT_EQ(statusLine(reply), "HTTP/1.1 200 OK") << replyBody(reply);
  EXPECT_EQ(replyBody(reply), "{\"status\":\"ok\",\"message\":\"Ingested " + std::to_string(spans.size()) + " span(s)\"}");

  tk::TraceLoadResult result = load();
  ASSERT_TRUE(result.failures.empty()) << tk::description(result.failures.front().error);
  ASSERT_EQ(result.traces.size(), 1u);
  EXPECT_EQ(result.traces[0].spanCount(), spans.size());
}

}  // namespace
}  // namespace skorvel
