// The project client against an HTTP stub on 127.0.0.1: what each operation sends, how answers
// read and how statuses map.
#include "Skorvel/Models/ProjectManagement/HTTPProjectAPIClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Foundation/Date.h"
#include "tests/support/TestHttpServer.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace ps = platform::services;
using namespace std::chrono_literals;
using Kind = ProjectAPIError::Kind;

// These records are whole enough to decode on their own, and the tests wrap them in lists or edit
// them to build other answers. Renaming a key here changes what several tests send back.
const char* kProject = R"({"id":"proj_1","name":"Dava","slug":"dava","created_at":"2025-01-31T09:30:00Z","app_count":2,"environment_count":3})";
const char* kApp = R"({"id":"app_1","name":"iOS App","bundle_identifier":"com.example.dava","platform":"ios","project_id":"proj_1","created_at":"2025-01-31T09:30:00Z","environment_count":1})";
const char* kEnvironment = R"({"id":"env_1","name":"Production","tier":"production","app_id":"app_1","created_at":"2025-01-31T09:30:00Z","key_count":2,"connection_status":"waiting_for_first_trace"})";
// The null last_used_at has to read as an absent time. A later test finds "revoked" and
// "09:30:00Z" in this text and swaps them, so both must stay: replace() throws if find() comes
// back with npos.
const char* kKey = R"({"id":"key/1","name":"Production Key","masked_key":"skv_ingest_****abcd","status":"revoked","environment_id":"env_1","created_at":"2025-01-31T09:30:00Z","last_used_at":null,"created_by":"owner@example.com"})";

class HTTPProjectAPIClientTest : public ::testing::Test {
 protected:
  // Turns a coroutine into a plain call: it spawns the task on the manual executor, drives that
  // executor until the task finishes or the 30 s limit passes, and unwraps the result. A task that
  // ends without a value is handed back as serverError, so callers have one shape to test; running
  // out of time also fails the expectation.
  template <class T>
  ProjectAPIResult<T> run(pc::Task<ProjectAPIResult<T>> task) {
    auto handle = pc::spawn(executor, std::move(task));
    EXPECT_TRUE(executor.runUntil([&] { return handle.isFinished(); }, 30s));
    auto outcome = handle.outcome();
    if (!outcome || !*outcome) return std::unexpected(ProjectAPIError::of(Kind::serverError));
    return std::move(**outcome);
  }

  // The default base path ends in a slash while the expected targets read "/api/v1/...", so
  // joining must not double the slash. The client gets a raw pointer to the fixture's http object,
  // which keeps ownership and has to outlive it.
  HTTPProjectAPIClient client(const TestHttpServer& server, const std::string& basePath = "/api/") {
    auto made = HTTPProjectAPIClient::make(server.url(basePath), http.get());
    EXPECT_TRUE(made);
    return std::move(*made);
  }

  pc::ManualExecutor executor;
  std::unique_ptr<ps::HttpClient> http = ps::HttpClient::make();
};

TestHttpServer::Action ok(const std::string& body) { return {TestHttpServer::response(200, body)}; }

