// A chat completion recorded by @opentelemetry/instrumentation-openai with the `openai` package
// (tests/data/otel-node/capture-openai-span.cjs), decoded as the receiver decodes an OTLP/JSON
// export, then read for its messages; and a trace file in the current message attributes, written
// by hand, as the traces folder holds it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Skorvel/Ingestion/Receiver/RichOTLPRequestDecoder.h"
#include "Skorvel/Services/GenAIMessages.h"
#include "ZolvaTraceKit/TraceDecoder.h"

namespace skorvel {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GenAICapturedSpanTests, OpenAIInstrumentationChatCompletionGivesPromptAndResponse) {
  const std::string body = readFile(std::string(SKORVEL_TEST_DATA_DIR) + "/genai/openai-chat-completion.otlp.json");
  ASSERT_FALSE(body.empty());
  auto spans = RichOTLPRequestDecoder().decodeJsonExport(body);
  ASSERT_TRUE(spans.has_value());
  ASSERT_EQ(spans->size(), 1u);
  const auto c = GenAIMessageReader::read((*spans)[0]);
  EXPECT_EQ(c.promptText(), "What is the capital of France?");
  EXPECT_EQ(c.responseText(), "Paris is the capital of France.\nIt sits on the \"Seine\".");
  ASSERT_EQ(c.input.size(), 2u);
  EXPECT_EQ(c.input[0].role, "system");
  EXPECT_EQ(c.input[0].texts, std::vector<std::string>{"You answer in one short sentence."});
  ASSERT_EQ(c.output.size(), 1u);
  EXPECT_EQ(c.output[0].role, "assistant");
  EXPECT_EQ(c.output[0].finishReason, "stop");
}

TEST(GenAICapturedSpanTests, TraceFileWithCurrentMessageAttributesGivesPromptAndResponse) {
  const std::string body = readFile(std::string(SKORVEL_TEST_DATA_DIR) + "/genai/chat-messages-trace.json");
  auto spans = zolva::tracekit::TraceDecoder().decodeSpans(body);
  ASSERT_TRUE(spans.has_value());
  ASSERT_EQ(spans->size(), 1u);
  const auto c = GenAIMessageReader::read((*spans)[0]);
  EXPECT_EQ(c.promptText(), "What is the weather in \"Paris\" today?\nBe brief.");
  EXPECT_EQ(c.responseText(), "It is \"rainy\" in Paris, about 14 C.\nTake an umbrella.");
  EXPECT_EQ(c.input.size(), 4u);
}

}  // namespace
}  // namespace skorvel
