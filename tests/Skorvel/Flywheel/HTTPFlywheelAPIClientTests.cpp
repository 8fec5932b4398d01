// The flywheel client against an HTTP stub on 127.0.0.1: paths, queries, headers, bodies and how
// statuses and answers map.
#include "Skorvel/Models/Flywheel/HTTPFlywheelAPIClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "Platform/Concurrency/ManualExecutor.h"
#include "tests/Skorvel/Flywheel/WireFixtures.h"
#include "tests/support/TestHttpServer.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace ps = platform::services;
using namespace std::chrono_literals;
using namespace skorvel::testing;
using Kind = FlywheelAPIError::Kind;

// Pairs real HTTP requests with a hand-run executor, which run() keeps turning until an answer is
// in. The HTTP client belongs to the fixture and is only lent to the API clients, so none of them
// may outlive the test.
class HTTPFlywheelAPIClientTest : public ::testing::Test {
 protected:
  template <class T>
  FlywheelResult<T> run(pc::Task<FlywheelResult<T>> task) {
    auto handle = pc::spawn(executor, std::move(task));
    // The answer comes over a real socket, so running until idle would not do: the queue may be
    // empty while the request is under way. The limit of 30 seconds keeps a lost answer from
    // hanging the test.
    EXPECT_TRUE(executor.runUntil([&] { return handle.isFinished(); }, 30s));
    auto outcome = handle.outcome();
    // No outcome yet, or an outcome without a value, is turned into a cancelled failure, so that
    // callers have a single kind of result to check.
    if (!outcome || !*outcome) return std::unexpected(FlywheelFailure(ps::HttpError::cancelled));
    return std::move(**outcome);
  }

  HTTPFlywheelAPIClient client(const TestHttpServer& server, const std::string& basePath = "/api") {
    auto made = HTTPFlywheelAPIClient::make(server.url(basePath), http.get());
    EXPECT_TRUE(made);
    return std::move(*made);
  }

  pc::ManualExecutor executor;
  std::unique_ptr<ps::HttpClient> http = ps::HttpClient::make();
};

TestHttpServer::Action ok(const std::string& body) { return {TestHttpServer::response(200, body)}; }

// The bodies have to decode, because a success status with a malformed body still makes the
// operation fail.
const std::string evalSetsBody = render({{"eval_sets", list({render(evalSetFields())})}});
const std::string runsBody = render({{"replay_runs", list({render(runFields())})}});
const std::string remediationsBody = render({{"remediations", "[]"}});

TEST_F(HTTPFlywheelAPIClientTest, EachOperationSendsItsMethodPathHeadersAndBody) {
  std::string answer;
  // The handler reads answer by reference, so one server can serve each row as long as the loop
  // sets answer before the call.
  TestHttpServer server([&](const auto&) { return ok(answer); });
  auto c = client(server);
  const std::string promotion = render({{"eval_set", render(evalSetFields())},
                                        {"case", R"({"id":"case_9"})"},
                                        {"provenance", render(caseProvenanceFields())},
                                        {"merged", "false"}});
  struct Case {
    const char* name;
    std::function<bool()> call;
    std::string answer;
    const char* method;
    const char* target;
    std::string body;
  };
  // An id is encoded as one path segment: "es/1" becomes es%2F1, and the two UTF-8 bytes of an
  // accented letter become %C3%A9. In a query the plus becomes %2B, since a bare one may be read
  // as a space. No filter sends no query at all, while an empty filter sends "eval_set_id=" with
  // nothing after it.
  const Case cases[] = {
      {"eval sets", [&] { return bool(run(c.listEvalSets("tok", "ws_1"))); }, evalSetsBody, "GET",
       "/api/v1/workspaces/ws_1/eval-sets", ""},
      {"provenance", [&] { return bool(run(c.getEvalSetProvenance("tok", "es/1"))); },
       render({{"provenance", render(provenanceFields({}))}}), "GET", "/api/v1/eval-sets/es%2F1/provenance", ""},
      {"promote", [&] {
         // The label travels as promotion_reason, and the fields left unset do not appear in the
         // body.
         return bool(run(c.promoteToEvalSet("tok", "ws_1", PromotionRequest{.sourceKind = EvalCaseProvenanceKind::intelligenceCluster,
                                                                             .clusterID = "cl_1", .label = "Timeouts"})));
       },
       promotion, "POST", "/api/v1/workspaces/ws_1/eval-promotions",
       R"({"source_kind":"intelligence_cluster","cluster_id":"cl_1","promotion_reason":"Timeouts"})"},
      {"runs", [&] { return bool(run(c.listReplayRuns("tok", "ws_1", std::nullopt))); }, runsBody, "GET",
       "/api/v1/workspaces/ws_1/replay-runs", ""},
      {"runs of a set", [&] { return bool(run(c.listReplayRuns("tok", "ws_1", "es_1"))); }, runsBody, "GET",
       "/api/v1/workspaces/ws_1/replay-runs?eval_set_id=es_1", ""},
      {"runs, empty filter", [&] { return bool(run(c.listReplayRuns("tok", "ws_1", ""))); }, runsBody, "GET",
       "/api/v1/workspaces/ws_1/replay-runs?eval_set_id=", ""},
      {"runs, plus in filter", [&] { return bool(run(c.listReplayRuns("tok", "ws_1", "a+b &c"))); }, runsBody, "GET",
       "/api/v1/workspaces/ws_1/replay-runs?eval_set_id=a%2Bb%20%26c", ""},
      {"run", [&] { return bool(run(c.getReplayRun("tok", "R"))); }, runDetailBody({}, {}), "GET",
       "/api/v1/replay-runs/R", ""},
      {"comparison", [&] { return bool(run(c.getComparisonSummary("tok", "r?x#y"))); },
       render({{"comparison", render(comparisonSummaryFields())}}), "GET", "/api/v1/replay-runs/r%3Fx%23y/comparison", ""},
      {"remediations", [&] { return bool(run(c.listRemediations("tok", "ws 1", "rr_1"))); }, remediationsBody, "GET",
       "/api/v1/workspaces/ws%201/remediations?replay_run_id=rr_1", ""},
      {"release quality", [&] { return bool(run(c.getReleaseQualitySummary("tok", "r\xC3\xA9"))); },
       render({{"release_quality", render(releaseFields())}}), "GET", "/api/v1/replay-runs/r%C3%A9/release-quality", ""},
  };
  std::size_t seen = 0;
  for (const auto& k : cases) {
    answer = k.answer;
    EXPECT_TRUE(k.call()) << k.name;
    auto requests = server.requests();
    // Exactly one more request for each row, so a repeated or extra request is caught. It has to
    // be an ASSERT, because the checks below read the last request.
    ASSERT_EQ(requests.size(), ++seen) << k.name;
    const auto& r = requests.back();
    EXPECT_EQ(r.method, k.method) << k.name;
    EXPECT_EQ(r.target, k.target) << k.name;
    EXPECT_EQ(r.headers.at("authorization"), "Bearer tok") << k.name;
    EXPECT_EQ(r.headers.at("accept"), "application/json") << k.name;
    // The workspace is named in the path alone, not in a header.
    EXPECT_FALSE(r.headers.contains("x-workspace-id")) << k.name;
    // Content-Type goes with the POST, the one operation here that has a body.
    EXPECT_EQ(r.headers.contains("content-type"), std::string(k.method) == "POST") << k.name;
    EXPECT_EQ(r.body, k.body) << k.name;
  }
}

