#pragma once
// The offline sample of the Intelligence page (demo mode): two clusters with their summaries and
// three member traces, every time relative to the moment the sample is built. The preview client
// answers from it, applying the filter and the segment dimension itself; tokens and workspace ids
// are ignored.
#include <map>
#include <string>
#include <vector>

#include "Skorvel/Models/Intelligence/IntelligenceAPIClient.h"

namespace skorvel {

struct PreviewIntelligenceSampleData {
  std::vector<IntelligenceCluster> clusters;
  std::map<std::string, IntelligenceIssueSummary> summariesByClusterID;
  std::map<std::string, std::vector<IntelligenceClusterMembership>> membersByClusterID;

  // `now` is N; `demoMode` picks the decimal trace ids of the demo traces over the named ones.
  PreviewIntelligenceSampleData(IntelligenceDate now, bool demoMode);
  // N is the current time; demo mode as the settings say.
  PreviewIntelligenceSampleData();

  static bool matches(const IntelligenceCluster& cluster, const IntelligenceFilter& filter);
  // The dimension texts only: members are not restricted by category, kind or status.
  static bool matches(const IntelligenceClusterMembership& member, const IntelligenceFilter& filter);
  // The matching clusters grouped by the dimension's value (absent as the empty text), highest
  // priority first.
  std::vector<IntelligenceSegmentBucket> segmentBuckets(IntelligenceSegmentDimension dimension,
                                                        const IntelligenceFilter& filter) const;
};

class PreviewIntelligenceAPIClient final : public IntelligenceAPIClient {
 public:
  PreviewIntelligenceAPIClient() = default;
  explicit PreviewIntelligenceAPIClient(PreviewIntelligenceSampleData sample) : sample_(std::move(sample)) {}
  const PreviewIntelligenceSampleData& sampleData() const { return sample_; }

  Operation<std::vector<IntelligenceCluster>> listClusters(std::string accessToken, std::string workspaceID,
                                                           IntelligenceFilter filter) override;
  // notFound for an id outside the sample.
  Operation<IntelligenceClusterDetail> getClusterDetail(std::string accessToken, std::string workspaceID,
                                                        std::string clusterID) override;
  // An id outside the sample gives no members, not an error.
  Operation<std::vector<IntelligenceClusterMembership>> listClusterMembership(std::string accessToken,
                                                                              std::string workspaceID,
                                                                              std::string clusterID,
                                                                              IntelligenceFilter filter) override;
  Operation<std::vector<IntelligenceSegmentBucket>> segmentedSummary(std::string accessToken, std::string workspaceID,
                                                                     IntelligenceSegmentDimension dimension,
                                                                     IntelligenceFilter filter) override;

 private:
  PreviewIntelligenceSampleData sample_;
};

}  // namespace skorvel
