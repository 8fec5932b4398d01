#pragma once
// The client that cannot work: every fetch fails at once with the error it was built with
// (unauthorized while nobody is signed in, invalidBaseURL for an address that does not parse).
#include "Skorvel/Models/Intelligence/IntelligenceAPIClient.h"

namespace skorvel {

class FailingIntelligenceAPIClient final : public IntelligenceAPIClient {
 public:
  explicit FailingIntelligenceAPIClient(IntelligenceAPIError error) : error_(std::move(error)) {}
  const IntelligenceAPIError& error() const { return error_; }

  Operation<std::vector<IntelligenceCluster>> listClusters(std::string, std::string, IntelligenceFilter) override {
    return fail<std::vector<IntelligenceCluster>>(error_);
  }
  Operation<IntelligenceClusterDetail> getClusterDetail(std::string, std::string, std::string) override {
    return fail<IntelligenceClusterDetail>(error_);
  }
  Operation<std::vector<IntelligenceClusterMembership>> listClusterMembership(std::string, std::string, std::string,
                                                                              IntelligenceFilter) override {
    return fail<std::vector<IntelligenceClusterMembership>>(error_);
  }
  Operation<std::vector<IntelligenceSegmentBucket>> segmentedSummary(std::string, std::string,
                                                                     IntelligenceSegmentDimension,
                                                                     IntelligenceFilter) override {
    return fail<std::vector<IntelligenceSegmentBucket>>(error_);
  }

 private:
  template <class T>
  static Operation<T> fail(IntelligenceAPIError error) {
    co_return std::unexpected(IntelligenceFailure(std::move(error)));
  }
  IntelligenceAPIError error_;
};

}  // namespace skorvel
