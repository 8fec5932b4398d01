#include "Skorvel/Auth/HTTPAppAuthAPIClient.h"

#include <utility>
#include <vector>

#include "Platform/Foundation/JsonWriter.h"
#include "Skorvel/Auth/AccountJson.h"
#include "Skorvel/ControlPlane/ControlPlaneRequest.h"

namespace skorvel {

namespace cp = controlplane;
namespace pc = platform::concurrency;
namespace ps = platform::services;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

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
  auto outcome = co_await cp::send(std::move(base), std::move(call), http);
  if (!outcome) co_return std::unexpected(AuthFailure(outcome.error()));
  const int status = outcome->status;
  if (status == 401) co_return std::unexpected(AuthFailure(AppAuthAPIError::unauthorized));
  if (status < 200 || status > 299) co_return std::unexpected(AuthFailure(AppAuthAPIError::invalidResponse));
  co_return std::move(outcome->body);
}

cp::ControlPlaneCall post(std::string path, const Fields& fields) {
  return {.method = cp::HttpMethod::post, .path = std::move(path), .jsonBody = flatObject(fields)};
}

cp::ControlPlaneCall get(std::string path, std::string accessToken, std::optional<std::string> workspaceID = {}) {
  return {.method = cp::HttpMethod::get, .path = std::move(path), .accessToken = std::move(accessToken),
          .workspaceID = std::move(workspaceID)};
}

#define SKORVEL_TRY_READ(name, expression)                 \
  auto name = (expression);                                \
  if (!name) return std::unexpected(AuthFailure(name.error()))

AuthResult<std::vector<WorkspaceSummary>> readWorkspaces(cp::JsonElement root) {
  SKORVEL_TRY_READ(array, cp::requiredArray(root, "workspaces"));
  std::vector<WorkspaceSummary> out;
  for (cp::JsonElement element : *array) {
    SKORVEL_TRY_READ(workspace, readWorkspaceSummary(element));
    out.push_back(std::move(*workspace));
  }
  return out;
}

AuthResult<AppAuthRemoteUser> readUser(cp::JsonElement root) {
  SKORVEL_TRY_READ(user, cp::requiredObject(root, "user"));
  SKORVEL_TRY_READ(id, cp::requiredString(*user, "id"));
  SKORVEL_TRY_READ(email, cp::requiredString(*user, "email"));
  return AppAuthRemoteUser{std::move(*id), std::move(*email)};
}

AuthResult<AppSessionSnapshot> readSession(const std::string& body) {
  SKORVEL_TRY_READ(document, cp::parseObject(body));
  const cp::JsonElement root = document->root();
  SKORVEL_TRY_READ(user, readUser(root));
  SKORVEL_TRY_READ(session, cp::requiredObject(root, "session"));
  SKORVEL_TRY_READ(access, cp::requiredString(*session, "access_token"));
  SKORVEL_TRY_READ(refresh, cp::requiredString(*session, "refresh_token"));
  SKORVEL_TRY_READ(expires, cp::requiredDate(*session, "expires_at"));
  SKORVEL_TRY_READ(workspaces, readWorkspaces(root));
  SKORVEL_TRY_READ(selected, cp::requiredString(root, "selected_workspace_id"));
  AppSessionSnapshot s;
  s.userID = std::move(user->id);
  s.email = std::move(user->email);
  s.accessToken = std::move(*access);
  s.refreshToken = std::move(*refresh);
  s.expiresAt = *expires;
  s.workspaces = std::move(*workspaces);
  s.selectedWorkspaceID = std::move(*selected);
  return s;
}

template <class T, class Decode>
pc::Task<AuthResult<T>> decoded(pc::Task<AuthResult<std::string>> body, Decode decode) {
  auto text = co_await std::move(body);
  if (!text) co_return std::unexpected(std::move(text.error()));
  co_return decode(*text);
}

}  // namespace

std::expected<std::shared_ptr<HTTPAppAuthAPIClient>, AppAuthAPIError> HTTPAppAuthAPIClient::make(
    std::string_view baseURL, ps::HttpClient* http) {
  auto base = cp::ControlPlaneBaseURL::parse(baseURL);
  if (!base || !base->mayCarryCredentials()) return std::unexpected(AppAuthAPIError::invalidBaseURL);
  return std::make_shared<HTTPAppAuthAPIClient>(std::move(*base), http);
}

AppAuthAPIClient::Call<AppSessionSnapshot> HTTPAppAuthAPIClient::exchange(AppIdentityExchangeRequest request) {
  Fields fields;
  if (request.identityToken) fields.emplace_back("identity_token", *request.identityToken);
  if (request.authorizationCode) fields.emplace_back("authorization_code", *request.authorizationCode);
  if (request.codeVerifier) fields.emplace_back("code_verifier", *request.codeVerifier);
  if (request.redirectURI) fields.emplace_back("redirect_uri", *request.redirectURI);
  return decoded<AppSessionSnapshot>(perform(baseURL_, post("/v1/auth/session/exchange", fields), http_), readSession);
}

AppAuthAPIClient::Call<AppSessionSnapshot> HTTPAppAuthAPIClient::refresh(std::string refreshToken) {
  return decoded<AppSessionSnapshot>(
      perform(baseURL_, post("/v1/auth/refresh", {{"refresh_token", std::move(refreshToken)}}), http_), readSession);
}

AppAuthAPIClient::Call<std::monostate> HTTPAppAuthAPIClient::logout(std::string refreshToken) {
  // Any 2xx completes the call; its body is never read.
  return decoded<std::monostate>(
      perform(baseURL_, post("/v1/auth/logout", {{"refresh_token", std::move(refreshToken)}}), http_),
      [](const std::string&) -> AuthResult<std::monostate> { return std::monostate{}; });
}

AppAuthAPIClient::Call<AppAuthRemoteUser> HTTPAppAuthAPIClient::me(std::string accessToken) {
  return decoded<AppAuthRemoteUser>(perform(baseURL_, get("/v1/me", std::move(accessToken)), http_),
                                    [](const std::string& body) -> AuthResult<AppAuthRemoteUser> {
                                      SKORVEL_TRY_READ(document, cp::parseObject(body));
                                      return readUser(document->root());
                                    });
}

AppAuthAPIClient::Call<AppAuthWorkspaceState> HTTPAppAuthAPIClient::workspaces(std::string accessToken) {
  return decoded<AppAuthWorkspaceState>(perform(baseURL_, get("/v1/workspaces", std::move(accessToken)), http_),
                                        [](const std::string& body) -> AuthResult<AppAuthWorkspaceState> {
                                          SKORVEL_TRY_READ(document, cp::parseObject(body));
                                          SKORVEL_TRY_READ(list, readWorkspaces(document->root()));
                                          return AppAuthWorkspaceState{std::move(*list)};
                                        });
}

AppAuthAPIClient::Call<WorkspaceEntitlements> HTTPAppAuthAPIClient::entitlements(std::string accessToken,
                                                                                 std::string workspaceID) {
  return decoded<WorkspaceEntitlements>(
      perform(baseURL_, get("/v1/entitlements", std::move(accessToken), std::move(workspaceID)), http_),
      [](const std::string& body) -> AuthResult<WorkspaceEntitlements> {
        SKORVEL_TRY_READ(document, cp::parseObject(body));
        const cp::JsonElement root = document->root();
        SKORVEL_TRY_READ(features, cp::requiredObject(root, "features"));
        SKORVEL_TRY_READ(entitlements, readEntitlements(*features, root));
        return std::move(*entitlements);
      });
}

}  // namespace skorvel
