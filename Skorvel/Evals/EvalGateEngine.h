#pragma once

// The regression gate of a local evaluation run: picks the default baseline (the newest passing,
// completed run of the same set, mode and runtime) and, after the items ran, compares each result
// with the baseline's result for the same item, adds violations, and decides item and run status
// and the aggregate. Pure functions.

#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Evals/EvalModels.h"

namespace skorvel {

class EvalGateEngine {
 public:
  EvalGateEngine() = delete;

  struct Evaluation {
    std::vector<EvalRunItemResult> results;
    EvalRunStatus status = EvalRunStatus::passed;
    EvalRunAggregate aggregate;
  };

  static std::optional<EvalRun> latestPassingBaseline(const std::vector<EvalRun>& runs, const std::string& evalSetID,
                                                      EvalRunMode mode, std::optional<TraceRuntimeFilter> runtime);

  static Evaluation evaluate(const EvalSet& evalSet, std::vector<EvalRunItemResult> itemResults,
                             const std::optional<EvalRun>& baselineRun, bool hadExecutionErrors);

  // The violations the gate adds for one item (exposed for tests).
  static std::vector<EvalGateViolation> evaluateViolations(const EvalRunItemResult& current,
                                                           const EvalRunItemResult* baseline,
                                                           const EvalGateConfig& config, bool requiresCitations);

  // The lowest acceptable tier letter after an allowed drop of `maxDrop` bands.
  static std::string minimumTierString(EvalTierBand baseline, std::int64_t maxDrop);
};

}  // namespace skorvel
