// Spans that come through the OTLP receiver: a loopback request stores them, and the stored records
// are what the agent trace reads. The receiver marks every span ended; OTLP's end of 0 is its only
// sign of a span still running.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"
#include "Skorvel/Models/AgentTrace/AgentTraceNodeDisclosureModel.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "tests/Skorvel/Ingestion/IngestionTestSupport.h"

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;
using namespace skorvel::testing;

constexpr std::string_view kTraceID = "5b8efff798038103d269b633813fc60c";
constexpr std::string_view kAgentID = "00000000000000a1";
constexpr std::string_view kToolID = "00000000000000b2";

// One OTLP JSON span of the trace; times in nanoseconds since 1970 as text.
std::string jsonSpan(std::string_view id, std::string_view parent, std::string_view name, std::string_view start,
                     std::string_view end, std::string_view attributes = "") {
  return R"({"traceId":")" + std::string(kTraceID) + R"(","spanId":")" + std::string(id) + R"(","parentSpanId":")" +
         std::string(parent) + R"(","name":")" + std::string(name) + R"(","startTimeUnixNano":")" + std::string(start) +
         R"(","endTimeUnixNano":")" + std::string(end) + R"(","attributes":[)" + std::string(attributes) + "]}";
}

std::string exportOf(const std::vector<std::string>& spans) {
  std::string joined;
  for (const auto& s : spans) joined += (joined.empty() ? "" : ",") + s;
  return R"({"resourceSpans":[{"scopeSpans":[{"spans":[)" + joined + "]}]}]}";
}

std::string attribute(std::string_view key, std::string_view value) {
  return R"({"key":")" + std::string(key) + R"(","value":{"stringValue":")" + std::string(value) + R"("}})";
}

class AgentTraceReceivedSpanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OTLPReceiverConfiguration config;
    config.port = 0;
    config.tracesDirectoryURL = dir.path() / "traces";
    OTLPReceiverEnvironment env;
    env.mainExecutor = &main;
    receiver = OTLPReceiver::make(config, env);
    receiver->onLifecycleStateChange = [this](const OTLPReceiver::LifecycleState& s) { states.push_back(s); };
    ASSERT_TRUE(receiver->start().has_value());
    ASSERT_TRUE(main.runUntil([&] { return !states.empty(); }));
    ASSERT_EQ(states.front().kind, OTLPReceiver::LifecycleState::Kind::ready);
  }
  void TearDown() override {
    if (receiver) receiver->stop();
    main.runUntilIdle();
  }

  // Sends one request over loopback and reads back the spans it stored (its file is the new one).
  std::vector<tk::TelemetrySpan> receive(const std::vector<std::string>& spans) {
    const auto before = dir.fileNames("traces");
    const std::string reply = roundTrip(receiver->boundPort(), {post(exportOf(spans), "Content-Type: application/json\r\n")});
    EXPECT_NE(reply.find("200 OK"), std::string::npos) << reply;
    for (const auto& name : dir.fileNames("traces")) {
      if (std::find(before.begin(), before.end(), name) != before.end()) continue;
      auto decoded = tk::TraceDecoder{}.decodeSpans(readFile(dir.path() / "traces" / name));
      EXPECT_TRUE(decoded.has_value()) << name;
      if (decoded) return std::move(*decoded);
    }
    ADD_FAILURE() << "no trace file stored";
    return {};
  }

  TempDir dir;
  platform::concurrency::ManualExecutor main;
  std::shared_ptr<OTLPReceiver> receiver;
  std::vector<OTLPReceiver::LifecycleState> states;
};

// An end of 0 runs; any other end has ended, also one 5 ms before the start (another host's clock),
// and keeps its length as it is.
TEST_F(AgentTraceReceivedSpanTest, AnEndOfZeroRunsAndAnyOtherEndHasEnded) {
  struct Case {
    const char* what;
    const char* end;
    bool running;
    double length;
  };
  const Case cases[] = {{"end of 0", "0", true, 0},
                        {"ended 5 ms before its start", "1700000000995000000", false, -0.005},
                        {"ended 2 s after its start", "1700000003000000000", false, 2}};
  for (const auto& c : cases) {
    const auto spans = receive({jsonSpan(kToolID, "", "tool", "1700000001000000000", c.end)});
    ASSERT_EQ(spans.size(), 1u) << c.what;
    const tk::TelemetrySpan& s = spans.front();
    EXPECT_TRUE(s.hasEnded) << c.what;
    EXPECT_EQ(isSpanRunning(s), c.running) << c.what;
    EXPECT_EQ(spanStepStatus(s), c.running ? FlowNodeStatus::running : FlowNodeStatus::completed) << c.what;
    if (!c.running) {
      EXPECT_NEAR(FlowGraphNode(s).duration, c.length, 1e-6) << c.what;
    }
  }
}

// A live run sends its agent's span at its start (end 0) and again at its end, naming the tool
// call's arguments; the tool's card reads them once the agent's span has ended.
TEST_F(AgentTraceReceivedSpanTest, AToolsCardShowsItsArgumentsOnceTheAgentsSpanHasEnded) {
  const std::string invocation =
      R"(ServiceToolInvocation(toolName: \"get_weather\", toolCallId: \"call-Paris\", jsonArguments: \"{\\\"city\\\":\\\"Paris\\\"}\"))";
  const std::string tool = jsonSpan(kToolID, kAgentID, "execute_tool get_weather", "1700000001000000000", "1700000001500000000",
                                    attribute("gen_ai.operation.name", "execute_tool") + "," +
                                        attribute("gen_ai.tool.name", "get_weather") + "," +
                                        attribute("gen_ai.tool.call.id", "call-Paris"));
  const std::string agentStarted = jsonSpan(kAgentID, "", "invoke_agent", "1700000000000000000", "0");
  const std::string agentEnded = jsonSpan(kAgentID, "", "invoke_agent", "1700000000000000000", "1700000003000000000",
                                          attribute("otel.status.message", invocation));
  // The app reads the run under one name as it grows: as many spans both times.
  const auto running = tk::Trace::make("5000-received", receive({agentStarted, tool}));
  ASSERT_TRUE(running.has_value());
  const auto& toolSpan = *running->span({0xb2});
  EXPECT_EQ(AgentTraceNodeDisclosureModel::make(FlowGraphNode(toolSpan), *running, std::nullopt).sections.at(0).preview,
            "Arguments not captured.");

  const auto ended = tk::Trace::make("5000-received", receive({agentEnded, tool}));
  ASSERT_TRUE(ended.has_value());
  EXPECT_NE(AgentTraceNodeDisclosureModel::traceKey(*running), AgentTraceNodeDisclosureModel::traceKey(*ended));
  const auto& endedTool = *ended->span({0xb2});
  EXPECT_EQ(AgentTraceNodeDisclosureModel::make(FlowGraphNode(endedTool), *ended, std::nullopt).sections.at(0).preview,
            R"({"city":"Paris"})");
}

}  // namespace
}  // namespace skorvel
