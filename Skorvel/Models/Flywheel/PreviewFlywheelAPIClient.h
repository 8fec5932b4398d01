/*
 * Declares an offline FlywheelAPIClient whose only state is a shared pointer to the store. Since
 * promotions are written to that store, one made through any copy of the client shows up in the
 * lists read through the others.
 */
#pragma once
// The flywheel client of demo mode: every operation answers from a PreviewFlywheelStore, offline.
// The access token and the workspace id are ignored; copies share the store.
#include <memory>

#include "Skorvel/Models/Flywheel/FlywheelAPIClient.h"
#include "Skorvel/Models/Flywheel/PreviewFlywheelStore.h"

namespace skorvel {

class PreviewFlywheelAPIClient final : public FlywheelAPIClient {
 public:
  // The store must not be null: the operations dereference it without a check.
  explicit PreviewFlywheelAPIClient(std::shared_ptr<PreviewFlywheelStore> store) : store_(std::move(store)) {}
  // The reference is to the member itself, so copy the pointer if it has to outlast this client.
  const std::shared_ptr<PreviewFlywheelStore>& store() const { return store_; }

  Operation<std::vector<FlywheelEvalSetEntry>> listEvalSets(std::string accessToken, std::string workspaceID) override;
  Operation<EvalSetProvenance> getEvalSetProvenance(std::string accessToken, std::string evalSetID) override;
  // The one operation that changes the store; the others only read it.
  Operation<PromotionResponse> promoteToEvalSet(std::string accessToken, std::string workspaceID,
                                                PromotionRequest request) override;
  Operation<std::vector<ReplayRun>> listReplayRuns(std::string accessToken, std::string workspaceID,
                                                   std::optional<std::string> evalSetID) override;
  Operation<ReplayRun> getReplayRun(std::string accessToken, std::string runID) override;
  Operation<ComparisonSummary> getComparisonSummary(std::string accessToken, std::string replayRunID) override;
  Operation<std::vector<RemediationLink>> listRemediations(std::string accessToken, std::string workspaceID,
                                                           std::optional<std::string> replayRunID) override;
  Operation<ReleaseQualitySummary> getReleaseQualitySummary(std::string accessToken, std::string replayRunID) override;

 private:
  std::shared_ptr<PreviewFlywheelStore> store_;
};

}  // namespace skorvel
