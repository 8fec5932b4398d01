/*
 * Answers the client operations straight from the in-memory store, without a request or a wire
 * format. Each operation takes a shared pointer to the store into its coroutine frame and calls
 * the one store method that matches it. Lookups by id can fail and pass through answered, while
 * lists and promotions come back as plain values and always succeed.
 */
#include "Skorvel/Models/Flywheel/PreviewFlywheelAPIClient.h"

namespace skorvel {

namespace {

// Rewraps the store's bare FlywheelAPIError as the FlywheelFailure that operations return, so an
// unknown id reaches callers in the same form as a 404 from the HTTP client.
template <class T>
FlywheelResult<T> answered(std::expected<T, FlywheelAPIError> found) {
  if (!found) return std::unexpected(FlywheelFailure(found.error()));
  return std::move(*found);
}

}  // namespace

// The store keeps its own copy alive across each await: a reconfigure may drop the client meanwhile.
auto PreviewFlywheelAPIClient::listEvalSets(std::string, std::string) -> Operation<std::vector<FlywheelEvalSetEntry>> {
  auto store = store_;
  co_return store->evalSets();
}

auto PreviewFlywheelAPIClient::getEvalSetProvenance(std::string, std::string evalSetID) -> Operation<EvalSetProvenance> {
  auto store = store_;
  co_return answered(store->provenance(evalSetID));
}

auto PreviewFlywheelAPIClient::promoteToEvalSet(std::string, std::string, PromotionRequest request)
    -> Operation<PromotionResponse> {
  auto store = store_;
  co_return store->promote(request);
}

auto PreviewFlywheelAPIClient::listReplayRuns(std::string, std::string, std::optional<std::string> evalSetID)
    -> Operation<std::vector<ReplayRun>> {
  auto store = store_;
  co_return store->replayRuns(evalSetID);
}

auto PreviewFlywheelAPIClient::getReplayRun(std::string, std::string runID) -> Operation<ReplayRun> {
  auto store = store_;
  co_return answered(store->replayRun(runID));
}

auto PreviewFlywheelAPIClient::getComparisonSummary(std::string, std::string replayRunID) -> Operation<ComparisonSummary> {
  auto store = store_;
  co_return answered(store->comparisonSummary(replayRunID));
}

// An unknown replayRunID yields an empty list here, not notFound as in the single-item lookups.
auto PreviewFlywheelAPIClient::listRemediations(std::string, std::string, std::optional<std::string> replayRunID)
    -> Operation<std::vector<RemediationLink>> {
  auto store = store_;
  co_return store->remediations(replayRunID);
}

auto PreviewFlywheelAPIClient::getReleaseQualitySummary(std::string, std::string replayRunID)
    -> Operation<ReleaseQualitySummary> {
  auto store = store_;
  co_return answered(store->releaseQuality(replayRunID));
}

}  // namespace skorvel
