#pragma once

// Turns captured traces into evaluation items: one item per trace with the best request text the
// trace offers, its best response text as the baseline, and a guess whether the request asks for
// cited sources. Pure functions.

#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Evals/EvalModels.h"
#include "Skorvel/Insights/InsightsInferenceContentSummary.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class EvalTraceAdapter {
 public:
  EvalTraceAdapter() = delete;

  // Same length and order as `traces`; never drops one.
  static std::vector<EvalItem> makeEvalItems(const std::vector<zolva::tracekit::Trace>& traces);

  static std::string bestRequestBody(const zolva::tracekit::Trace& trace, const InsightsInferenceContentSummary& inference);
  static std::optional<std::string> bestResponseBody(const zolva::tracekit::Trace& trace,
                                                     const InsightsInferenceContentSummary& inference);
  // "research", "source", "citation" or "latest" anywhere in the lower-cased request.
  static bool guessRequiresCitations(std::string_view requestBody);
};

}  // namespace skorvel
