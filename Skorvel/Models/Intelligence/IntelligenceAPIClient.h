#pragma once
// The four read-only intelligence fetches every intelligence client answers, and the errors the
// clients raise themselves. A transport failure (no connection, time-out, cancellation, a header
// refused before sending) comes back as the HTTP layer's own error, not as an IntelligenceAPIError.
#include <expected>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/Services/HttpClient.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel {

struct IntelligenceAPIError {
  enum class Kind { invalidRequest, serverError, invalidBaseURL, invalidResponse, unauthorized, forbidden, notFound };
  Kind kind = Kind::invalidResponse;
  std::string message;  // invalidRequest and serverError only

  static IntelligenceAPIError of(Kind kind) { return {kind, {}}; }
  static IntelligenceAPIError invalidRequest(std::string message) { return {Kind::invalidRequest, std::move(message)}; }
  static IntelligenceAPIError serverError(std::string message) { return {Kind::serverError, std::move(message)}; }
  // The message when it is not empty, else the case's fixed text.
  std::string description() const;
  friend bool operator==(const IntelligenceAPIError&, const IntelligenceAPIError&) = default;
};

using IntelligenceFailure = std::variant<IntelligenceAPIError, platform::services::HttpError>;
std::string description(const IntelligenceFailure& failure);
// Whether the failure is the request being cancelled (not a failure to report).
bool isCancellation(const IntelligenceFailure& failure);

template <class T>
using IntelligenceResult = std::expected<T, IntelligenceFailure>;

// Arguments are taken by value: the operations are coroutines and may outlive the caller's values.
// Results keep the order the source gave; nothing is sorted, filtered or de-duplicated here.
class IntelligenceAPIClient {
 public:
  template <class T>
  using Operation = platform::concurrency::Task<IntelligenceResult<T>>;

  virtual ~IntelligenceAPIClient() = default;

  virtual Operation<std::vector<IntelligenceCluster>> listClusters(std::string accessToken, std::string workspaceID,
                                                                   IntelligenceFilter filter) = 0;
  virtual Operation<IntelligenceClusterDetail> getClusterDetail(std::string accessToken, std::string workspaceID,
                                                                std::string clusterID) = 0;
  virtual Operation<std::vector<IntelligenceClusterMembership>> listClusterMembership(std::string accessToken,
                                                                                      std::string workspaceID,
                                                                                      std::string clusterID,
                                                                                      IntelligenceFilter filter) = 0;
  virtual Operation<std::vector<IntelligenceSegmentBucket>> segmentedSummary(std::string accessToken,
                                                                             std::string workspaceID,
                                                                             IntelligenceSegmentDimension dimension,
                                                                             IntelligenceFilter filter) = 0;
};

}  // namespace skorvel
