// The intelligence client against an HTTP stub on 127.0.0.1: the requests it sends, what it
// refuses to send, and how answers come back.
#include "Skorvel/Models/Intelligence/HTTPIntelligenceAPIClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "Platform/Concurrency/ManualExecutor.h"
#include "tests/Skorvel/Intelligence/IntelligenceWireFixtures.h"
#include "tests/support/TestHttpServer.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace ps = platform::services;
using namespace std::chrono_literals;
using namespace intelligencetest;
using Kind = IntelligenceAPIError::Kind;

// Drives the client's coroutines from the test's own thread: run() turns a task into a plain
// result, and client() builds a client for a stub server. The HTTP transport is a fixture member,
// so it outlives the clients that test bodies hold as locals.
class HTTPIntelligenceAPIClientTest : public ::testing::Test {
 protected:
  // Spawns the task on the manual executor and pumps that executor until the task is finished.
  // Nothing spawned here advances unless the executor is being run, so a test must go through this
  // helper or pump by itself.
  template <class T>
  IntelligenceResult<T> run(pc::Task<IntelligenceResult<T>> task) {
    auto handle = pc::spawn(executor, std::move(task));
    // The 30 seconds bound a hang; a task still unfinished then fails the test here and falls
    // through to the missing-outcome branch.
    EXPECT_TRUE(executor.runUntil([&] { return handle.isFinished(); }, 30s));
    auto outcome = handle.outcome();
    // Both layers of the outcome must hold a value before the double dereference below. A task
    // that ended without one is reported as a network failure, so the caller still gets an
    // ordinary result.
    if (!outcome || !*outcome) return std::unexpected(IntelligenceFailure(ps::HttpError::networkFailure));
    return std::move(**outcome);
  }
  HTTPIntelligenceAPIClient client(const TestHttpServer& server, const std::string& basePath = "/api") {
    // The client receives a raw pointer to the transport, so the fixture keeps ownership.
    auto made = HTTPIntelligenceAPIClient::make(server.url(basePath), http.get());
    EXPECT_TRUE(made);
    return std::move(*made);
  }

  pc::ManualExecutor executor;
  std::unique_ptr<ps::HttpClient> http = ps::HttpClient::make();
};

TestHttpServer::Action ok(const std::string& body) { return {TestHttpServer::response(200, body)}; }

