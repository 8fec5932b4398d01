/*
 * Turns each project operation into one HTTP exchange. An operation builds its call with a
 * projectwire function and passes it, with a copy of the base URL and the matching decoder, to
 * exchange, which sends it and sorts the outcome into a record or a ProjectAPIError. Nothing is
 * retried or cached here, and the client's two fields are only read after construction.
 */
#include "Skorvel/Models/ProjectManagement/HTTPProjectAPIClient.h"

#include "Skorvel/ControlPlane/ControlPlaneRequest.h"
#include "Skorvel/Models/ProjectManagement/ProjectWireForm.h"

namespace skorvel {

namespace cp = controlplane;
namespace ps = platform::services;
using Kind = ProjectAPIError::Kind;

namespace {

// Sends the call and reads the answer with `decode`; the body of a failed answer is never read.
template <class T>
platform::concurrency::Task<ProjectAPIResult<T>> exchange(cp::ControlPlaneBaseURL base, cp::ControlPlaneCall call,
                                                          ps::HttpClient* http,
                                                          projectwire::Decoded<T> (*decode)(std::string_view)) {
  // The base and the call are by-value parameters, so they live in the coroutine frame and the
  // exchange does not need the client object while it is suspended. The http pointer is not owned:
  // a client passed in must outlive every pending operation.
  auto response = co_await cp::send(std::move(base), std::move(call), http);
  if (!response) co_return std::unexpected(ProjectAPIError::transportFailure(response.error()));
  // The status is judged before the body is decoded, so a 404 with a readable body is still
  // notFound and not a record.
  if (auto failed = HTTPProjectAPIClient::errorForStatus(response->status)) co_return std::unexpected(*failed);
  auto decoded = decode(response->body);
  // The decoder's own reason, if it has one, is dropped; callers learn only that the answer did
  // not read as the expected record.
  if (!decoded) co_return std::unexpected(ProjectAPIError::of(Kind::invalidResponse));
  co_return std::move(*decoded);
}

}  // namespace

// The constructor is private, so this is the way to get a client, and each one holds a base URL
// that has parsed. A null http is passed on unchanged to the send function.
std::expected<HTTPProjectAPIClient, ProjectAPIError> HTTPProjectAPIClient::make(std::string_view baseURL,
                                                                                ps::HttpClient* http) {
  auto base = cp::ControlPlaneBaseURL::parse(baseURL);
  if (!base) return std::unexpected(ProjectAPIError::of(Kind::invalidBaseURL));
  return HTTPProjectAPIClient(std::move(*base), http);
}

// The tests run from specific to general: 204 gives no error, 401 and 404 have their own kinds,
// and the rest, such as 302, 403 or 500, end as serverError.
std::optional<ProjectAPIError> HTTPProjectAPIClient::errorForStatus(int status) {
  if (status >= 200 && status <= 299) return std::nullopt;
  if (status == 401) return ProjectAPIError::of(Kind::unauthorized);
  if (status == 404) return ProjectAPIError::of(Kind::notFound);
  return ProjectAPIError::of(Kind::serverError);
}

auto HTTPProjectAPIClient::loadProjectRegistry(std::string accessToken, std::string workspaceID)
    -> Operation<ProjectRegistrySnapshot> {
  // The template argument is spelled out here and below; it must agree with the decoder's record
  // type, or the call does not compile.
  return exchange<ProjectRegistrySnapshot>(base_, projectwire::loadRegistry(accessToken, workspaceID), http_,
                                           projectwire::decodeRegistry);
}

auto HTTPProjectAPIClient::createProject(std::string accessToken, std::string workspaceID, std::string name)
    -> Operation<Project> {
  return exchange<Project>(base_, projectwire::createProject(accessToken, workspaceID, name), http_,
                           projectwire::decodeProject);
}

auto HTTPProjectAPIClient::createApp(std::string accessToken, std::string projectID, std::string name,
                                     std::string bundleIdentifier, AppPlatform platform) -> Operation<App> {
  return exchange<App>(base_, projectwire::createApp(accessToken, projectID, name, bundleIdentifier, platform), http_,
                       projectwire::decodeApp);
}

auto HTTPProjectAPIClient::createEnvironment(std::string accessToken, std::string appID, std::string name,
                                             EnvironmentTier tier) -> Operation<AppEnvironment> {
  return exchange<AppEnvironment>(base_, projectwire::createEnvironment(accessToken, appID, name, tier), http_,
                                  projectwire::decodeEnvironment);
}

auto HTTPProjectAPIClient::listIngestKeys(std::string accessToken, std::string environmentID)
    -> Operation<std::vector<IngestKey>> {
  return exchange<std::vector<IngestKey>>(base_, projectwire::listKeys(accessToken, environmentID), http_,
                                          projectwire::decodeKeys);
}

auto HTTPProjectAPIClient::createIngestKey(std::string accessToken, std::string environmentID, std::string name)
    -> Operation<IngestKeyCreateResponse> {
  // Uses a decoder of its own because this answer carries the raw key value beside the key record.
  return exchange<IngestKeyCreateResponse>(base_, projectwire::createKey(accessToken, environmentID, name), http_,
                                           projectwire::decodeCreatedKey);
}

// The key is addressed by its id alone, without workspace or environment. The answer is the key
// record itself, from which the caller reads the new status.
auto HTTPProjectAPIClient::revokeIngestKey(std::string accessToken, std::string keyID) -> Operation<IngestKey> {
  return exchange<IngestKey>(base_, projectwire::revokeKey(accessToken, keyID), http_, projectwire::decodeKey);
}

auto HTTPProjectAPIClient::checkConnectionStatus(std::string accessToken, std::string workspaceID,
                                                 std::string environmentID) -> Operation<ConnectionStatus> {
  return exchange<ConnectionStatus>(base_, projectwire::connectionStatus(accessToken, workspaceID, environmentID),
                                    http_, projectwire::decodeConnectionStatus);
}

}  // namespace skorvel
