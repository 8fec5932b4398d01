/*
 * Checks inferenceContentSummary, which folds the spans of a trace into one record of token
 * totals, latency, prompt, response and thinking texts, and redaction facts. Spans whose operation
 * is chat are the preferred source, and a trace without any falls back to all its spans. Token
 * counts are added up with nested spans counted once, while a text is the first one found that is
 * not blank. Each test builds a small trace by hand and compares single fields of the summary.
 */
#include <gtest/gtest.h>

#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"
#include "tests/Skorvel/Services/GenAIMessageFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
using A = InsightsTraceAnalysis;

// The padding and the capital mean that a span with this entry counts as a model call only if the
// operation name is trimmed and compared without regard to case.
const std::pair<const std::string, TelemetryAttributeValue> kChat{"gen_ai.operation.name", text(" Chat ")};

TEST(InsightsInferenceContent, TokensSumOverInferenceSpans) {
  auto t = trace({
      span({.id = 1, .attributes = {kChat, {"gen_ai.usage.input_tokens", integer(100)}}, .start = 0}),
      span({.id = 2, .attributes = {kChat, {"gen_ai.usage.input_tokens", integer(50)},
                                    {"zolva.latency.ttft_ms", number(12)}}, .start = 1}),
      span({.id = 3, .attributes = {{"gen_ai.usage.input_tokens", integer(1000)}}, .start = 2}),
  });
  auto s = A::inferenceContentSummary(t);
  // Span 3 has no operation name, so its 1000 tokens stay out and the sum is 100 + 50. With no
  // output count anywhere, the output total reads 0.
  EXPECT_EQ(s.inputTokens, 150);
  EXPECT_EQ(s.outputTokens, 0);
  EXPECT_EQ(s.ttftMs, 12);
}

TEST(InsightsInferenceContent, WithoutInferenceSpansAllSpansCount) {
  auto t = trace({
      span({.id = 1, .name = "root", .attributes = {{"gen_ai.usage.output_tokens", integer(3)},
                                                    {"gen_ai.completion", text("lead answer")}}, .start = 0}),
      span({.id = 2, .attributes = {{"gen_ai.usage.output_tokens", integer(4)},
                                    {"gen_ai.completion", text("later answer")}}, .start = 1}),
  });
  auto s = A::inferenceContentSummary(t);
  // Neither span names an operation, so both count: 3 + 4. The text is not joined but taken from
  // the earlier span, and its 11 characters give the length.
  EXPECT_EQ(s.outputTokens, 7);
  EXPECT_EQ(s.responseBody, "lead answer");
  EXPECT_EQ(s.responseLength, 11);
}

// Each run's tokens once: a span's count only where none below it has one, both over the model
// calls and, without any, over every span.
TEST(InsightsInferenceContent, TokensOfARunCountOnce) {
  auto usage = [](std::int64_t in, std::int64_t out) {
    return TelemetryAttributes{{"gen_ai.usage.input_tokens", integer(in)}, {"gen_ai.usage.output_tokens", integer(out)}};
  };
  auto chat = [&](std::int64_t in, std::int64_t out) {
    auto a = usage(in, out);
    a.insert(kChat);
    return a;
  };
  struct Case {
    const char* what;
    std::vector<TelemetrySpan> spans;
    std::int64_t input, output;
  };
  // In the first case the steps add up to the agent's own figures (120 + 460 = 580, 30 + 125 =
  // 155), so adding all three spans would double them. In the second the step has no counts, so
  // the agent's stand. In the third the inner call repeats the outer one's 300 and 60, which count
  // once, and the separate call brings the totals to 320 and 65.
  const Case cases[] = {
      {"an agent over its steps, no model calls named",
       {span({.id = 1, .name = "agent run", .attributes = usage(580, 155), .start = 0, .end = 14}),
        span({.id = 2, .name = "step", .attributes = usage(120, 30), .start = 1, .parent = 1}),
        span({.id = 3, .name = "step", .attributes = usage(460, 125), .start = 2, .parent = 1})},
       580, 155},
      {"an agent reporting alone", {span({.id = 1, .name = "agent run", .attributes = usage(580, 155)}), span({.id = 2, .name = "step", .start = 1, .parent = 1})},
       580, 155},
      {"a model call over a call of its own",
       {span({.id = 1, .attributes = chat(300, 60), .start = 0, .end = 5}), span({.id = 2, .attributes = chat(300, 60), .start = 1, .parent = 1}),
        span({.id = 3, .attributes = chat(20, 5), .start = 6})},
       320, 65},
  };
  for (const auto& c : cases) {
    const auto s = A::inferenceContentSummary(trace(c.spans));
    EXPECT_EQ(s.inputTokens, c.input) << c.what;
    EXPECT_EQ(s.outputTokens, c.output) << c.what;
  }
}