TEST_F(HTTPIntelligenceAPIClientTest, EachOperationSendsOneGetToItsPath) {
  std::string answer;
  // The handler captures the answer by reference and reads it at each request, so one server can
  // serve the whole table as long as the answer is set before the call.
  TestHttpServer server([&](const auto&) { return ok(answer); });
  IntelligenceFilter filter;
  filter.platform = "ios";
  filter.status = IntelligenceClusterStatus::active;
  filter.toolPath = "a+b c";
  // Each call takes the client as a parameter, which lets the same table run against two base
  // paths. The answer must be one that the operation can parse, because the loop also requires the
  // call to succeed.
  struct Case {
    const char* name;
    std::function<bool(HTTPIntelligenceAPIClient&)> call;
    std::string answer;
    const char* target;
  };
  // A cluster detail answer needs both parts, the cluster and its summary.
  const std::string detail = R"({"cluster":)" + record(kClusterMembers) + R"(,"summary":)" + record(kSummaryMembers) + "}";
  const Case cases[] = {
      {"clusters, empty filter",
       [&](auto& c) { return bool(run(c.listClusters("tok", "W", IntelligenceFilter::none()))); },
       clusters(record(kClusterMembers)), "/api/v1/workspaces/W/intelligence/clusters"},
      {"clusters, filter in order",
       [&](auto& c) { return bool(run(c.listClusters("tok", "W", filter))); }, clusters(""),
       "/api/v1/workspaces/W/intelligence/clusters?platform=ios&tool_path=a%2Bb%20c&status=active"},
      {"detail, never a query, id as one segment",
       [&](auto& c) { return bool(run(c.getClusterDetail("tok", "W", "c1/x?y#z"))); }, detail,
       "/api/v1/workspaces/W/intelligence/clusters/c1%2Fx%3Fy%23z"},
      {"members", [&](auto& c) { return bool(run(c.listClusterMembership("tok", "W", "c1", filter))); },
       R"({"members":[]})",
       "/api/v1/workspaces/W/intelligence/clusters/c1/members?platform=ios&tool_path=a%2Bb%20c&status=active"},
      {"summary, segment last",
       [&](auto& c) { return bool(run(c.segmentedSummary("tok", "W", IntelligenceSegmentDimension::toolPath, {}))); },
       R"({"dimension":"tool_path","buckets":[]})", "/api/v1/workspaces/W/intelligence/summary?segment=tool_path"},
      {"workspace id as one segment",
       [&](auto& c) { return bool(run(c.listClusters("tok", "a/b", {}))); }, clusters(""),
       "/api/v1/workspaces/a%2Fb/intelligence/clusters"},
  };
  // A trailing slash on the base must not double: both bases have to lead to the same targets.
  // Reserved characters are percent-encoded, so "a+b c" becomes "a%2Bb%20c" in a query and "a/b"
  // becomes the single segment "a%2Fb" in a path.
  for (const char* base : {"/api", "/api/"}) {
    auto c = client(server, base);
    for (const auto& kase : cases) {
      answer = kase.answer;
      // The server's request list keeps growing across cases, so the check is on growth by exactly
      // one; a retry or a second request would show.
      const auto before = server.requests().size();
      EXPECT_TRUE(kase.call(c)) << kase.name;
      const auto requests = server.requests();
      ASSERT_EQ(requests.size(), before + 1) << kase.name;
      EXPECT_EQ(requests.back().method, "GET") << kase.name;
      EXPECT_EQ(requests.back().target, kase.target) << kase.name << " under " << base;
    }
  }
}

TEST_F(HTTPIntelligenceAPIClientTest, HeadersAreTheBearerAndTheWorkspaceAndNothingOfItsOwn) {
  TestHttpServer server([&](const auto&) { return ok(clusters("")); });
  auto c = client(server);
  ASSERT_TRUE(run(c.listClusters("tok-1", "W", {})));
  // An empty token and workspace are still sent: the bearer header has nothing after its space,
  // the workspace header is left out, and the path keeps an empty segment.
  ASSERT_TRUE(run(c.listClusters("", "", {})));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  auto headers = requests[0].headers;
  EXPECT_EQ(headers["authorization"], "Bearer tok-1");
  EXPECT_EQ(headers["x-workspace-id"], "W");
  // Absence is tested with contains(), since subscripting a map would insert the missing name.
  EXPECT_FALSE(headers.contains("content-type"));
  // The transport's own "*/*" is no Accept of the client's.
  EXPECT_TRUE(!headers.contains("accept") || headers["accept"] == "*/*");
  EXPECT_TRUE(requests[0].body.empty());
  EXPECT_EQ(requests[1].headers["authorization"], "Bearer ");
  EXPECT_FALSE(requests[1].headers.contains("x-workspace-id"));
  EXPECT_EQ(requests[1].target, "/api/v1/workspaces//intelligence/clusters");
}

