// The sign-in client against a stub HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Auth/HTTPAppAuthAPIClient.h"
#include "tests/support/TestHttpServer.h"

using namespace skorvel;
using namespace std::chrono_literals;
namespace pc = platform::concurrency;
namespace ps = platform::services;

namespace {

// The expiry carries a +02:00 offset and the selected workspace is missing from the list on
// purpose of the checks below: one must be converted to UTC, the other passed through.
const char* sessionBody =
    R"({"user":{"id":"usr_1","email":"a@example.test"},
        "session":{"access_token":"acc","refresh_token":"ref","expires_at":"2025-01-31T11:30:00+02:00"},
        "workspaces":[{"id":"ws-1","name":"One","slug":"one","tier":"pro"}],"selected_workspace_id":"ws-9"})";

class HTTPAppAuthAPIClientTest : public ::testing::Test {
 protected:
  // Drives one client call to its end on the manual executor, for at most 30 s, and unwraps the
  // layers around its AuthResult. A task without a value becomes HttpError::cancelled.
  template <class T>
  AuthResult<T> run(pc::Task<AuthResult<T>> task) {
    auto handle = pc::spawn(executor, std::move(task));
    EXPECT_TRUE(executor.runUntil([&] { return handle.isFinished(); }, 30s));
    auto outcome = handle.outcome();
    if (!outcome || !*outcome) return std::unexpected(AuthFailure(ps::HttpError::cancelled));
    return **outcome;
  }

  // Yields null for a refused base after recording the failure, so callers pass only bases that
  // should be accepted.
  std::shared_ptr<HTTPAppAuthAPIClient> client(const std::string& base) {
    auto made = HTTPAppAuthAPIClient::make(base, http.get());
    EXPECT_TRUE(made) << base;
    return made ? *made : nullptr;
  }

  pc::ManualExecutor executor;
  // Clients receive this as a raw pointer. It belongs to the fixture and so outlives the clients
  // that tests hold as locals.
  std::unique_ptr<ps::HttpClient> http = ps::HttpClient::make();
};

// headers is raw text in which each header line ends with its own CRLF, as the Location line in
// the status test does.
TestHttpServer::Action reply(int status, const std::string& body, const std::string& headers = "") {
  return {TestHttpServer::response(status, body, headers)};
}

TEST_F(HTTPAppAuthAPIClientTest, ExchangeJoinsUnderTheBasePathAndSendsOnlyPresentFields) {
  TestHttpServer server([](const auto&) { return reply(200, sessionBody); });
  // A base with and one without a trailing slash must give the same target, with neither a doubled
  // slash nor a lost /api segment.
  for (const std::string& base : {server.url("/api/"), server.url("/api")}) {
    auto api = client(base);
    AppIdentityExchangeRequest request;
    // The characters & and = have a meaning in form encoding; the JSON body has to carry them
    // unchanged.
    request.authorizationCode = "c&=d";
    // Empty is not the same as absent: this field is sent as "", while the unset identity token is
    // left out of the body.
    request.codeVerifier = "";
    request.redirectURI = "http://127.0.0.1:8787/callback";
    auto session = run(api->exchange(request));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->userID, "usr_1");
    EXPECT_EQ(session->accessToken, "acc");
    EXPECT_EQ(session->refreshToken, "ref");
    // 11:30 at +02:00 is 09:30 UTC.
    EXPECT_EQ(platform::foundation::iso8601(session->expiresAt), "2025-01-31T09:30:00Z");
    EXPECT_EQ(session->workspaces,
              (std::vector<WorkspaceSummary>{{"ws-1", "One", "one", WorkspaceEntitlementTier::pro}}));
    EXPECT_EQ(session->selectedWorkspaceID, "ws-9");  // not checked against the list
  }
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/api/v1/auth/session/exchange");
    EXPECT_EQ(r.headers.at("content-type"), "application/json");
    EXPECT_FALSE(r.headers.contains("authorization"));
    // Comparing the whole text pins the order of the keys and the escaped slashes, not just the
    // values.
    EXPECT_EQ(r.body, R"({"authorization_code":"c&=d","code_verifier":"","redirect_uri":"http:\/\/127.0.0.1:8787\/callback"})");
  }
}

