/*
 * Compares each version of a trace with the span ids seen in the previous update and with the
 * model's own nodes. Unseen spans are queued on the executor at growing delays and enter through
 * addSpan; known spans are refreshed at once through updateSpan. Both routes apply their changes
 * through runTransaction, which picks the animation. The set of seen ids is replaced at the end of
 * every update that finds the model alive.
 */
#include "Skorvel/FlowGraph/FlowGraphStreamingController.h"

#include <algorithm>
#include <vector>

#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using TTA = TraceTelemetryAttributes;

namespace {

// Reduced motion is read when the change runs, so a queued reveal follows the setting of that
// moment. The bodies passed in capture locals by reference, so a transaction runner has to finish
// the body before it returns.
void runTransaction(const FlowGraphStreamingController::ReduceMotionProvider& reduceMotion,
                    const FlowGraphTransactionRunner& transaction, FlowGraphAnimation animation,
                    const std::function<void()>& body) {
  if (reduceMotion && reduceMotion()) animation = FlowGraphAnimation::none;
  if (transaction)
    transaction(animation, body);
  else
    body();
}

}  // namespace

void FlowGraphStreamingController::apply(FlowGraphAnimation animation, const std::function<void()>& body) const {
  runTransaction(reduceMotion_, transaction_, animation, body);
}

FlowGraphStreamingController::FlowGraphStreamingController(const std::shared_ptr<FlowGraphModel>& flowModel,
                                                           ReduceMotionProvider reduceMotion,
                                                           platform::concurrency::Executor* executor,
                                                           FlowGraphTransactionRunner transaction)
    : flowModel_(flowModel),
      reduceMotion_(std::move(reduceMotion)),
      executor_(executor),
      transaction_(std::move(transaction)) {
  if (!executor_) executor_ = &platform::concurrency::mainExecutor();
  // Seed with what the graph already shows: without this the first load would queue one delayed
  // block per known span, and a span that is really new would wait behind all of them.
  if (flowModel) {
    std::unordered_set<std::string> known;
    known.reserve(flowModel->nodesByID().size());
    for (const auto& [id, node] : flowModel->nodesByID()) known.insert(id);
    previousSpanIDs_.set(std::move(known));
  }
}

void FlowGraphStreamingController::update(const Trace& trace) {
  std::shared_ptr<FlowGraphModel> model = flowModel_.lock();
  if (!model) return;

  const auto ordered = trace.orderedSpans();
  std::unordered_set<std::string> current;
  current.reserve(ordered.size());
  std::vector<std::string> orderedIDs;
  orderedIDs.reserve(ordered.size());
  for (const TelemetrySpan& span : ordered) {
    orderedIDs.push_back(span.spanId.text());
    current.insert(orderedIDs.back());
  }

  // Refers to the stored set itself, so that set must not be replaced until the sorting into fresh
  // and kept is done.
  const auto& previous = previousSpanIDs_.get();
  // Both lists point into `ordered`, which lives until update returns; a queued block therefore
  // copies its span.
  std::vector<const TelemetrySpan*> fresh;
  std::vector<const TelemetrySpan*> kept;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const std::string& id = orderedIDs[i];
    if (previous.contains(id))
      kept.push_back(&ordered[i]);
    else if (model->node(id))
      kept.push_back(&ordered[i]);  // back after leaving the trace: the graph still has its node
    else
      fresh.push_back(&ordered[i]);
  }
  // A stable sort keeps spans with equal start times in the order the trace gave them.
  std::stable_sort(fresh.begin(), fresh.end(),
                   [](const TelemetrySpan* a, const TelemetrySpan* b) { return a->startTime < b->startTime; });

  for (std::size_t i = 0; i < fresh.size(); ++i) {
    // The block owns everything it uses: a strong reference keeps the model alive until the block
    // has run, and the copied providers mean it never touches the controller.
    auto block = [model, span = *fresh[i], reduce = reduceMotion_, transaction = transaction_]() {
      runTransaction(reduce, transaction, FlowGraphAnimation::entrance, [&] { model->addSpan(span); });
    };
    // The first span is posted without delay and the others at multiples of the interval: three
    // fresh spans are due at 0, 80 and 160 ms.
    if (i == 0)
      executor_->post(std::move(block));
    else
      executor_->postAfter(std::chrono::duration_cast<platform::concurrency::Duration>(revealInterval * i),
                           std::move(block));
  }

  for (const TelemetrySpan* span : kept) updateSpan(*model, *span);

  // Includes ids whose blocks are still waiting, so the next update does not queue them a second
  // time.
  previousSpanIDs_.set(std::move(current));
}

void FlowGraphStreamingController::updateSpan(FlowGraphModel& model, const TelemetrySpan& span) {
  FlowGraphNode* node = model.node(span.spanId.text());
  // A span can count as seen while its queued addSpan has not run yet; there is no node to refresh
  // until then.
  if (!node) return;

  const auto outputCount = TTA::intValue(span.attributes, TTA::outputTokenKeys);
  RevealPhase target;
  if (span.endTime > span.startTime)
    target = RevealPhase::complete;
  else if (!outputCount || *outputCount < 1)
    target = RevealPhase::started;
  else
    target = RevealPhase::streaming;

  // The phase only moves forward: a node at streaming (2) ignores a target of started (0).
  if (node->revealPhase.get() < target) {
    apply(FlowGraphAnimation::entrance, [&] {
      node->revealPhase.set(target);
      node->liveOutputTokens.set(outputCount.value_or(0));
      node->liveTPS.set(TTA::doubleValue(span.attributes, TTA::tokensPerSecondKeys));
    });
    // Has to follow the phase change, because the layout gives a node more height in a later
    // phase.
    apply(FlowGraphAnimation::none, [&] { model.rebuildLayout(); });
  }

  const FlowNodeStatus status = spanStepStatus(span);
  // Status is checked apart from the phase, so it can change when the phase does not; the
  // comparison avoids an empty transaction.
  if (node->status.get() != status) {
    apply(FlowGraphAnimation::standard, [&] { node->status.set(status); });
  }
}

}  // namespace skorvel
