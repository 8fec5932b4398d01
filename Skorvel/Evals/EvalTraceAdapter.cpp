/*
 * Builds evaluation items from traces by taking the inference text first and falling back to tool
 * calls. makeEvalItems drives the other methods, and the request text it settles on also feeds the
 * citation guess.
 */
#include "Skorvel/Evals/EvalTraceAdapter.h"

#include <array>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Foundation/Uuid.h"
#include "Skorvel/Insights/InsightsTraceAnalysis.h"

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;

// Explicit calls come before inferred ones. The callers depend on this order: the request search
// runs from the front, the response search from the back.
std::vector<InsightsToolCallRecord> allToolCalls(const tk::Trace& trace) {
  auto calls = InsightsTraceAnalysis::explicitToolCalls(trace);
  auto inferred = InsightsTraceAnalysis::inferredToolCalls(trace);
  calls.insert(calls.end(), std::make_move_iterator(inferred.begin()), std::make_move_iterator(inferred.end()));
  return calls;
}

}  // namespace

std::string EvalTraceAdapter::bestRequestBody(const tk::Trace& trace, const InsightsInferenceContentSummary& inference) {
  if (auto request = evalNormalizedNonEmpty(inference.requestBody)) return *request;
  for (const auto& call : allToolCalls(trace)) {
    if (auto arguments = evalNormalizedNonEmpty(call.payload.argumentsPreview)) return *arguments;
  }
  // Last resort, so a trace with no usable text still gets a request; the name is returned as it
  // is, without normalizing.
  return trace.displayName();
}

std::optional<std::string> EvalTraceAdapter::bestResponseBody(const tk::Trace& trace,
                                                              const InsightsInferenceContentSummary& inference) {
  if (auto response = evalNormalizedNonEmpty(inference.responseBody)) return response;
  const auto calls = allToolCalls(trace);
  // Searched backwards to find the last result that has text, as the closest thing to a final
  // answer.
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    if (auto result = evalNormalizedNonEmpty(it->payload.resultPreview)) return result;
  }
  return std::nullopt;
}

// Matches parts of words too: "List the resources" gives true through "source".
bool EvalTraceAdapter::guessRequiresCitations(std::string_view requestBody) {
  const std::string lower = platform::foundation::lowercased(requestBody);
  static constexpr std::array<std::string_view, 4> words{"research", "source", "citation", "latest"};
  for (auto word : words) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

std::vector<EvalItem> EvalTraceAdapter::makeEvalItems(const std::vector<tk::Trace>& traces) {
  std::vector<EvalItem> items;
  items.reserve(traces.size());
  for (const auto& trace : traces) {
    const auto inference = InsightsTraceAnalysis::inferenceContentSummary(trace);
    EvalItem item;
    // A fresh id per item, so the same trace passed twice gives two distinct items.
    item.id = platform::foundation::makeUuid();
    item.sourceTraceID = trace.id();
    item.label = trace.displayName();
    item.requestBody = bestRequestBody(trace, inference);
    item.responseBodyBaseline = bestResponseBody(trace, inference);
    // Must follow the request assignment above, and so also judges fallback text such as the
    // display name.
    item.requiresCitations = guessRequiresCitations(item.requestBody);
    item.createdAt = platform::foundation::currentDate();
    item.pinStrictness = EvalPinStrictness::required;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace skorvel
