/*
 * Carries the sign-in calls over HTTP and turns each outcome into a typed result. A call method
 * builds a request description, `perform` sends it and reduces the answer to a body or an error,
 * and `decoded` applies the reader for that call. Failures of transport, status and decoding all
 * end in the same error type, so callers handle one result. Nothing here retries a call or renews
 * a session: an `unauthorized` goes straight back to the caller.
 */
#include "Skorvel/Auth/HTTPAppAuthAPIClient.h"

#include <utility>
#include <vector>

#include "Platform/Foundation/JsonWriter.h"
#include "Skorvel/Auth/AuthReplies.h"
#include "Skorvel/ControlPlane/ControlPlaneRequest.h"

namespace skorvel {

namespace cp = controlplane;
namespace pc = platform::concurrency;
namespace ps = platform::services;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Writes the fields in the order given, all as strings; an empty list gives an empty object.
std::string flatObject(const Fields& fields) {
  platform::foundation::JsonWriter w;
  w.beginObject();
  for (const auto& [key, value] : fields) {
    w.key(key);
    w.value(value);
  }
  w.endObject();
  return w.take();
}

// The body of a 2xx answer, or the error its status or transport stands for.
pc::Task<AuthResult<std::string>> perform(cp::ControlPlaneBaseURL base, cp::ControlPlaneCall call,
                                          ps::HttpClient* http) {
  // Base and call are parameters by value, so they live in the coroutine while it is suspended.
  // The client is a plain pointer and, unless null, must outlive the request.
  auto outcome = co_await cp::send(std::move(base), std::move(call), http);
  if (!outcome) co_return std::unexpected(AuthFailure(outcome.error()));
  const int status = outcome->status;
  // Picked out before the range test, which would otherwise fold it into `invalidResponse` and
  // hide from the caller that the token was refused.
  if (status == 401) co_return std::unexpected(AuthFailure(AppAuthAPIError::unauthorized));
  if (status < 200 || status > 299) co_return std::unexpected(AuthFailure(AppAuthAPIError::invalidResponse));
  co_return std::move(outcome->body);
}

// Sets no access token: the session calls carry their credentials in the JSON body.
cp::ControlPlaneCall post(std::string path, const Fields& fields) {
  return {.method = cp::HttpMethod::post, .path = std::move(path), .jsonBody = flatObject(fields)};
}

// The workspace is optional because only the entitlements call is about a single one.
cp::ControlPlaneCall get(std::string path, std::string accessToken, std::optional<std::string> workspaceID = {}) {
  return {.method = cp::HttpMethod::get, .path = std::move(path), .accessToken = std::move(accessToken),
          .workspaceID = std::move(workspaceID)};
}

// A decoded body, its decoding error passed through as the call's failure.
template <class T>
AuthResult<T> asResult(std::expected<T, cp::JsonShapeError> decoded) {
  if (!decoded) return std::unexpected(AuthFailure(std::move(decoded.error())));
  return std::move(*decoded);
}

AuthResult<AppSessionSnapshot> readSession(const std::string& body) { return asResult(decodeSessionReply(body)); }

// Awaits the request and decodes only on success, so a failed request keeps its own error. `T` is
// named by the caller, as it cannot be deduced from `decode`. The text stays in this coroutine
// while `decode` reads it by reference.
template <class T, class Decode>
pc::Task<AuthResult<T>> decoded(pc::Task<AuthResult<std::string>> body, Decode decode) {
  auto text = co_await std::move(body);
  if (!text) co_return std::unexpected(std::move(text.error()));
  co_return decode(*text);
}

}  // namespace

// The base URL is checked once here and the calls do not check it again. An unreadable URL and one
// that may not carry credentials give the same error.
std::expected<std::shared_ptr<HTTPAppAuthAPIClient>, AppAuthAPIError> HTTPAppAuthAPIClient::make(
    std::string_view baseURL, ps::HttpClient* http) {
  auto base = cp::ControlPlaneBaseURL::parse(baseURL);
  if (!base || !base->mayCarryCredentials()) return std::unexpected(AppAuthAPIError::invalidBaseURL);
  return std::make_shared<HTTPAppAuthAPIClient>(std::move(*base), http);
}

AppAuthAPIClient::Call<AppSessionSnapshot> HTTPAppAuthAPIClient::exchange(AppIdentityExchangeRequest request) {
  // Absent values are left out of the body, not sent as empty strings. A browser sign-in fills in
  // the code, verifier and redirect.
  Fields fields;
  if (request.identityToken) fields.emplace_back("identity_token", *request.identityToken);
  if (request.authorizationCode) fields.emplace_back("authorization_code", *request.authorizationCode);
  if (request.codeVerifier) fields.emplace_back("code_verifier", *request.codeVerifier);
  if (request.redirectURI) fields.emplace_back("redirect_uri", *request.redirectURI);
  // `baseURL_` is copied and `http_` passed as a pointer, so a call under way uses nothing of this
  // object.
  return decoded<AppSessionSnapshot>(perform(baseURL_, post("/v1/auth/session/exchange", fields), http_), readSession);
}

AppAuthAPIClient::Call<AppSessionSnapshot> HTTPAppAuthAPIClient::refresh(std::string refreshToken) {
  return decoded<AppSessionSnapshot>(
      perform(baseURL_, post("/v1/auth/refresh", {{"refresh_token", std::move(refreshToken)}}), http_), readSession);
}

// The empty value only marks success; a 401 or other non-2xx status still fails as in the other
// calls.
AppAuthAPIClient::Call<std::monostate> HTTPAppAuthAPIClient::logout(std::string refreshToken) {
  // Any 2xx completes the call; its body is never read.
  return decoded<std::monostate>(
      perform(baseURL_, post("/v1/auth/logout", {{"refresh_token", std::move(refreshToken)}}), http_),
      [](const std::string&) -> AuthResult<std::monostate> { return std::monostate{}; });
}

AppAuthAPIClient::Call<AppAuthRemoteUser> HTTPAppAuthAPIClient::me(std::string accessToken) {
  return decoded<AppAuthRemoteUser>(perform(baseURL_, get("/v1/me", std::move(accessToken)), http_),
                                    [](const std::string& body) { return asResult(decodeUserReply(body)); });
}

// Gives the list alone; which workspace is selected comes only with a session reply.
AppAuthAPIClient::Call<AppAuthWorkspaceState> HTTPAppAuthAPIClient::workspaces(std::string accessToken) {
  return decoded<AppAuthWorkspaceState>(perform(baseURL_, get("/v1/workspaces", std::move(accessToken)), http_),
                                        [](const std::string& body) { return asResult(decodeWorkspacesReply(body)); });
}

// The workspace id travels as a field of the call beside the token, so the path is the same for
// every workspace.
AppAuthAPIClient::Call<WorkspaceEntitlements> HTTPAppAuthAPIClient::entitlements(std::string accessToken,
                                                                                 std::string workspaceID) {
  return decoded<WorkspaceEntitlements>(
      perform(baseURL_, get("/v1/entitlements", std::move(accessToken), std::move(workspaceID)), http_),
      [](const std::string& body) { return asResult(decodeEntitlementsReply(body)); });
}

}  // namespace skorvel
