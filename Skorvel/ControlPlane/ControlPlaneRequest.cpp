/*
 * Turns a ControlPlaneCall into a checked HTTP request and sends it. send() runs makeRequest()
 * first, so a refused call comes back as an error without the client being touched; otherwise the
 * client's outcome is passed on unchanged.
 */
#include "Skorvel/ControlPlane/ControlPlaneRequest.h"

namespace skorvel::controlplane {

namespace ps = platform::services;

std::expected<ps::HttpRequest, ps::HttpError> makeRequest(const ControlPlaneBaseURL& base, const ControlPlaneCall& call) {
  if (call.accessToken && !base.mayCarryCredentials()) return std::unexpected(ps::HttpError::insecureCredentials);
  ps::HttpRequest request;
  request.method = call.method == HttpMethod::post ? "POST" : "GET";
  request.url = call.pathMayHoldQuery ? base.joinWithQuery(call.path) : base.join(call.path);
  request.idleTimeout = requestIdleTimeout;
  // A redirect could carry the token somewhere else: none is followed.
  request.followRedirects = false;
  request.maxResponseBytes = maxResponseBytes;
  if (call.accessToken) request.headers.push_back({"Authorization", "Bearer " + *call.accessToken});
  if (call.workspaceID && !call.workspaceID->empty()) request.headers.push_back({"X-Workspace-ID", *call.workspaceID});
  if (call.method == HttpMethod::post) {
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = call.jsonBody.value_or("{}");
  }
  if (call.acceptsJson) request.headers.push_back({"Accept", "application/json"});
  // Runs last, so that the check sees the finished URL, headers and body.
  if (auto refused = ps::HttpClient::validate(request)) return std::unexpected(*refused);
  return request;
}

// base and call are taken by value because the coroutine frame must own them across the wait;
// client is a bare pointer, so the caller keeps it alive until the task ends.
platform::concurrency::Task<std::expected<ps::HttpResponse, ps::HttpError>> send(ControlPlaneBaseURL base,
                                                                                 ControlPlaneCall call,
                                                                                 ps::HttpClient* client) {
  auto request = makeRequest(base, call);
  if (!request) co_return std::unexpected(request.error());
  ps::HttpClient& http = client ? *client : ps::HttpClient::shared();
  auto outcome = co_await http.perform(std::move(*request));
  co_return outcome;
}

}  // namespace skorvel::controlplane
