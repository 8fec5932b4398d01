#pragma once
// The flywheel client over the control plane's HTTP API. Every request carries the bearer token
// and "Accept: application/json" and no workspace header (the workspace is in the path); ids are
// percent-encoded as one path segment each. Statuses map to FlywheelAPIError (the body of a failed
// answer is never read), transport failures and decoding failures come back as they are. Bodies
// are decoded on a worker.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Services/HttpClient.h"
#include "Skorvel/ControlPlane/ControlPlaneURL.h"
#include "Skorvel/Models/Flywheel/FlywheelAPIClient.h"

namespace skorvel {

class HTTPFlywheelAPIClient final : public FlywheelAPIClient {
 public:
  // Fails with invalidBaseURL unless the text is an https URL or an http URL of this computer (a
  // token goes nowhere else). `http` is the shared client when none is given.
  static std::expected<HTTPFlywheelAPIClient, FlywheelAPIError> make(std::string_view baseURL,
                                                                     platform::services::HttpClient* http = nullptr);

  Operation<std::vector<FlywheelEvalSetEntry>> listEvalSets(std::string accessToken, std::string workspaceID) override;
  Operation<EvalSetProvenance> getEvalSetProvenance(std::string accessToken, std::string evalSetID) override;
  Operation<PromotionResponse> promoteToEvalSet(std::string accessToken, std::string workspaceID,
                                                PromotionRequest request) override;
  Operation<std::vector<ReplayRun>> listReplayRuns(std::string accessToken, std::string workspaceID,
                                                   std::optional<std::string> evalSetID) override;
  Operation<ReplayRun> getReplayRun(std::string accessToken, std::string runID) override;
  Operation<ComparisonSummary> getComparisonSummary(std::string accessToken, std::string replayRunID) override;
  Operation<std::vector<RemediationLink>> listRemediations(std::string accessToken, std::string workspaceID,
                                                           std::optional<std::string> replayRunID) override;
  Operation<ReleaseQualitySummary> getReleaseQualitySummary(std::string accessToken, std::string replayRunID) override;

  // The error a status gives (none for 2xx).
  static std::optional<FlywheelAPIError> errorForStatus(int status);

 private:
  HTTPFlywheelAPIClient(controlplane::ControlPlaneBaseURL base, platform::services::HttpClient* http)
      : base_(std::move(base)), http_(http) {}

  controlplane::ControlPlaneBaseURL base_;
  platform::services::HttpClient* http_;
};

}  // namespace skorvel
