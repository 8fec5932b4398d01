/*
 * Checks how EvalTraceAdapter turns recorded traces into evaluation items, one item for each trace
 * and in the same order. Traces are built in memory from test spans, once with plain prompt and
 * completion attributes and once with message attributes, and the request, baseline and citation
 * flag of the items are compared.
 */
#include "Skorvel/Evals/EvalTraceAdapter.h"

#include <gtest/gtest.h>

#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"
#include "tests/Skorvel/Services/GenAIMessageFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;

TEST(EvalTraceAdapter, OneItemPerTraceFromItsInferenceTexts) {
  auto withContent = trace({span({.id = 1,
                                  .name = "chat",
                                  .attributes = {{"gen_ai.operation.name", text("chat")},
                                                 {"gen_ai.prompt.content", text("  Find the LATEST numbers\n")},
                                                 {"gen_ai.completion.content", text(" Here they are. ")}},
                                  .start = 0})},
                           "1000-a");
  auto bare = trace({span({.id = 2, .name = "plain.op", .start = 0})}, "1001-b");
  const auto items = EvalTraceAdapter::makeEvalItems({withContent, bare});
  ASSERT_EQ(items.size(), 2u);
  // Surrounding white space is trimmed but the letter case stays. The citation flag is still set
  // for "LATEST", so the guess ignores case.
  EXPECT_EQ(items[0].requestBody, "Find the LATEST numbers");
  EXPECT_EQ(items[0].responseBodyBaseline, "Here they are.");
  EXPECT_TRUE(items[0].requiresCitations);
  EXPECT_EQ(items[0].sourceTraceID, "1000-a");
  EXPECT_EQ(items[0].label, withContent.displayName());
  EXPECT_EQ(items[0].pinStrictness, EvalPinStrictness::required);
  EXPECT_TRUE(items[0].tags.empty());
  EXPECT_FALSE(items[0].pinnedRuntime);
  // 36 characters is the length of a UUID in its hyphenated text form.
  EXPECT_EQ(items[0].id.size(), 36u);
  // Without inference text or tool calls: the display name, no baseline.
  EXPECT_EQ(items[1].requestBody, bare.displayName());
  EXPECT_FALSE(items[1].responseBodyBaseline);
  EXPECT_FALSE(items[1].requiresCitations);

  // Converting the same trace twice gives equal texts but a new id, so ids cannot be used to spot
  // repeated imports.
  const auto again = EvalTraceAdapter::makeEvalItems({withContent});
  EXPECT_NE(again[0].id, items[0].id);
  EXPECT_EQ(again[0].requestBody, items[0].requestBody);
  EXPECT_TRUE(EvalTraceAdapter::makeEvalItems({}).empty());
}

// The guess is broad: "resources" counts although nobody asked for a source.
TEST(EvalTraceAdapter, CitationGuess) {
  for (const char* yes : {"do some research", "cite a Source", "citations please", "resources", "latest"}) {
    EXPECT_TRUE(EvalTraceAdapter::guessRequiresCitations(yes)) << yes;
  }
  EXPECT_FALSE(EvalTraceAdapter::guessRequiresCitations("say hello"));
}

// The message attributes must lead to the same two fields as the plain prompt and completion
// attributes do.
TEST(EvalTraceAdapter, CurrentMessageAttributesGiveTheItemTexts) {
  auto t = trace({span({.id = 1, .name = "chat gpt-4o", .attributes = test::genai::messageAttributes()})});
  const auto items = EvalTraceAdapter::makeEvalItems({t});
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].requestBody, test::genai::kUserText);
  EXPECT_EQ(items[0].responseBodyBaseline, test::genai::kOutputText);
}

}  // namespace
}  // namespace skorvel