TEST(InsightsInferenceContent, TextSearchOrder) {
  auto t = trace({
      span({.id = 1, .attributes = {{"gen_ai.prompt.content", text("early")}}, .start = 0, .parent = 9}),
      span({.id = 2, .name = "root", .attributes = {{"gen_ai.prompt.content", text("   ")},
                                                    {"gen_ai.prompt", text(" lead prompt ")}}, .start = 1}),
      span({.id = 3, .attributes = {kChat, {"gen_ai.completion.content", text("from inference")}}, .start = 2, .parent = 2}),
      span({.id = 4, .attributes = {{"gen_ai.completion", text("later")}}, .start = 3, .parent = 2}),
  });
  auto s = A::inferenceContentSummary(t);
  // Span 1 starts first but names a parent that is not in this trace, so the root's prompt wins
  // over it. Within the root the blank gen_ai.prompt.content is passed over for gen_ai.prompt,
  // whose value is trimmed.
  EXPECT_EQ(s.requestBody, "lead prompt");
  // The model call's text comes before that of the later plain span.
  EXPECT_EQ(s.responseBody, "from inference");
  EXPECT_FALSE(s.isRedacted);
}

TEST(InsightsInferenceContent, Redaction) {
  // A hash without any text means the content was withheld; as soon as a response text is present,
  // the summary no longer counts as redacted.
  auto hashed = trace({span({.id = 1, .attributes = {{"zolva.prompt.sha256", text("abc")}}})});
  EXPECT_TRUE(A::inferenceContentSummary(hashed).isRedacted);
  EXPECT_EQ(A::inferenceContentSummary(hashed).promptHash, "abc");
  auto answered = trace({span({.id = 1, .attributes = {{"zolva.prompt.sha256", text("abc")},
                                                       {"gen_ai.completion", text("hi")}}})});
  EXPECT_FALSE(A::inferenceContentSummary(answered).isRedacted);
  struct Case {
    std::string policy;
    bool redacted;
  };
  // The policy is compared as a whole and without regard to case, so "always please" does not
  // match. The summary still reports the policy as it was written.
  const Case cases[] = {{"Always", true}, {"ALWAYS", true}, {"never", false}, {"hash-only", true},
                        {"Redacted", true}, {"always please", false}};
  for (const auto& c : cases) {
    auto t = trace({span({.id = 1, .attributes = {{"zolva.privacy.content_policy", text(c.policy)}}})});
    auto s = A::inferenceContentSummary(t);
    EXPECT_EQ(s.isRedacted, c.redacted) << c.policy;
    EXPECT_EQ(s.redactionPolicy, c.policy);
  }
  // A recorded length of 0 is kept apart from no length at all, and is enough to mark the content
  // as redacted.
  auto zeroLength = trace({span({.id = 1, .attributes = {{"zolva.prompt.length", integer(0)}}})});
  EXPECT_EQ(A::inferenceContentSummary(zeroLength).promptLength, 0);
  EXPECT_TRUE(A::inferenceContentSummary(zeroLength).isRedacted);
}

TEST(InsightsInferenceContent, ThinkingLengthCountsCharacters) {
  // Three emoji made of several code points each.
  const std::string thinking = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"
                               "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
                               "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
  auto t = trace({span({.id = 1, .attributes = {kChat, {"gen_ai.thinking", text(thinking)}}})});
  auto s = A::inferenceContentSummary(t);
  EXPECT_EQ(s.thinkingBody, thinking);
  // The string has 27 bytes and seven code points, so counting either of those would not give 3.
  EXPECT_EQ(s.thinkingLength, 3);
  EXPECT_FALSE(s.inferenceMode);
  EXPECT_FALSE(s.inferenceChannel);
}

TEST(InsightsInferenceContent, EmptyFacts) {
  auto s = A::inferenceContentSummary(trace({span({.id = 1})}));
  // Equality with a default-built summary requires that each field's default stands for "nothing
  // found", the redaction flag included.
  EXPECT_EQ(s, InsightsInferenceContentSummary{});
}

TEST(InsightsInferenceContent, CurrentMessageAttributesGiveDecodedTexts) {
  auto t = trace({span({.id = 1, .name = "chat gpt-4o", .attributes = test::genai::messageAttributes()})});
  auto s = A::inferenceContentSummary(t);
  EXPECT_EQ(s.requestBody, test::genai::kUserText);
  EXPECT_EQ(s.responseBody, test::genai::kOutputText);
  EXPECT_FALSE(s.isRedacted);
}

}  // namespace
}  // namespace skorvel
