// Requests of the control-plane clients, sent to a stub on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/ControlPlane/ControlPlaneRequest.h"
#include "tests/support/TestHttpServer.h"

using namespace skorvel::controlplane;
using namespace std::chrono_literals;
namespace pc = platform::concurrency;
namespace ps = platform::services;

namespace {

class ControlPlaneRequestTest : public ::testing::Test {
 protected:
  std::expected<ps::HttpResponse, ps::HttpError> call(const std::string& baseText, ControlPlaneCall c) {
    auto base = ControlPlaneBaseURL::parse(baseText);
    EXPECT_TRUE(base) << baseText;
    auto handle = pc::spawn(executor, send(*base, std::move(c), client.get()));
    EXPECT_TRUE(executor.runUntil([&] { return handle.isFinished(); }, 30s));
    auto outcome = handle.outcome();
    if (!outcome || !*outcome) return std::unexpected(ps::HttpError::networkFailure);
    return **outcome;
  }

  pc::ManualExecutor executor;
  std::unique_ptr<ps::HttpClient> client = ps::HttpClient::make();
};

TestHttpServer::Action reply(int status, const std::string& body, const std::string& headers = "") {
  return {TestHttpServer::response(status, body, headers)};
}

TEST_F(ControlPlaneRequestTest, GetCarriesTheTokenAndWorkspaceUnderTheBasePath) {
  TestHttpServer server([](const auto&) { return reply(200, "{}"); });
  auto outcome = call(server.url("/api/"), {.path = "/v1/environments/" + escapedSegment("env/1") + "/keys",
                                            .accessToken = "tok", .workspaceID = " "});
  ASSERT_TRUE(outcome) << description(outcome.error());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, "/api/v1/environments/env%2F1/keys");
  EXPECT_EQ(r.headers.at("authorization"), "Bearer tok");
  // A blank id is still sent (HTTP reads a value of blanks as empty); no body, no content type.
  ASSERT_TRUE(r.headers.contains("x-workspace-id"));
  EXPECT_EQ(r.headers.at("x-workspace-id"), "");
  EXPECT_FALSE(r.headers.contains("content-type"));
  EXPECT_TRUE(r.body.empty());
}

TEST_F(ControlPlaneRequestTest, PostSendsJsonAndNoEmptyWorkspace) {
  TestHttpServer server([](const auto&) { return reply(204, ""); });
  auto outcome = call(server.url(""), {.method = HttpMethod::post, .path = "v1/projects/", .accessToken = "",
                                       .workspaceID = "", .jsonBody = R"({"name":"Dava"})"});
  ASSERT_TRUE(outcome) << description(outcome.error());
  EXPECT_EQ(outcome->status, 204);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target, "/v1/projects");
  EXPECT_EQ(r.headers.at("content-type"), "application/json");
  // An empty token still sends the header.
  EXPECT_EQ(r.headers.at("authorization"), "Bearer ");
  EXPECT_FALSE(r.headers.contains("x-workspace-id"));
  EXPECT_EQ(r.body, R"({"name":"Dava"})");
}

TEST_F(ControlPlaneRequestTest, QueriesOnlyWhereTheClientAllowsThem) {
  TestHttpServer server([](const auto&) { return reply(200, "{}"); });
  ASSERT_TRUE(call(server.url(""), {.path = "/v1/keys?limit=5", .pathMayHoldQuery = true}));
  ASSERT_TRUE(call(server.url(""), {.path = "/v1/keys?limit=5"}));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/v1/keys?limit=5");
  EXPECT_EQ(requests[1].target, "/v1/keys%3Flimit=5");
}

TEST_F(ControlPlaneRequestTest, RedirectsAreNotFollowed) {
  TestHttpServer target([](const auto&) { return reply(200, "{}"); });
  TestHttpServer server([&](const auto&) { return reply(302, "", "Location: " + target.url("/stolen") + "\r\n"); });
  auto outcome = call(server.url(""), {.path = "/v1/me", .accessToken = "secret"});
  ASSERT_TRUE(outcome) << description(outcome.error());
  EXPECT_EQ(outcome->status, 302);
  EXPECT_TRUE(target.requests().empty());
}

TEST_F(ControlPlaneRequestTest, ATokenNeverGoesOverPlainHttpToAnotherComputer) {
  auto base = ControlPlaneBaseURL::parse("http://cp.example.com");
  ASSERT_TRUE(base);
  auto refused = makeRequest(*base, {.path = "/v1/me", .accessToken = "secret"});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), ps::HttpError::insecureCredentials);
  // Without a token the same request is fine, and over https the token goes.
  EXPECT_TRUE(makeRequest(*base, {.path = "/v1/health"}));
  auto secure = makeRequest(*ControlPlaneBaseURL::parse("https://cp.example.com"), {.path = "/v1/me", .accessToken = "t"});
  ASSERT_TRUE(secure);
  EXPECT_EQ(secure->idleTimeout, std::chrono::duration_cast<pc::Duration>(60s));
  EXPECT_FALSE(secure->followRedirects);
  EXPECT_EQ(secure->maxResponseBytes, 4u * 1024 * 1024);
}

TEST_F(ControlPlaneRequestTest, HeaderValuesWithLineBreaksAreRefusedAndAnswersAreCapped) {
  TestHttpServer server([](const auto&) { return reply(200, std::string(4 * 1024 * 1024 + 1, 'x')); });
  auto base = ControlPlaneBaseURL::parse(server.url(""));
  EXPECT_EQ(makeRequest(*base, {.path = "/v1/me", .accessToken = "a\r\nX-Evil: 1"}).error(), ps::HttpError::invalidHeader);
  auto outcome = call(server.url(""), {.path = "/v1/big"});
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), ps::HttpError::responseTooLarge);
}

}  // namespace