TEST_F(HTTPFlywheelAPIClientTest, ABaseWithoutAPathAndAnEmptyToken) {
  TestHttpServer server([&](const auto&) { return ok(runDetailBody({}, {})); });
  // With no base path the target begins directly at /v1, with no doubled or missing slash.
  auto c = client(server, "");
  EXPECT_TRUE(run(c.getReplayRun("", "R")));
  EXPECT_EQ(server.requests().back().target, "/v1/replay-runs/R");
  // An empty token is not refused: the header is still sent, with nothing after the space.
  EXPECT_EQ(server.requests().back().headers.at("authorization"), "Bearer ");
}

TEST_F(HTTPFlywheelAPIClientTest, IDsThatWouldLeaveTheirSegmentAreNotSent) {
  TestHttpServer server([&](const auto&) { return ok(runDetailBody({}, {})); });
  auto c = client(server);
  // Percent-encoding cannot help with these: dots are unreserved characters, so "." and ".." would
  // still be path steps, and an empty id would leave its segment blank. They are turned down
  // before a request is made.
  for (std::string id : {".", "..", ""}) {
    auto result = run(c.getReplayRun("tok", id));
    ASSERT_FALSE(result) << id;
    EXPECT_EQ(description(result.error()), "Invalid request.") << id;
  }
  // The same rule holds for a workspace id.
  EXPECT_FALSE(run(c.listEvalSets("tok", "..")));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HTTPFlywheelAPIClientTest, StatusesMapToErrorsAndErrorBodiesAreIgnored) {
  int status = 200;
  std::string body;
  // Each row changes status and body before its call. The 302 also gets a Location, so there is a
  // target that a client following redirects would go to.
  TestHttpServer server([&](const auto&) { return TestHttpServer::Action{TestHttpServer::response(status, body, status == 302 ? "Location: /elsewhere\r\n" : "")}; });
  auto c = client(server);
  struct Case {
    int status;
    std::string body;
    std::optional<std::string> error;
  };
  // Carries a message of its own; if the client passed server text on, the expected sentences
  // below would not match.
  const std::string serverMessage = R"({"error":"secret detail","message":"boom"})";
  // Three statuses from 200 to 299 stand for success. 400, 401, 403, 404 and 409 have their own
  // sentences, and the others show as "HTTP" with the number. The last row has a good status but
  // lacks eval_sets, so it ends as a decoding error.
  const Case cases[] = {
      {200, evalSetsBody, std::nullopt},
      {201, evalSetsBody, std::nullopt},
      {299, evalSetsBody, std::nullopt},
      {400, serverMessage, "Invalid request."},
      {401, serverMessage, "Your session is no longer valid. Please sign in again."},
      {403, "", "You do not have permission to perform this action."},
      {404, "", "The requested resource could not be found."},
      {409, serverMessage, "State conflict."},
      {408, "", "HTTP 408"},
      {429, "", "HTTP 429"},
      {500, serverMessage, "HTTP 500"},
      {503, "", "HTTP 503"},
      {302, evalSetsBody, "HTTP 302"},  // redirects are not followed
      {200, R"({"sets":[]})", "The control plane's answer is missing \"eval_sets\"."},
  };
  for (const auto& k : cases) {
    status = k.status;
    body = k.body;
    auto result = run(c.listEvalSets("tok", "ws"));
    if (!k.error) {
      EXPECT_TRUE(result) << k.status;
      continue;
    }
    ASSERT_FALSE(result) << k.status;
    EXPECT_EQ(description(result.error()), *k.error) << k.status;
  }
  // One request for each row: neither 408, 429 nor 503 is tried again, and the redirect causes no
  // second request.
  EXPECT_EQ(server.requests().size(), std::size(cases));
}

