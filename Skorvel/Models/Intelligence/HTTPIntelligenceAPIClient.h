#pragma once
// The intelligence client over the control plane's HTTP API: four GETs under
// /v1/workspaces/<workspace>/intelligence with the bearer token and X-Workspace-ID, ids
// percent-encoded as one path segment each ("." and ".." are refused unsent), the filter's query
// items in order. Answers are read on a worker; statuses map to IntelligenceAPIError and transport
// failures come back as the HTTP layer's own.
#include <expected>
#include <string_view>

#include "Platform/Services/HttpClient.h"
#include "Skorvel/ControlPlane/ControlPlaneURL.h"
#include "Skorvel/Models/Intelligence/IntelligenceAPIClient.h"

namespace skorvel {

class HTTPIntelligenceAPIClient final : public IntelligenceAPIClient {
 public:
  // invalidBaseURL when the text is not an absolute http(s) URL. `http` is the shared client when
  // none is given.
  static std::expected<HTTPIntelligenceAPIClient, IntelligenceAPIError> make(std::string_view baseURL,
                                                                            platform::services::HttpClient* http = nullptr);

  Operation<std::vector<IntelligenceCluster>> listClusters(std::string accessToken, std::string workspaceID,
                                                           IntelligenceFilter filter) override;
  Operation<IntelligenceClusterDetail> getClusterDetail(std::string accessToken, std::string workspaceID,
                                                        std::string clusterID) override;
  Operation<std::vector<IntelligenceClusterMembership>> listClusterMembership(std::string accessToken,
                                                                              std::string workspaceID,
                                                                              std::string clusterID,
                                                                              IntelligenceFilter filter) override;
  Operation<std::vector<IntelligenceSegmentBucket>> segmentedSummary(std::string accessToken, std::string workspaceID,
                                                                     IntelligenceSegmentDimension dimension,
                                                                     IntelligenceFilter filter) override;

 private:
  HTTPIntelligenceAPIClient(controlplane::ControlPlaneBaseURL base, platform::services::HttpClient* http)
      : base_(std::move(base)), http_(http) {}

  controlplane::ControlPlaneBaseURL base_;
  platform::services::HttpClient* http_;
};

}  // namespace skorvel
