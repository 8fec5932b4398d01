/*
 * Builds control-plane GET requests for intelligence data and turns their answers into typed
 * results. A public fetch checks its ids, assembles the path and query, and hands them to exchange
 * with the decoder for its body shape. exchange awaits the send, then moves status mapping and
 * decoding to a worker. The fetch methods are plain functions returning a task, so the id checks
 * and path building run at the call itself. The private constructor makes a successful make the
 * way to get a first instance.
 */
#include "Skorvel/Models/Intelligence/HTTPIntelligenceAPIClient.h"

#include <functional>

#include "Skorvel/ControlPlane/ControlPlaneRequest.h"
#include "Skorvel/Models/Intelligence/IntelligenceWireFormat.h"

namespace skorvel {

namespace cp = controlplane;
namespace pc = platform::concurrency;
namespace ps = platform::services;
using Kind = IntelligenceAPIError::Kind;

namespace {

// "." and ".." would climb out of their segment on the server.
bool isDotSegment(const std::string& id) { return id == "." || id == ".."; }

// The id is escaped so that a slash inside it cannot split it into two segments.
std::string workspacePath(const std::string& workspaceID) {
  return "/v1/workspaces/" + cp::escapedSegment(workspaceID) + "/intelligence";
}

// With no items the path comes back unchanged, without a trailing question mark.
std::string withQuery(std::string path, const std::vector<IntelligenceQueryItem>& items) {
  if (!items.empty()) path += "?" + cp::queryString(items);
  return path;
}

// std::function lets the plain decode functions and the lambda that captures a dimension share one
// parameter type.
template <class T>
using Decoder = std::function<cp::Read<T>(std::string_view)>;

// Sends the GET and reads its answer on a worker.
template <class T>
pc::Task<IntelligenceResult<T>> exchange(cp::ControlPlaneBaseURL base, std::string path, std::string accessToken,
                                         std::string workspaceID, ps::HttpClient* http, Decoder<T> decode) {
  cp::ControlPlaneCall call;
  call.method = cp::HttpMethod::get;
  call.path = std::move(path);
  // The path arrives with its query already joined on, so a question mark in it is intended.
  call.pathMayHoldQuery = true;
  call.accessToken = std::move(accessToken);
  call.workspaceID = std::move(workspaceID);
  auto response = co_await cp::send(std::move(base), std::move(call), http);
  // No answer arrived. The transport error keeps its own type in the failure, which is how
  // isCancellation can later recognise a cancelled request.
  if (!response) co_return std::unexpected(IntelligenceFailure(response.error()));
  // The closure takes over the answer and the decoder, so the worker reads data it owns.
  auto read = [answer = std::move(*response), decode = std::move(decode)]() -> IntelligenceResult<T> {
    // The status is judged before the body is decoded; otherwise an error body would surface as
    // invalidResponse and hide the real cause.
    if (auto failed = intelligencewire::errorForStatus(answer.status, answer.body))
      return std::unexpected(IntelligenceFailure(*failed));
    auto decoded = decode(answer.body);
    if (!decoded) return std::unexpected(IntelligenceFailure(IntelligenceAPIError::of(Kind::invalidResponse)));
    return std::move(*decoded);
  };
  co_return co_await pc::runOnWorker(std::move(read));
}

// Gives an early refusal the same task type as a real fetch. The error is a by-value parameter, so
// the coroutine frame holds its own copy.
template <class T>
pc::Task<IntelligenceResult<T>> refused(IntelligenceAPIError error) {
  co_return std::unexpected(IntelligenceFailure(std::move(error)));
}

}  // namespace

std::expected<HTTPIntelligenceAPIClient, IntelligenceAPIError> HTTPIntelligenceAPIClient::make(std::string_view baseURL,
                                                                                              ps::HttpClient* http) {
  // Parsing happens once, here, so the fetches work from a base that is already valid.
  auto base = cp::ControlPlaneBaseURL::parse(baseURL);
  if (!base) return std::unexpected(IntelligenceAPIError::of(Kind::invalidBaseURL));
  return HTTPIntelligenceAPIClient(std::move(*base), http);
}

auto HTTPIntelligenceAPIClient::listClusters(std::string accessToken, std::string workspaceID,
                                             IntelligenceFilter filter) -> Operation<std::vector<IntelligenceCluster>> {
  using R = std::vector<IntelligenceCluster>;
  // The empty message makes description() fall back to its fixed text for invalid requests.
  if (isDotSegment(workspaceID)) return refused<R>(IntelligenceAPIError::invalidRequest({}));
  // The path must be complete before workspaceID is moved from in the call below.
  std::string path = withQuery(workspacePath(workspaceID) + "/clusters", filter.queryItems());
  // base_ is copied and http_ is passed as a pointer, so the task does not refer back to this
  // client; the HttpClient itself must outlive the task.
  return exchange<R>(base_, std::move(path), std::move(accessToken), std::move(workspaceID), http_,
                     intelligencewire::decodeClustersBody);
}

auto HTTPIntelligenceAPIClient::getClusterDetail(std::string accessToken, std::string workspaceID,
                                                 std::string clusterID) -> Operation<IntelligenceClusterDetail> {
  using R = IntelligenceClusterDetail;
  // Both ids become path segments, so either one can cause the refusal.
  if (isDotSegment(workspaceID) || isDotSegment(clusterID)) return refused<R>(IntelligenceAPIError::invalidRequest({}));
  std::string path = workspacePath(workspaceID) + "/clusters/" + cp::escapedSegment(clusterID);
  return exchange<R>(base_, std::move(path), std::move(accessToken), std::move(workspaceID), http_,
                     intelligencewire::decodeDetailBody);
}

auto HTTPIntelligenceAPIClient::listClusterMembership(std::string accessToken, std::string workspaceID,
                                                      std::string clusterID, IntelligenceFilter filter)
    -> Operation<std::vector<IntelligenceClusterMembership>> {
  using R = std::vector<IntelligenceClusterMembership>;
  if (isDotSegment(workspaceID) || isDotSegment(clusterID)) return refused<R>(IntelligenceAPIError::invalidRequest({}));
  // The members segment is added before the query, which has to come last.
  std::string path =
      withQuery(workspacePath(workspaceID) + "/clusters/" + cp::escapedSegment(clusterID) + "/members", filter.queryItems());
  return exchange<R>(base_, std::move(path), std::move(accessToken), std::move(workspaceID), http_,
                     intelligencewire::decodeMembersBody);
}

auto HTTPIntelligenceAPIClient::segmentedSummary(std::string accessToken, std::string workspaceID,
                                                 IntelligenceSegmentDimension dimension, IntelligenceFilter filter)
    -> Operation<std::vector<IntelligenceSegmentBucket>> {
  using R = std::vector<IntelligenceSegmentBucket>;
  if (isDotSegment(workspaceID)) return refused<R>(IntelligenceAPIError::invalidRequest({}));
  auto items = filter.queryItems();
  // The segment item follows the filter's own items, so the query is never empty here. For the
  // version dimension it reads segment=app_version.
  items.emplace_back("segment", rawValue(dimension));
  std::string path = withQuery(workspacePath(workspaceID) + "/summary", items);
  // dimension is captured by value because decoding runs after this method has returned.
  return exchange<R>(base_, std::move(path), std::move(accessToken), std::move(workspaceID), http_,
                     [dimension](std::string_view body) { return intelligencewire::decodeSegmentsBody(body, dimension); });
}

}  // namespace skorvel