TEST_F(HTTPAppAuthAPIClientTest, BodiesOfTheSessionCalls) {
  TestHttpServer server([](const TestHttpServer::Request& r) {
    // Logout succeeds on a 204 without a body, so the client must not try to decode one there.
    return r.target == "/v1/auth/logout" ? reply(204, "") : reply(200, sessionBody);
  });
  auto api = client(server.url(""));
  ASSERT_TRUE(run(api->exchange({.identityToken = "tok"})));
  // A request with no field set still sends an empty JSON object, not an empty body.
  ASSERT_TRUE(run(api->exchange({})));
  ASSERT_TRUE(run(api->refresh("r1")));
  ASSERT_TRUE(run(api->logout("r2")));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].body, R"({"identity_token":"tok"})");
  EXPECT_EQ(requests[1].body, "{}");
  EXPECT_EQ(requests[2].target, "/v1/auth/refresh");
  EXPECT_EQ(requests[2].body, R"({"refresh_token":"r1"})");
  EXPECT_EQ(requests[3].target, "/v1/auth/logout");
  EXPECT_EQ(requests[3].body, R"({"refresh_token":"r2"})");
}

TEST_F(HTTPAppAuthAPIClientTest, ReadsCarryTheBearerAndTheWorkspaceOnlyWhereAsked) {
  TestHttpServer server([](const TestHttpServer::Request& r) {
    if (r.target == "/v1/me") return reply(200, R"({"user":{"id":"u","email":"e"}})");
    if (r.target == "/v1/workspaces")
      return reply(200, R"({"workspaces":[{"id":"b","name":"B","slug":"b","tier":"free"},{"id":"a","name":"A","slug":"a","tier":"enterprise"}]})");
    return reply(200, R"({"features":{}})");
  });
  auto api = client(server.url("/"));
  // An empty token is not rejected by the client: the call goes out, and the server sees the
  // scheme followed by nothing.
  EXPECT_EQ(run(api->me("")), (AuthResult<AppAuthRemoteUser>(AppAuthRemoteUser{"u", "e"})));
  auto list = run(api->workspaces("tok"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->workspaces.size(), 2u);
  EXPECT_EQ(list->workspaces[0].id, "b");  // the server's order
  // An empty workspace ID omits the header, while the single blank further down counts as a value
  // and sends it.
  auto empty = run(api->entitlements("tok", ""));
  ASSERT_TRUE(empty);
  // An empty features object is enough for a successful decode and leaves each entitlement at its
  // default.
  EXPECT_EQ(*empty, WorkspaceEntitlements{});
  ASSERT_TRUE(run(api->entitlements("tok", " ")));
  const auto r = server.requests();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].method, "GET");
  EXPECT_EQ(r[0].headers.at("authorization"), "Bearer ");
  EXPECT_FALSE(r[0].headers.contains("x-workspace-id"));
  EXPECT_FALSE(r[0].headers.contains("content-type"));
  EXPECT_EQ(r[1].headers.at("authorization"), "Bearer tok");
  EXPECT_FALSE(r[1].headers.contains("x-workspace-id"));
  EXPECT_FALSE(r[2].headers.contains("x-workspace-id"));
  EXPECT_TRUE(r[3].headers.contains("x-workspace-id"));
}

TEST_F(HTTPAppAuthAPIClientTest, StatusTable) {
  int status = 200;
  TestHttpServer server([&status](const auto&) {
    // The redirect points to a different port, so a client that followed it would leave this
    // server instead of reporting the 307.
    return reply(status, R"({"error":"nope"})", status == 307 ? "Location: http://127.0.0.1:1/elsewhere\r\n" : "");
  });
  auto api = client(server.url(""));
  struct Case {
    int status;
    // No value means that the call must succeed.
    std::optional<AppAuthAPIError> error;
  } cases[] = {{200, std::nullopt},
               {204, std::nullopt},
               {401, AppAuthAPIError::unauthorized},
               {307, AppAuthAPIError::invalidResponse},  // no redirect is followed
               {400, AppAuthAPIError::invalidResponse},
               {403, AppAuthAPIError::invalidResponse},
               {404, AppAuthAPIError::invalidResponse},
               {409, AppAuthAPIError::invalidResponse},
               {429, AppAuthAPIError::invalidResponse},
               {500, AppAuthAPIError::invalidResponse},
               {503, AppAuthAPIError::invalidResponse}};
  // Logout is used for the table because it needs no particular body: the same error text is
  // accepted with a 200, so the outcome depends on the status alone.
  for (const auto& c : cases) {
    status = c.status;
    auto outcome = run(api->logout("r"));
    if (!c.error) {
      EXPECT_TRUE(outcome) << c.status;
    } else {
      ASSERT_FALSE(outcome) << c.status;
      EXPECT_TRUE(isFailure(outcome.error(), *c.error)) << c.status;
    }
  }
  // The same mapping holds for a call that decodes a body: a 403 is invalidResponse, and only a
  // 401 means unauthorized.
  status = 403;
  auto me = run(api->me("t"));
  ASSERT_FALSE(me);
  EXPECT_TRUE(isFailure(me.error(), AppAuthAPIError::invalidResponse));
  // The 11 cases and the one me call make 12 requests, so a silent retry after a 401, 429 or 503
  // would also break this count.
  EXPECT_EQ(server.requests().size(), std::size(cases) + 1);  // the 307 was not followed
}

