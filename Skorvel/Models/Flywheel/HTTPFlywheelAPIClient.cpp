/*
 * Turns flywheel operations into authenticated control plane requests and their JSON answers into
 * model values. An operation builds its path with pathOf, wraps path and token into a call with
 * get, and hands that to exchange together with a decode and a map function for its answer type.
 * Errors travel inside std::expected, so an id refused while the path is built reaches exchange as
 * a value and comes out as the operation's failure. The operations are not coroutines themselves:
 * exchange gets its own copy of the base URL and the HTTP client pointer, so a returned task does
 * not refer to this object.
 */
#include "Skorvel/Models/Flywheel/HTTPFlywheelAPIClient.h"

#include <initializer_list>

#include "Skorvel/ControlPlane/ControlPlaneRequest.h"
#include "Skorvel/Models/Flywheel/FlywheelWireMapping.h"

namespace skorvel {

namespace cp = controlplane;
namespace pc = platform::concurrency;
namespace ps = platform::services;
namespace fw = flywheelwire;
using Kind = FlywheelAPIError::Kind;

namespace {

// "v1/..." with each id as one escaped segment; "." and ".." would move up the path and an empty
// id would name another resource, so they are refused before anything is sent.
std::expected<std::string, FlywheelAPIError> pathOf(std::initializer_list<std::string_view> pieces) {
  std::string path;
  bool isID = false;
  for (auto piece : pieces) {
    // Pieces alternate, starting with literal text: {"v1/workspaces/", "ws1", "/eval-sets"} gives
    // "v1/workspaces/ws1/eval-sets". Two literals in a row would make the second be treated as an
    // id and escaped, and two ids in a row would leave the second unescaped.
    if (isID) {
      if (piece.empty() || piece == "." || piece == "..") return std::unexpected(FlywheelAPIError::of(Kind::invalidRequest));
      path += cp::escapedSegment(piece);
    } else {
      path += piece;
    }
    isID = !isID;
  }
  return path;
}

// Without a value the path stays as it is. A value that is present but empty still adds the
// parameter. The "?" is written unconditionally, so this suits one parameter per path.
std::string withQuery(std::string path, std::string_view name, const std::optional<std::string>& value) {
  if (value) path += "?" + cp::queryString({{std::string(name), *value}});
  return path;
}

// The method is left at its default here; promoteToEvalSet sets post on the result afterwards.
cp::ControlPlaneCall call(std::string path, std::string accessToken) {
  cp::ControlPlaneCall c;
  c.path = std::move(path);
  c.pathMayHoldQuery = true;  // ids are escaped, so a "?" can only be the query's
  c.accessToken = std::move(accessToken);
  c.acceptsJson = true;
  return c;
}

// Runs one request from prepared call to mapped value, stopping at the first failure: preparation,
// transport, status, then decoding. Arguments are taken by value because the coroutine outlives
// the caller's statement; http is a plain pointer, so its client must live until the task ends.
template <class Wire, class T>
pc::Task<FlywheelResult<T>> exchange(cp::ControlPlaneBaseURL base, std::expected<cp::ControlPlaneCall, FlywheelAPIError> prepared,
                                     ps::HttpClient* http, fw::Decoded<Wire> (*decode)(std::string_view),
                                     T (*map)(const Wire&)) {
  // This must come before the send, which dereferences prepared.
  if (!prepared) co_return std::unexpected(FlywheelFailure(prepared.error()));
  auto response = co_await cp::send(std::move(base), std::move(*prepared), http);
  if (!response) co_return std::unexpected(FlywheelFailure(response.error()));
  // The status is judged before the body is touched, so an error page is never handed to decode.
  if (auto failed = HTTPFlywheelAPIClient::errorForStatus(response->status))
    co_return std::unexpected(FlywheelFailure(*failed));
  // The job owns the body, so the string_view given to decode stays valid on the worker until map
  // has returned too.
  auto job = [body = std::move(response->body), decode, map]() -> FlywheelResult<T> {
    auto wire = decode(body);
    if (!wire) return std::unexpected(FlywheelFailure(wire.error()));
    return map(*wire);
  };
  co_return co_await pc::runOnWorker(std::move(job));
}

// Passes a path error through unchanged, which lets callers nest pathOf inside this call without
// checking it first.
std::expected<cp::ControlPlaneCall, FlywheelAPIError> get(std::expected<std::string, FlywheelAPIError> path,
                                                          std::string accessToken) {
  if (!path) return std::unexpected(path.error());
  return call(std::move(*path), std::move(accessToken));
}

// The list mappers are plain functions because exchange takes function pointers. They keep the
// order and number of the elements, and an empty answer gives an empty list.
std::vector<FlywheelEvalSetEntry> mapEvalSets(const std::vector<fw::EvalSetWireDTO>& wire) {
  std::vector<FlywheelEvalSetEntry> out;
  out.reserve(wire.size());
  for (const auto& element : wire) out.push_back(fw::mapEvalSetEntry(element));
  return out;
}

// List answers go through the summary mapping, while getReplayRun uses the detail decoder and
// mapping.
std::vector<ReplayRun> mapRuns(const std::vector<fw::ReplayRunWireDTO>& wire) {
  std::vector<ReplayRun> out;
  out.reserve(wire.size());
  for (const auto& element : wire) out.push_back(fw::mapReplayRunSummary(element));
  return out;
}

std::vector<RemediationLink> mapRemediations(const std::vector<fw::RemediationWireDTO>& wire) {
  std::vector<RemediationLink> out;
  out.reserve(wire.size());
  for (const auto& element : wire) out.push_back(fw::mapRemediation(element));
  return out;
}

}  // namespace

std::expected<HTTPFlywheelAPIClient, FlywheelAPIError> HTTPFlywheelAPIClient::make(std::string_view baseURL,
                                                                                   ps::HttpClient* http) {
  auto base = cp::ControlPlaneBaseURL::parse(baseURL);
  // Text that does not parse and a URL that may not carry a token give the same error. The parse
  // result is tested first because the second test dereferences it.
  if (!base || !base->mayCarryCredentials()) return std::unexpected(FlywheelAPIError::of(Kind::invalidBaseURL));
  return HTTPFlywheelAPIClient(std::move(*base), http);
}

// Everything outside 200 to 299 is an error, redirects included: 204 gives none, 404 gives
// notFound, and 302 or 503 falls to serverError with the text "HTTP 302" or "HTTP 503".
std::optional<FlywheelAPIError> HTTPFlywheelAPIClient::errorForStatus(int status) {
  if (status >= 200 && status <= 299) return std::nullopt;
  switch (status) {
    case 400: return FlywheelAPIError::of(Kind::invalidRequest);
    case 401: return FlywheelAPIError::of(Kind::unauthorized);
    case 403: return FlywheelAPIError::of(Kind::forbidden);
    case 404: return FlywheelAPIError::of(Kind::notFound);
    case 409: return FlywheelAPIError::of(Kind::conflict);
    default: return FlywheelAPIError::of(Kind::serverError, "HTTP " + std::to_string(status));
  }
}

auto HTTPFlywheelAPIClient::listEvalSets(std::string accessToken, std::string workspaceID)
    -> Operation<std::vector<FlywheelEvalSetEntry>> {
  return exchange(base_, get(pathOf({"v1/workspaces/", workspaceID, "/eval-sets"}), std::move(accessToken)), http_,
                  fw::decodeEvalSets, mapEvalSets);
}

auto HTTPFlywheelAPIClient::getEvalSetProvenance(std::string accessToken, std::string evalSetID)
    -> Operation<EvalSetProvenance> {
  return exchange(base_, get(pathOf({"v1/eval-sets/", evalSetID, "/provenance"}), std::move(accessToken)), http_,
                  fw::decodeProvenance, fw::mapEvalSetProvenance);
}

auto HTTPFlywheelAPIClient::promoteToEvalSet(std::string accessToken, std::string workspaceID, PromotionRequest request)
    -> Operation<PromotionResponse> {
  auto prepared = get(pathOf({"v1/workspaces/", workspaceID, "/eval-promotions"}), std::move(accessToken));
  // A refused workspace id leaves no call to fill in; the error then goes to exchange, which
  // returns it without sending.
  if (prepared) {
    prepared->method = cp::HttpMethod::post;
    prepared->jsonBody = fw::promotionBody(request);
  }
  return exchange(base_, std::move(prepared), http_, fw::decodePromotion, fw::mapPromotionResponse);
}

auto HTTPFlywheelAPIClient::listReplayRuns(std::string accessToken, std::string workspaceID,
                                           std::optional<std::string> evalSetID) -> Operation<std::vector<ReplayRun>> {
  auto path = pathOf({"v1/workspaces/", workspaceID, "/replay-runs"});
  // The filter is added only to a path that was built. It goes through the query encoder and not
  // through pathOf, so the refusal of empty and dot ids does not apply to it.
  if (path) path = withQuery(std::move(*path), "eval_set_id", evalSetID);
  return exchange(base_, get(std::move(path), std::move(accessToken)), http_, fw::decodeReplayRuns, mapRuns);
}

auto HTTPFlywheelAPIClient::getReplayRun(std::string accessToken, std::string runID) -> Operation<ReplayRun> {
  return exchange(base_, get(pathOf({"v1/replay-runs/", runID}), std::move(accessToken)), http_,
                  fw::decodeReplayRunDetail, fw::mapReplayRunDetail);
}

auto HTTPFlywheelAPIClient::getComparisonSummary(std::string accessToken, std::string replayRunID)
    -> Operation<ComparisonSummary> {
  return exchange(base_, get(pathOf({"v1/replay-runs/", replayRunID, "/comparison"}), std::move(accessToken)), http_,
                  fw::decodeComparison, fw::mapComparisonSummary);
}

auto HTTPFlywheelAPIClient::listRemediations(std::string accessToken, std::string workspaceID,
                                             std::optional<std::string> replayRunID)
    -> Operation<std::vector<RemediationLink>> {
  auto path = pathOf({"v1/workspaces/", workspaceID, "/remediations"});
  // As with the replay run filter, no replayRunID means that the request names no run and asks for
  // the whole workspace's links.
  if (path) path = withQuery(std::move(*path), "replay_run_id", replayRunID);
  return exchange(base_, get(std::move(path), std::move(accessToken)), http_, fw::decodeRemediations,
                  mapRemediations);
}

auto HTTPFlywheelAPIClient::getReleaseQualitySummary(std::string accessToken, std::string replayRunID)
    -> Operation<ReleaseQualitySummary> {
  return exchange(base_, get(pathOf({"v1/replay-runs/", replayRunID, "/release-quality"}), std::move(accessToken)),
                  http_, fw::decodeReleaseQuality, fw::mapReleaseQualitySummary);
}

}  // namespace skorvel