TEST_F(HTTPProjectAPIClientTest, EachOperationSendsItsMethodPathHeadersAndBody) {
  // The handler captures this by reference and reads it when a request arrives, so assigning a new
  // answer before each call is enough to change what one server returns.
  std::string answer;
  TestHttpServer server([&](const auto&) { return ok(answer); });
  auto c = client(server);
  // An empty workspace means the x-workspace-id header must be missing, not blank. The call is
  // reduced to a bool because the operations return different result types.
  struct Case {
    const char* name;
    std::function<bool()> call;
    std::string answer;
    const char* method;
    const char* target;
    std::optional<std::string> workspace;
    std::string body;
  };
  const std::string registry = std::string(R"({"projects":[)") + kProject + R"(],"apps":[)" + kApp +
                               R"(],"environments":[)" + kEnvironment + "]}";
  // Ids with a slash or a blank are deliberate: "proj/1" must arrive as "proj%2F1" and "env 1" as
  // "env%201", since a bare slash would split the id into two path segments. Revoking has nothing
  // to say in its body but still posts "{}".
  const Case cases[] = {
      {"registry", [&] { return bool(run(c.loadProjectRegistry("tok", "ws_1"))); }, registry, "GET",
       "/api/v1/projects/registry", "ws_1", ""},
      {"create project", [&] { return bool(run(c.createProject("tok", "ws_1", "Dava"))); }, kProject, "POST",
       "/api/v1/projects", "ws_1", R"({"name":"Dava"})"},
      {"create app", [&] { return bool(run(c.createApp("tok", "proj/1", "iOS App", "com.example.dava", AppPlatform::ios))); },
       kApp, "POST", "/api/v1/projects/proj%2F1/apps", std::nullopt,
       R"({"name":"iOS App","bundle_identifier":"com.example.dava","platform":"ios"})"},
      {"create environment", [&] { return bool(run(c.createEnvironment("tok", "app_1", "Production", EnvironmentTier::production))); },
       kEnvironment, "POST", "/api/v1/apps/app_1/environments", std::nullopt, R"({"name":"Production","tier":"production"})"},
      {"list keys", [&] { return bool(run(c.listIngestKeys("tok", "env 1"))); }, std::string(R"({"keys":[)") + kKey + "]}",
       "GET", "/api/v1/environments/env%201/keys", std::nullopt, ""},
      {"create key", [&] { return bool(run(c.createIngestKey("tok", "env_1", "CI"))); },
       std::string(R"({"key":)") + kKey + R"(,"raw_key":"skv_ingest_secret"})", "POST", "/api/v1/environments/env_1/keys",
       std::nullopt, R"({"name":"CI"})"},
      {"revoke key", [&] { return bool(run(c.revokeIngestKey("tok", "key/1"))); }, kKey, "POST",
       "/api/v1/keys/key%2F1/revoke", std::nullopt, "{}"},
      {"connection", [&] { return bool(run(c.checkConnectionStatus("tok", "ws_1", "env_1"))); }, R"({"status":"healthy"})",
       "GET", "/api/v1/environments/env_1/connection-status", "ws_1", ""},
  };
  // The server's request list grows over the whole loop, so the expected length rises by one per
  // case. An operation that sent two requests, or none, fails here, before back() is read.
  std::size_t seen = 0;
  for (const auto& k : cases) {
    answer = k.answer;
    EXPECT_TRUE(k.call()) << k.name;
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), ++seen) << k.name;
    const auto& r = requests.back();
    EXPECT_EQ(r.method, k.method) << k.name;
    EXPECT_EQ(r.target, k.target) << k.name;
    EXPECT_EQ(r.headers.at("authorization"), "Bearer tok") << k.name;
    // Header presence and value are folded into one optional, so a header sent where none is
    // expected fails just as a wrong value does.
    EXPECT_EQ(r.headers.contains("x-workspace-id") ? std::optional(r.headers.at("x-workspace-id")) : std::nullopt,
              k.workspace)
        << k.name;
    EXPECT_EQ(r.headers.contains("content-type"), std::string(k.method) == "POST") << k.name;
    EXPECT_EQ(r.body, k.body) << k.name;
  }
}

TEST_F(HTTPProjectAPIClientTest, AnswersReadAsTheirRecords) {
  // The unknown key "extra" has to be ignored, so that a server can add fields without breaking
  // the client.
  std::string answer = std::string(R"({"key":)") + kKey + R"(,"raw_key":"skv_ingest_secret","extra":1})";
  TestHttpServer server([&](const auto&) { return ok(answer); });
  // An empty base path must work as well as "/api/".
  auto c = client(server, "");
  auto created = run(c.createIngestKey("tok", "env_1", "CI"));
  ASSERT_TRUE(created) << created.error().description();
  EXPECT_EQ(created->rawKeyValue, "skv_ingest_secret");
  EXPECT_EQ(created->key.id, "key/1");
  EXPECT_EQ(created->key.status, KeyStatus::revoked);
  EXPECT_FALSE(created->key.lastUsedAt);
  EXPECT_EQ(created->key.createdAt, platform::foundation::parseIso8601("2025-01-31T09:30:00Z").value());

  answer = R"({"status":"waiting_for_first_trace"})";
  EXPECT_EQ(run(c.checkConnectionStatus("tok", "", "env_1")).value(), ConnectionStatus::waitingForFirstTrace);
  // An empty workspace id sends no header.
  EXPECT_FALSE(server.requests().back().headers.contains("x-workspace-id"));
}

