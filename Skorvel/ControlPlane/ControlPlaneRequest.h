#pragma once
// The shape of every control-plane request: GET or POST, a 60-second idle time-out, the bearer
// token and workspace id as headers, a JSON body on POST, no redirects followed and answers
// capped at 4 MB. A token goes only over https or to this computer: anything else is refused
// before a byte is sent.
#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>

#include "Platform/Concurrency/Task.h"
#include "Platform/Services/HttpClient.h"
#include "Skorvel/ControlPlane/ControlPlaneURL.h"

namespace skorvel::controlplane {

inline constexpr auto requestIdleTimeout = std::chrono::seconds(60);
inline constexpr std::size_t maxResponseBytes = 4 * 1024 * 1024;

enum class HttpMethod { get, post };

struct ControlPlaneCall {
  HttpMethod method = HttpMethod::get;
  // "/v1/projects/registry"; ids in it go through escapedSegment().
  std::string path;
  // What follows a "?" in `path` is the query (the projects client's form); off, a "?" is encoded.
  bool pathMayHoldQuery = false;
  // Sent as "Authorization: Bearer <token>" when present (an empty token too).
  std::optional<std::string> accessToken;
  // Sent as X-Workspace-ID when present and not empty, unchanged.
  std::optional<std::string> workspaceID;
  // The JSON object of a POST ("{}" when absent).
  std::optional<std::string> jsonBody;
  // Sends "Accept: application/json" (after the other headers).
  bool acceptsJson = false;
};

// The request, or `insecureCredentials` when a token would go over plain http to another computer.
std::expected<platform::services::HttpRequest, platform::services::HttpError> makeRequest(
    const ControlPlaneBaseURL& base, const ControlPlaneCall& call);

// Sends the call on `client` (the shared client when none is given). Transport failures come
// back as they are; any status is a response for the caller to map.
platform::concurrency::Task<std::expected<platform::services::HttpResponse, platform::services::HttpError>> send(
    ControlPlaneBaseURL base, ControlPlaneCall call, platform::services::HttpClient* client = nullptr);

}  // namespace skorvel::controlplane
