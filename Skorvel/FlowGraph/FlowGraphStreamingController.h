#pragma once

// Keeps the selected trace's flow graph up to date after every trace load: spans new to the graph
// are added one by one, 0.08 s apart in start order, each with the entrance animation; nodes seen
// before get their status, reveal phase and live token figures refreshed. Main thread only.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "Platform/Concurrency/Executor.h"
#include "Skorvel/FlowGraph/FlowGraphObservation.h"
#include "Skorvel/FlowGraph/FlowGraphModel.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class FlowGraphStreamingController {
 public:
  static constexpr std::chrono::milliseconds revealInterval{80};

  // Whether the desktop asks for reduced motion; read each time a change is applied.
  using ReduceMotionProvider = std::function<bool()>;

  // Holds the model weakly. The spans the model already holds count as seen, so only spans that
  // arrive later are staggered. `executor` defaults to the main executor; `transaction` applies a
  // change with an animation (with reduced motion it is asked for `none`).
  explicit FlowGraphStreamingController(const std::shared_ptr<FlowGraphModel>& flowModel,
                                        ReduceMotionProvider reduceMotion = {},
                                        platform::concurrency::Executor* executor = nullptr,
                                        FlowGraphTransactionRunner transaction = {});

  bool isAutoFollowing() const { return isAutoFollowing_.get(); }
  const std::unordered_set<std::string>& previousSpanIDs() const { return previousSpanIDs_.get(); }

  // Brings the model up to date with this version of the trace.
  void update(const zolva::tracekit::Trace& trace);

 private:
  void updateSpan(FlowGraphModel& model, const zolva::tracekit::TelemetrySpan& span);
  void apply(FlowGraphAnimation animation, const std::function<void()>& body) const;

  FlowGraphTracked<bool> isAutoFollowing_{true};
  std::weak_ptr<FlowGraphModel> flowModel_;
  FlowGraphTracked<std::unordered_set<std::string>> previousSpanIDs_;
  ReduceMotionProvider reduceMotion_;
  platform::concurrency::Executor* executor_;
  FlowGraphTransactionRunner transaction_;
};

}  // namespace skorvel