TEST_F(HTTPAppAuthAPIClientTest, DecodingErrorsPassThrough) {
  std::string body;
  TestHttpServer server([&body](const auto&) { return reply(200, body); });
  auto api = client(server.url(""));
  const std::string user = R"("user":{"id":"u","email":"e"},)";
  const std::string ws = R"("workspaces":[],"selected_workspace_id":"x")";
  // In order: no body, text that is not JSON, a missing selected workspace, an expiry with
  // fractional seconds, a numeric expiry, and a tier that is not known. The last four are
  // otherwise complete, so each fails for its own reason.
  for (const std::string& b : {
           std::string(""),
           std::string("not json"),
           "{" + user + R"("session":{"access_token":"a","refresh_token":"r","expires_at":"2025-01-31T09:30:00Z"},"workspaces":[]})",
           "{" + user + R"("session":{"access_token":"a","refresh_token":"r","expires_at":"2025-01-31T09:30:00.5Z"},)" + ws + "}",
           "{" + user + R"("session":{"access_token":"a","refresh_token":"r","expires_at":1700000000},)" + ws + "}",
           "{" + user +
               R"("session":{"access_token":"a","refresh_token":"r","expires_at":"2025-01-31T09:30:00Z"},"workspaces":[{"id":"w","name":"n","slug":"s","tier":"team"}],"selected_workspace_id":"w"})",
       }) {
    body = b;
    auto outcome = run(api->refresh("r"));
    ASSERT_FALSE(outcome) << b;
    EXPECT_TRUE(std::holds_alternative<JsonShapeError>(outcome.error())) << b;
  }
  // The counterpart to the refused bodies: the same fields in good form decode, even with no
  // workspaces and a selection that names none.
  body = "{" + user + R"("session":{"access_token":"a","refresh_token":"r","expires_at":"2025-01-31T09:30:00Z"},)" + ws + "}";
  auto empty = run(api->refresh("r"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->workspaces.empty());
  EXPECT_EQ(empty->selectedWorkspaceID, "x");
  // features is required, so leaving it out is an error even though the plan may be null.
  body = R"({"plan":null})";
  auto noFeatures = run(api->entitlements("t", "w"));
  ASSERT_FALSE(noFeatures);
  EXPECT_TRUE(std::holds_alternative<JsonShapeError>(noFeatures.error()));
  body = R"({"features":{"hosted_ingest":true},"plan":null})";
  auto nullPlan = run(api->entitlements("t", "w"));
  ASSERT_TRUE(nullPlan);
  EXPECT_TRUE(nullPlan->hostedIngest);
  // A null plan is read like a missing one and gives the default plan, whose name is Free.
  EXPECT_EQ(nullPlan->plan.displayName, "Free");
}

TEST_F(HTTPAppAuthAPIClientTest, BaseURLsThatAreRefused) {
  // Plain http is refused for hosts that are not loopback, private addresses included. Another
  // scheme is refused even on loopback, and a user and password in the URL are refused even with
  // https.
  for (const char* base : {"http://control.example.test", "http://10.0.0.2:8080/", "ftp://127.0.0.1", "", "  ",
                           "https://user:pw@control.example.test"})
    EXPECT_EQ(HTTPAppAuthAPIClient::make(base, http.get()), std::unexpected(AppAuthAPIError::invalidBaseURL)) << base;
  // https is accepted for a remote host, and plain http for localhost and for the loopback
  // addresses of both IP versions.
  for (const char* base : {"https://control.example.test/api/", "http://localhost:8080", "http://127.0.0.1:9/x",
                           "http://[::1]:8080"})
    EXPECT_TRUE(HTTPAppAuthAPIClient::make(base, http.get())) << base;
}

TEST_F(HTTPAppAuthAPIClientTest, AnUnreachableServerIsTheTransportError) {
  TestHttpServer server([](const auto&) { return reply(200, "{}"); });
  // The address is read while the server runs; after stop() nothing listens on that port, so
  // connecting has to fail.
  const std::string base = server.url("");
  server.stop();
  auto outcome = run(client(base)->me("t"));
  ASSERT_FALSE(outcome);
  // Any HttpError will do. The point is that a transport failure keeps its own type and is not
  // turned into an AppAuthAPIError.
  EXPECT_TRUE(std::holds_alternative<ps::HttpError>(outcome.error()));
}

}  // namespace