TEST_F(HTTPProjectAPIClientTest, StatusesAndUnreadableAnswersMapToTheirErrors) {
  // Both are captured by reference, so one server plays every case in turn.
  int status = 200;
  std::string body;
  TestHttpServer server([&](const auto&) { return TestHttpServer::Action{TestHttpServer::response(status, body)}; });
  auto c = client(server);
  struct Case {
    int status;
    std::string body;
    std::optional<Kind> error;
  };
  // The status is judged before the body: 500 with a perfectly good key is still serverError,
  // while 200 with an empty, broken or incomplete body is invalidResponse. Status words match by
  // exact case, so "Revoked" is refused, and so is a time with fractional seconds. The lengths 7
  // and 9 cover "revoked" and "09:30:00Z".
  const Case cases[] = {
      {200, kKey, std::nullopt},
      {201, kKey, std::nullopt},
      {401, R"({"error":"expired"})", Kind::unauthorized},
      {404, "", Kind::notFound},
      {400, "", Kind::serverError},
      {403, "", Kind::serverError},
      {409, "", Kind::serverError},
      {302, "", Kind::serverError},
      {500, kKey, Kind::serverError},
      {503, "", Kind::serverError},
      {200, "", Kind::invalidResponse},
      {200, "not json", Kind::invalidResponse},
      {200, R"({"id":"k"})", Kind::invalidResponse},
      {200, std::string(kKey).replace(std::string(kKey).find("revoked"), 7, "Revoked"), Kind::invalidResponse},
      {200, std::string(kKey).replace(std::string(kKey).find("09:30:00Z"), 9, "09:30:00.5Z"), Kind::invalidResponse},
  };
  for (const auto& k : cases) {
    status = k.status;
    body = k.body;
    auto result = run(c.revokeIngestKey("tok", "key_1"));
    if (!k.error) {
      EXPECT_TRUE(result) << k.status << " " << k.body;
    } else {
      // This must stop the test on a success, because error() may not be read from a result that
      // holds a value.
      ASSERT_FALSE(result) << k.status << " " << k.body;
      EXPECT_EQ(result.error().kind, *k.error) << k.status << " " << k.body;
      EXPECT_FALSE(result.error().description().empty());
    }
  }
}

TEST_F(HTTPProjectAPIClientTest, BadBaseURLsAndPlainHttpToAnotherComputerSendNothing) {
  // Empty, blank, without an http scheme, and with another scheme: each is refused when the client
  // is made, before there is anything to call.
  for (const char* bad : {"", "  ", "localhost:8080", "ftp://cp.example.com"}) {
    auto made = HTTPProjectAPIClient::make(bad, http.get());
    ASSERT_FALSE(made) << bad;
    EXPECT_EQ(made.error().kind, Kind::invalidBaseURL);
  }
  // Making the client succeeds with a plain http address; the refusal comes when a call would
  // carry the token. The ".invalid" domain is reserved and never resolves, so even a broken check
  // could not reach a real host.
  auto remote = HTTPProjectAPIClient::make("http://cp.example.invalid", http.get());
  ASSERT_TRUE(remote);
  auto result = run(remote->listIngestKeys("secret-token", "env_1"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, Kind::transport);
  EXPECT_EQ(result.error().transport, ps::HttpError::insecureCredentials);
  // The error's text never carries the token.
  EXPECT_EQ(result.error().description().find("secret-token"), std::string::npos);
}

}  // namespace
}  // namespace skorvel
