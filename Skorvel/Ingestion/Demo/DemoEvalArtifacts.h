#pragma once

// The evaluation half of the demo data set: four sets over the demo traces, replay snapshots of
// the replay sets, three runs of every set (latest, warning, green) with per-item results, and
// three queue jobs. Every time is an offset from `now`.

#include <vector>

#include "Skorvel/Evals/EvalModels.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class DemoEvalArtifacts {
 public:
  DemoEvalArtifacts() = delete;

  // The empty artifacts for an empty trace list; never fails.
  static EvalArtifacts make(const std::vector<zolva::tracekit::Trace>& traces, EvalDate now);
};

}  // namespace skorvel