TEST_F(HTTPIntelligenceAPIClientTest, UnsafeRequestsAreRefusedUnsent) {
  TestHttpServer server([&](const auto&) { return ok(clusters("")); });
  auto c = client(server);
  // The failure type is built from either a transport error or an API error, so one column can
  // hold both kinds of refusal.
  struct Case {
    const char* name;
    IntelligenceResult<std::vector<IntelligenceCluster>> result;
    IntelligenceFailure failure;
  };
  // The calls run while the table is being built; by the loop below their results are already
  // fixed.
  Case cases[] = {
      {"CR in the token", run(c.listClusters("tok\r\nX-Evil: 1", "W", {})), ps::HttpError::invalidHeader},
      {"LF in the workspace", run(c.listClusters("tok", "W\n", {})), ps::HttpError::invalidHeader},
      {"dot workspace", run(c.listClusters("tok", "..", {})), IntelligenceAPIError::invalidRequest("")},
  };
  for (const auto& kase : cases) {
    ASSERT_FALSE(kase.result) << kase.name;
    EXPECT_EQ(kase.result.error(), kase.failure) << kase.name;
  }
  // A lone dot is a path segment that URL handling may resolve away, so it is refused as a cluster
  // id just as ".." is as a workspace.
  auto dotCluster = run(c.getClusterDetail("tok", "W", "."));
  ASSERT_FALSE(dotCluster);
  EXPECT_EQ(dotCluster.error(), IntelligenceFailure(IntelligenceAPIError::invalidRequest("")));
  // Covers the four calls above together: a refusal that came only after sending would leave a
  // request here.
  EXPECT_TRUE(server.requests().empty());

  // A bearer never goes over plain http to another computer.
  auto remote = HTTPIntelligenceAPIClient::make("http://intel.example.com/api", http.get());
  // Building the client for a remote http address succeeds; the refusal comes with the request
  // that would carry the token. The loopback stub also speaks plain http and is accepted, so the
  // host decides.
  ASSERT_TRUE(remote);
  auto refused = run(remote->listClusters("tok", "W", {}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), IntelligenceFailure(ps::HttpError::insecureCredentials));
  // A scheme that is not supported is already turned down by make(), before any request.
  EXPECT_EQ(HTTPIntelligenceAPIClient::make("ftp://x").error(), IntelligenceAPIError::of(Kind::invalidBaseURL));
}

TEST_F(HTTPIntelligenceAPIClientTest, AnswersMapToResultsOrErrors) {
  // Holds a complete raw response, status line included, and is read by reference at each request;
  // set it before each call.
  std::string reply;
  TestHttpServer server([&](const auto&) { return TestHttpServer::Action{reply}; });
  auto c = client(server);
  // Wire order holds: the client does not rank.
  reply = TestHttpServer::response(
      200, clusters(record(without(without(kClusterMembers, "id"), "priority_band"), R"("id":"low","priority_band":"low")") +
                    "," + record(kClusterMembers)));
  auto listed = run(c.listClusters("tok", "W", {}));
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 2u);
  // The low-band record was written first and must stay first.
  EXPECT_EQ(listed->at(0).id, "low");

  // The 400's error text becomes the message of the invalid request. The 302 is reported as a
  // server error instead of being followed to its location. An empty 204 and a 200 that is not
  // JSON both count as invalid responses.
  struct Case {
    std::string reply;
    IntelligenceFailure failure;
  };
  const Case cases[] = {
      {TestHttpServer::response(400, R"({"error":"bad filter"})"), IntelligenceAPIError::invalidRequest("bad filter")},
      {TestHttpServer::response(401, ""), IntelligenceAPIError::of(Kind::unauthorized)},
      {TestHttpServer::response(302, "", "Location: http://127.0.0.1:1/elsewhere\r\n"), IntelligenceAPIError::serverError("")},
      {TestHttpServer::response(204, ""), IntelligenceAPIError::of(Kind::invalidResponse)},
      {TestHttpServer::response(200, "not json"), IntelligenceAPIError::of(Kind::invalidResponse)},
  };
  for (const auto& kase : cases) {
    reply = kase.reply;
    auto result = run(c.listClusters("tok", "W", {}));
    ASSERT_FALSE(result) << kase.reply;
    EXPECT_EQ(result.error(), kase.failure) << kase.reply;
  }
  // An empty cluster id lands on the list path, whose answer is no detail.
  reply = TestHttpServer::response(200, clusters(""));
  auto emptyID = run(c.getClusterDetail("tok", "W", ""));
  ASSERT_FALSE(emptyID);
  EXPECT_EQ(emptyID.error(), IntelligenceFailure(IntelligenceAPIError::of(Kind::invalidResponse)));
  // The empty id leaves no trailing slash behind, unlike an empty workspace id, which keeps its
  // place in the path.
  EXPECT_EQ(server.requests().back().target, "/api/v1/workspaces/W/intelligence/clusters");
}

}  // namespace
}  // namespace skorvel
