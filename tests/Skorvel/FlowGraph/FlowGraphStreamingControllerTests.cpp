/*
 * Drives FlowGraphStreamingController with successive traces and a hand-moved clock to see how a
 * live trace reaches the graph. `update` changes nodes the model already holds at once, and puts
 * new spans on the executor to be revealed one after another. Every change passes through an
 * animation callback that the fixture records, so tests can check the number, order and kind of
 * animations as well as the result. Ownership is covered too: the controller doesn't keep the
 * model alive, but its scheduled blocks do.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/FlowGraph/FlowGraphStreamingController.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
using namespace std::chrono_literals;
using platform::concurrency::ManualExecutor;

// The controller gets a pointer to the executor and closures over `this`. Controllers are locals
// of the test bodies, so they are gone before these members are destroyed.
class FlowGraphStreamingControllerTest : public ::testing::Test {
 protected:
  std::shared_ptr<FlowGraphModel> modelOf(std::vector<TelemetrySpan> spans) {
    auto model = std::make_shared<FlowGraphModel>();
    model->build(trace(std::move(spans)));
    return model;
  }
  std::unique_ptr<FlowGraphStreamingController> controllerFor(const std::shared_ptr<FlowGraphModel>& model) {
    return std::make_unique<FlowGraphStreamingController>(
        model, [this] { return reduceMotion; }, &executor,
        [this](FlowGraphAnimation a, const std::function<void()>& body) {
          animations.push_back(a);
          // The change itself happens inside `body`, so a callback that didn't run it would leave
          // the graph as it was.
          body();
        });
  }

  ManualExecutor executor;
  bool reduceMotion = false;
  std::vector<FlowGraphAnimation> animations;
};

TEST_F(FlowGraphStreamingControllerTest, NewSpansAreRevealedEightyMillisecondsApartInOrder) {
  auto model = modelOf({span({.id = 1, .start = 0, .end = 10})});
  auto controller = controllerFor(model);
  EXPECT_TRUE(controller->isAutoFollowing());
  // The new spans share a start and are listed as 4, 2, 3; their ends of 9, 7 and 8 make the order
  // of arrival 2, 3, 4.
  controller->update(trace({
      span({.id = 1, .start = 0, .end = 10}),
      span({.id = 4, .start = 5, .end = 9, .parent = 1}),
      span({.id = 2, .start = 5, .end = 7, .parent = 1}),
      span({.id = 3, .start = 5, .end = 8, .parent = 1}),
  }));
  EXPECT_EQ(model->nodes().size(), 1u);  // nothing inside update itself
  // The first new span has no delay, so it appears without the clock moving; the others are due at
  // 80 and 160 ms.
  executor.runUntilIdle();
  ASSERT_EQ(model->nodes().size(), 2u);
  EXPECT_EQ(model->nodes()[1]->id, hexID(2));
  // One millisecond short of the step, to show that the second span doesn't come early.
  executor.advanceBy(79ms);
  EXPECT_EQ(model->nodes().size(), 2u);
  executor.advanceBy(1ms);
  ASSERT_EQ(model->nodes().size(), 3u);
  EXPECT_EQ(model->nodes()[2]->id, hexID(3));
  executor.advanceBy(80ms);
  ASSERT_EQ(model->nodes().size(), 4u);
  EXPECT_EQ(model->nodes()[3]->id, hexID(4));
  // One entrance for each arrival; span 1 came back unchanged and adds none.
  EXPECT_EQ(animations, (std::vector<FlowGraphAnimation>(3, FlowGraphAnimation::entrance)));
  EXPECT_EQ(model->node(hexID(1))->childIDs.size(), 3u);
}

TEST_F(FlowGraphStreamingControllerTest, SpansTheGraphAlreadyHoldsAreNotQueued) {
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t i = 1; i <= 2000; ++i)
    spans.push_back(span({.id = i, .start = static_cast<double>(i), .end = static_cast<double>(i) + 1}));
  auto model = modelOf(spans);
  auto controller = controllerFor(model);
  spans.push_back(span({.id = 5000, .start = 0.5, .end = 0.7}));
  controller->update(trace(spans));
  // Known spans that were queued would show up here as delayed jobs. The one new span is first in
  // its queue, so it has no delay either.
  EXPECT_EQ(executor.delayedJobCount(), 0u);
  executor.runUntilIdle();
  EXPECT_EQ(model->nodes().size(), 2001u);
  EXPECT_NE(model->node(hexID(5000)), nullptr);
}

TEST_F(FlowGraphStreamingControllerTest, ReleasedModelChangesNothing) {
  auto model = modelOf({span({.id = 1})});
  auto controller = controllerFor(model);
  const auto before = controller->previousSpanIDs();
  // The test holds the last strong reference, so this destroys the model while the controller
  // lives on.
  model.reset();
  controller->update(trace({span({.id = 1}), span({.id = 2, .start = 1, .end = 2})}));
  EXPECT_EQ(executor.readyJobCount() + executor.delayedJobCount(), 0u);
  // An update without a model returns before it records the new ids, so span 2 isn't remembered as
  // seen.
  EXPECT_EQ(controller->previousSpanIDs(), before);
}

TEST_F(FlowGraphStreamingControllerTest, ScheduledBlocksKeepTheModelAlive) {
  auto model = modelOf({span({.id = 1})});
  auto controller = controllerFor(model);
  controller->update(trace({span({.id = 1}), span({.id = 2, .start = 1, .end = 2}), span({.id = 3, .start = 2, .end = 3})}));
  std::weak_ptr<FlowGraphModel> weak = model;
  model.reset();
  controller.reset();
  // Two reveals are still pending, and the blocks own the model, so dropping both the test's
  // pointer and the controller neither cancels them nor frees it.
  ASSERT_FALSE(weak.expired());
  // Passes the 80 ms of the second reveal; once both blocks have run and are gone, the model goes
  // too.
  executor.advanceBy(1s);
  EXPECT_TRUE(weak.expired());
}

TEST_F(FlowGraphStreamingControllerTest, StreamingNodeTakesTokensOnlyWithAPhaseStep) {
  // A live span: started, not ended yet.
  auto model = modelOf({span({.id = 1, .attributes = {{"gen_ai.usage.output_tokens", integer(12)}}, .start = 1, .end = 1, .ended = false})});
  auto controller = controllerFor(model);
  auto* node = model->node(hexID(1));
  ASSERT_EQ(node->revealPhase.get(), RevealPhase::streaming);

  // The same span again: no phase step, so the live count stays at 0 although the span reports 12
  // tokens.
  controller->update(trace({span({.id = 1, .attributes = {{"gen_ai.usage.output_tokens", integer(12)}}, .start = 1, .end = 1, .ended = false})}));
  EXPECT_EQ(node->liveOutputTokens.get(), 0);

  // The count rises from 12 to 40, but the phase is still streaming, so the new figure isn't
  // copied to the node.
  controller->update(trace({span({.id = 1, .attributes = {{"gen_ai.usage.output_tokens", integer(40)}}, .start = 1, .end = 1, .ended = false})}));
  EXPECT_EQ(node->liveOutputTokens.get(), 0);
  EXPECT_EQ(node->status.get(), FlowNodeStatus::running);

  // The end is now past the start, which moves the phase from streaming to complete, and the token
  // count and rate are taken over with that step.
  controller->update(trace({span({.id = 1,
                                  .attributes = {{"gen_ai.usage.output_tokens", integer(40)},
                                                 {"zolva.stream.tokens_per_second", number(22.5)}},
                                  .start = 1,
                                  .end = 3})}));
  EXPECT_EQ(node->revealPhase.get(), RevealPhase::complete);
  EXPECT_EQ(node->liveOutputTokens.get(), 40);
  EXPECT_EQ(node->liveTPS.get(), 22.5);
  EXPECT_EQ(node->status.get(), FlowNodeStatus::completed);
  EXPECT_EQ(node->size.height, 48 + 48);  // relaid out after the step
  // All three come from the last update, in order: the phase step, the relayout and the status
  // change. The two updates before it recorded nothing.
  EXPECT_EQ(animations, (std::vector<FlowGraphAnimation>{FlowGraphAnimation::entrance, FlowGraphAnimation::none,
                                                         FlowGraphAnimation::standard}));
}

TEST_F(FlowGraphStreamingControllerTest, StatusFollowsTheSpanBothWays) {
  auto model = modelOf({span({.id = 1, .start = 0, .end = 2})});
  auto controller = controllerFor(model);
  auto* node = model->node(hexID(1));
  // A marker value: the phase is complete already, so an update that changes just the status must
  // leave it alone.
  node->liveOutputTokens.set(7);
  controller->update(trace({span({.id = 1, .start = 0, .end = 2, .error = true})}));
  EXPECT_EQ(node->status.get(), FlowNodeStatus::error);
  EXPECT_EQ(node->liveOutputTokens.get(), 7);
  EXPECT_EQ(node->revealPhase.get(), RevealPhase::complete);
  // Taken alone this span would be in the started phase. Status follows it back to running, while
  // the phase may only move forward.
  controller->update(trace({span({.id = 1, .start = 2, .end = 2, .ended = false})}));
  EXPECT_EQ(node->status.get(), FlowNodeStatus::running);
  EXPECT_EQ(node->revealPhase.get(), RevealPhase::complete);  // never goes back
}

// The live update reads running as every other view does: OTLP's unset end runs; an end, also one
// at or a little before the start (clock skew), has ended.
TEST_F(FlowGraphStreamingControllerTest, StatusReadsRunningAsEveryViewDoes) {
  struct Case {
    const char* what;
    double end;
    FlowNodeStatus status;
  };
  const Case cases[] = {{"unset end", kUnsetSpanEnd, FlowNodeStatus::running},
                        {"ended 5 ms before its start", 9.995, FlowNodeStatus::completed},
                        {"ended at its start", 10, FlowNodeStatus::completed}};
  for (const auto& c : cases) {
    auto model = modelOf({span({.id = 1, .start = 10, .end = 10, .ended = false})});
    auto controller = controllerFor(model);
    auto* node = model->node(hexID(1));
    // The node starts as running, and `ended` is true by default here, so in the first case the
    // unset end alone keeps it running.
    controller->update(trace({span({.id = 1, .start = 10, .end = c.end})}));
    EXPECT_EQ(node->status.get(), c.status) << c.what;
  }
}

TEST_F(FlowGraphStreamingControllerTest, DisappearingSpanStaysAndComesBackAsKnown) {
  auto model = modelOf({span({.id = 1, .start = 0, .end = 1}), span({.id = 2, .start = 1, .end = 1})});
  auto controller = controllerFor(model);
  // Leaving a span out drops its id from the remembered set, but its node stays in the graph.
  controller->update(trace({span({.id = 1, .start = 0, .end = 1})}));
  EXPECT_FALSE(controller->previousSpanIDs().contains(hexID(2)));
  EXPECT_EQ(model->nodes().size(), 2u);
  controller->update(trace({span({.id = 1, .start = 0, .end = 1}), span({.id = 2, .start = 1, .end = 4})}));
  // Span 2 is no longer among the previous ids, yet the model still has its node, so it is updated
  // in place rather than queued as an arrival.
  EXPECT_EQ(executor.readyJobCount() + executor.delayedJobCount(), 0u);
  EXPECT_EQ(model->node(hexID(2))->revealPhase.get(), RevealPhase::complete);
  EXPECT_TRUE(controller->previousSpanIDs().contains(hexID(2)));
}

TEST_F(FlowGraphStreamingControllerTest, ReduceMotionAppliesTheSameChangesWithoutAnimation) {
  reduceMotion = true;
  auto model = modelOf({span({.id = 1, .start = 1, .end = 1, .ended = false})});
  auto controller = controllerFor(model);
  controller->update(trace({span({.id = 1, .start = 1, .end = 2}), span({.id = 2, .start = 3, .end = 4})}));
  executor.runUntilIdle();
  EXPECT_EQ(model->nodes().size(), 2u);
  EXPECT_EQ(model->node(hexID(1))->revealPhase.get(), RevealPhase::complete);
  // The callback is still used for each change, arrivals included; only the kind of animation
  // differs.
  for (auto a : animations) EXPECT_EQ(a, FlowGraphAnimation::none);
  EXPECT_EQ(animations.size(), 4u);  // phase step, relayout, status, arrival
}

}  // namespace
}  // namespace skorvel