TEST_F(HTTPFlywheelAPIClientTest, AnswersKeepTheServerOrder) {
  // The order b, c, a is sorted neither upwards nor downwards, so sorting by id in either
  // direction would change the first element. Putting runs in order of time is left to the
  // workspace state.
  auto element = [](const char* id) { return render(with(runFields(), "id", std::string("\"") + id + "\"")); };
  TestHttpServer server([&](const auto&) { return ok(render({{"replay_runs", list({element("b"), element("c"), element("a")})}})); });
  auto c = client(server);
  auto runs = run(c.listReplayRuns("tok", "ws", std::nullopt));
  ASSERT_TRUE(runs);
  ASSERT_EQ(runs->size(), 3u);
  EXPECT_EQ((*runs)[0].id, "b");
  EXPECT_EQ((*runs)[2].id, "a");
}

TEST_F(HTTPFlywheelAPIClientTest, OnlyHttpsOrThisComputerMayCarryTheToken) {
  // In turn: plain http to another host, a scheme other than http, an empty text, a text that is
  // no URL, and a base with a query, which is refused even for the local address.
  for (auto url : {"http://control.example.com", "ftp://127.0.0.1", "", "not a url", "http://127.0.0.1:1/?q=1"})
    EXPECT_EQ(HTTPFlywheelAPIClient::make(url).error(), FlywheelAPIError::of(Kind::invalidBaseURL)) << url;
  EXPECT_TRUE(HTTPFlywheelAPIClient::make("https://control.example.com/api"));
  // Plain http is accepted here because the request does not leave the computer.
  EXPECT_TRUE(HTTPFlywheelAPIClient::make("http://localhost:8080"));
  EXPECT_EQ(FlywheelAPIError::of(Kind::invalidBaseURL).description(), "The control plane URL is invalid.");
}

TEST_F(HTTPFlywheelAPIClientTest, TheFailingClientFailsEveryOperationAtOnce) {
  // Needs no server: the error given here has to come back from each of the eight operations,
  // whatever the arguments.
  FailingFlywheelAPIClient failing(FlywheelAPIError::of(Kind::unauthorized));
  const std::string text = "Your session is no longer valid. Please sign in again.";
  EXPECT_EQ(description(run(failing.listEvalSets("t", "w")).error()), text);
  EXPECT_EQ(description(run(failing.getEvalSetProvenance("t", "e")).error()), text);
  EXPECT_EQ(description(run(failing.promoteToEvalSet("t", "w", {})).error()), text);
  EXPECT_EQ(description(run(failing.listReplayRuns("t", "w", std::nullopt)).error()), text);
  EXPECT_EQ(description(run(failing.getReplayRun("t", "r")).error()), text);
  EXPECT_EQ(description(run(failing.getComparisonSummary("t", "r")).error()), text);
  EXPECT_EQ(description(run(failing.listRemediations("t", "w", std::nullopt)).error()), text);
  EXPECT_EQ(description(run(failing.getReleaseQualitySummary("t", "r")).error()), text);
}

TEST(FlywheelAPIErrorText, MessagesAndDefaults) {
  struct Case {
    FlywheelAPIError error;
    std::string text;
  };
  // Without a text the kind supplies its default sentence. A given text wins even when it is only
  // blanks, as the third row shows.
  for (const auto& c : std::vector<Case>{{FlywheelAPIError::of(Kind::serverError), "The control plane could not complete the request."},
                                         {FlywheelAPIError::of(Kind::serverError, "HTTP 502"), "HTTP 502"},
                                         {FlywheelAPIError::of(Kind::invalidRequest, "  "), "  "},
                                         {FlywheelAPIError::of(Kind::invalidResponse), "The control plane returned an invalid flywheel response."}})
    EXPECT_EQ(c.error.description(), c.text);
  // Equality covers the text too, so two errors of the same kind can differ.
  EXPECT_NE(FlywheelAPIError::of(Kind::conflict, "a"), FlywheelAPIError::of(Kind::conflict, "b"));
}

}  // namespace
}  // namespace skorvel
