/*
 * Checks what FlowGraphNode derives from a single span at construction: its identity, token and
 * timing figures, status, reveal phase and text previews. Geometry, child links and live figures
 * start empty, since a model or a streaming controller fills them later. The last test covers the
 * published values, which notify subscribers only when the new value differs.
 */
#include <gtest/gtest.h>

#include "Skorvel/FlowGraph/FlowGraphNode.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;

TEST(FlowGraphNode, IdentityAndFigures) {
  FlowGraphNode node(span({.id = 0x2a,
                           .name = "gen_ai.inference",
                           .attributes = {{"gen_ai.request.model", text("m")},
                                          {"gen_ai.usage.output_tokens", integer(5)},
                                          {"zolva.tokens.per_second", number(12.5)},
                                          {"zolva.latency.ttft_ms", text("40")}},
                           .start = 10,
                           .end = 12.5,
                           .parent = 7}));
  // Ids are padded to sixteen hex digits, so 0x2a becomes 000000000000002a.
  EXPECT_EQ(node.id, "000000000000002a");
  EXPECT_EQ(node.spanId, node.id);
  EXPECT_EQ(node.parentSpanId, "0000000000000007");
  EXPECT_EQ(node.spanName, "gen_ai.inference");
  EXPECT_EQ(node.kind, FlowNodeKind::classify(span({.name = "gen_ai.inference",
                                                    .attributes = {{"gen_ai.request.model", text("m")},
                                                                   {"gen_ai.usage.output_tokens", integer(5)}}})));
  EXPECT_DOUBLE_EQ(node.duration, 2.5);
  EXPECT_EQ(node.model, "m");
  EXPECT_EQ(node.outputTokens, 5);
  // A missing token count reads as 0 here, unlike the optional model name and rates.
  EXPECT_EQ(node.inputTokens, 0);
  EXPECT_EQ(node.tokensPerSecond, 12.5);
  // The attribute is the text "40", so numeric text is accepted as well as numbers.
  EXPECT_EQ(node.ttftMs, 40.0);
  // The span reports 5 output tokens, yet the live count starts at 0: it is separate from the
  // figure read at construction.
  EXPECT_EQ(node.liveOutputTokens.get(), 0);
  EXPECT_FALSE(node.liveTPS.get().has_value());
  EXPECT_EQ(node.position, (FlowGraphPoint{0, 0}));
  EXPECT_EQ(node.size, (FlowGraphSize{0, 0}));
  EXPECT_TRUE(node.childIDs.empty());
  EXPECT_EQ(node.depth, 0);
}

TEST(FlowGraphNode, StatusAndPhase) {
  struct Case {
    double start, end;
    bool error;
    std::int64_t outputTokens;
    FlowNodeStatus status;
    RevealPhase phase;
  };
  // Status and phase are derived separately. An error wins over the rest, and otherwise an unset
  // end means running. For the phase, an end later than the start gives complete; failing that,
  // tokens give streaming and no tokens give started. So {1, 1, 5 tokens} is completed in status
  // but streaming in phase.
  const Case cases[] = {
      {0, 1, true, 0, FlowNodeStatus::error, RevealPhase::complete},
      {0, 1, false, 0, FlowNodeStatus::completed, RevealPhase::complete},
      // Ended at the instant it started: completed, as every view of the span shows it.
      {1, 1, false, 5, FlowNodeStatus::completed, RevealPhase::streaming},
      {1, 1, false, 0, FlowNodeStatus::completed, RevealPhase::started},
      // Ended a second before it started (clock skew): an end all the same.
      {2, 1, false, 0, FlowNodeStatus::completed, RevealPhase::started},
      {2, kUnsetSpanEnd, false, 0, FlowNodeStatus::running, RevealPhase::started},
      {2, kUnsetSpanEnd, false, 3, FlowNodeStatus::running, RevealPhase::streaming},
      {1, 1, true, 0, FlowNodeStatus::error, RevealPhase::started},
  };
  for (const auto& c : cases) {
    TelemetryAttributes attrs;
    // Zero leaves the attribute out, so those cases cover a span that reports no tokens.
    if (c.outputTokens) attrs.emplace("gen_ai.usage.output_tokens", integer(c.outputTokens));
    FlowGraphNode node(span({.attributes = attrs, .start = c.start, .end = c.end, .error = c.error}));
    EXPECT_EQ(node.status.get(), c.status) << c.start << " " << c.end;
    EXPECT_EQ(node.revealPhase.get(), c.phase) << c.start << " " << c.end;
  }
  // The ended flag counts too: with it false, the span is running although its end lies after its
  // start.
  FlowGraphNode open(span({.start = 1, .end = 3, .ended = false}));
  EXPECT_EQ(open.status.get(), FlowNodeStatus::running);
  FlowGraphNode backwards(span({.start = 5, .end = 4}));
  // Duration is the plain difference, 4 - 5 = -1, and isn't clamped at zero.
  EXPECT_DOUBLE_EQ(backwards.duration, -1);
}

TEST(FlowGraphNode, PreviewsCountCharacters) {
  std::string prompt;
  for (int i = 0; i < 300; ++i) prompt += "\xC3\xA9";  // é, two bytes each
  FlowGraphNode node(span({.attributes = {{"gen_ai.prompt", text(prompt)},
                                          {"gen_ai.completion", text("   ")},
                                          {"gen_ai.completion.content", text(std::string(120, 'x'))}}}));
  ASSERT_TRUE(node.promptPreview);
  // The limit is 120 characters, which is 240 bytes here; counting bytes would keep just 60 of
  // them.
  EXPECT_EQ(*node.promptPreview, prompt.substr(0, 240));
  // The blank gen_ai.completion is passed over for the next attribute, whose 120 characters fit
  // the limit uncut.
  EXPECT_EQ(node.completionPreview, std::string(120, 'x'));

  FlowGraphNode blank(span({.attributes = {{"gen_ai.prompt", text(" \n ")}}}));
  EXPECT_FALSE(blank.promptPreview);
}

TEST(FlowGraphNode, RevealPhaseRawValues) {
  EXPECT_EQ(revealPhaseFromRawValue(0), RevealPhase::started);
  EXPECT_EQ(revealPhaseFromRawValue(3), RevealPhase::complete);
  EXPECT_FALSE(revealPhaseFromRawValue(4));
  EXPECT_FALSE(revealPhaseFromRawValue(-1));
  EXPECT_LT(RevealPhase::metrics, RevealPhase::streaming);
}

TEST(FlowGraphNode, PublishedChangesNotifyOnlyOnDifference) {
  // The default span runs from 0 to 1 without error, so its status is completed from the start.
  FlowGraphNode node(span({}));
  int changes = 0;
  node.status.changes().subscribe([&] { ++changes; });
  node.status.set(FlowNodeStatus::completed);  // already completed
  EXPECT_EQ(changes, 0);
  node.status.set(FlowNodeStatus::error);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace skorvel
