/*
 * Runs whole evals and checks what comes out, from stored responses, from a frozen snapshot and
 * from a live gateway played by a local HTTP server. Requests are started on the runner and polled
 * to the end; the items then carry the response, metrics, resolved target and gate violations that
 * the tests read. The choice of runtime and model and the gateway's body and reply parsing are
 * also called directly, without a run. Errors of a single item are expected on that item, while
 * the run itself still yields a result.
 */
#include "Skorvel/Evals/EvalRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Platform/Foundation/Json.h"
#include "tests/support/TestHttpServer.h"
#include "tests/Skorvel/Evals/EvalsTestSupport.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using namespace std::chrono_literals;

// Starts the request and waits for it by polling, for at most 20 seconds. The runner is local and
// lives until the outcome has been read. On failure the expectation is recorded and an empty run
// returned, so the caller's own checks go on.
EvalRun runNow(EvalRunRequest request) {
  EvalRunner runner;
  auto handle = runner.start(std::move(request));
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!handle.isFinished() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  auto outcome = handle.outcome();
  // The outcome has two layers: whether there is one yet, and whether it holds a run or an error.
  EXPECT_TRUE(outcome && *outcome);
  return outcome && *outcome ? **outcome : EvalRun{};
}

EvalSet replaySet() {
  // Three cases in one set: a response with a source as required, a response without one although
  // it is required, and an item with no stored response whose request has spaces around it.
  return set("s", {item("a", "Summarize the incident with sources.", std::string("According to the runbook, the cause was X."), true),
                   item("b", "Say hello", std::string("Hello there"), true),
                   item("c", "  Plain request  ", std::nullopt, false)});
}

TEST(EvalRunner, ReplayScoresStoredResponsesAndGates) {
  // No mode is set, so the request keeps its default, which replays stored responses.
  EvalRunRequest request;
  request.evalSet = replaySet();
  const auto r = runNow(request);
  EXPECT_EQ(r.evalSetID, "s");
  ASSERT_TRUE(r.completedAt);
  EXPECT_GE(*r.completedAt, r.startedAt);
  ASSERT_EQ(r.items.size(), 3u);
  EXPECT_EQ(r.items[0].responseBody, "According to the runbook, the cause was X.");
  EXPECT_TRUE(r.items[0].metrics.citationDetected);
  // Nothing was called, so there is no duration to report.
  EXPECT_FALSE(r.items[0].metrics.durationMs);
  // The request is trimmed before it is recorded.
  EXPECT_EQ(r.items[2].requestBody, "Plain request");
  EXPECT_EQ(r.items[2].responseBody, "");
  // In a replay the request's token estimate is its word count.
  EXPECT_EQ(r.items[0].metrics.requestTokenEstimate, r.items[0].requestQuality.wordCount);
  EXPECT_EQ(r.items[0].metrics.totalTokens,
            r.items[0].metrics.requestTokenEstimate + r.items[0].metrics.responseTokenEstimate);
  // b requires citations and its reply shows none.
  EXPECT_EQ(r.items[1].status, EvalItemStatus::failed);
  EXPECT_EQ(r.items[1].gateViolations.back().type, EvalViolationType::citationBreach);
  EXPECT_EQ(r.status, EvalRunStatus::failed);
  EXPECT_EQ(r.aggregate.totalItems, 3);
  EXPECT_FALSE(r.baselineRunID);
  EXPECT_FALSE(r.snapshotID);
  // Nothing pinned on the items; the set pins the gateway runtime.
  EXPECT_EQ(r.items[0].resolvedRuntime, TraceRuntimeFilter::openClawGateway);
  EXPECT_EQ(r.items[0].pinResolutionSource, EvalPinResolutionSource::setDefault);
}

TEST(EvalRunner, DeterministicReplayChecksTheSnapshot) {
  auto s = replaySet();
  EvalRunRequest request;
  request.evalSet = s;
  // The flag without a snapshot marks every item as its first violation and makes the run partial,
  // even though b also breaches its citation rule.
  request.deterministicReplay = true;
  auto missing = runNow(request);
  EXPECT_EQ(missing.status, EvalRunStatus::partial);
  for (const auto& item : missing.items) {
    ASSERT_FALSE(item.gateViolations.empty());
    EXPECT_EQ(item.gateViolations.front().actual, "snapshot_missing");
  }

  // The name is trimmed. The digest joins the gate settings: 2 bands, two switches that are on,
  // and 20 percent with two decimals.
  auto snapshot = EvalRunner::makeReplaySnapshot(s, std::string("  Mine  "));
  EXPECT_EQ(snapshot.name, "Mine");
  EXPECT_EQ(snapshot.itemCount, 3);
  EXPECT_EQ(snapshot.gateConfigDigest, "2|1|1|20.00");
  // Gives the snapshot a response that the set does not have, so the check below proves that the
  // replay reads the snapshot. The edit does not count as a mismatch.
  snapshot.items[0].responseBodyBaseline = "Frozen answer, source: https://x.test";
  request.snapshot = snapshot;
  auto matching = runNow(request);
  EXPECT_EQ(matching.snapshotID, snapshot.id);
  EXPECT_TRUE(matching.deterministicReplay);
  EXPECT_EQ(matching.items[0].responseBody, "Frozen answer, source: https://x.test");
  for (const auto& item : matching.items) {
    for (const auto& v : item.gateViolations) EXPECT_NE(v.type, EvalViolationType::determinismMismatch);
  }

  // The set now allows 3 bands while the snapshot still holds the digest that starts with 2, so
  // the settings no longer agree.
  request.evalSet.gateConfig.maxTierDropBands = 3;
  auto edited = runNow(request);
  EXPECT_EQ(edited.status, EvalRunStatus::partial);
  EXPECT_EQ(edited.items[0].gateViolations.front().message, "Deterministic replay mismatch: gate_config");
}

TEST(EvalRunner, BaselineIsRecordedAndUsed) {
  EvalRunRequest request;
  request.evalSet = replaySet();
  auto baseline = run("base", "s", EvalRunStatus::passed, 10);
  // The baseline item shares its id with an item of the set. That match gives the token delta
  // something to compare with.
  auto basis = result("a", "x", 1);
  basis.responseQuality.score = 100;
  baseline.items = {basis};
  request.baselineRun = baseline;
  const auto r = runNow(request);
  EXPECT_EQ(r.baselineRunID, "base");
  EXPECT_EQ(r.baselineSelectionRunID, "base");
  ASSERT_TRUE(r.aggregate.tokenDeltaPercent);
}

TEST(EvalRunner, TargetResolution) {
  auto s = set("s", {});
  // Without the set's own default runtime, the item's pin is the only one left to decide.
  s.defaultPinnedRuntime.reset();
  auto pinned = item("i", "r", std::nullopt);
  pinned.pinnedRuntime = TraceRuntimeFilter::ollama;
  // A pin is strict unless the item says otherwise. An unavailable runtime then blocks the item,
  // and the pinned runtime stays in the answer instead of being replaced.
  auto blocked = EvalRunner::resolveExecutionTarget(pinned, s, std::nullopt, "r", std::nullopt, std::nullopt);
  ASSERT_TRUE(blocked.blockingError);
  EXPECT_EQ(*blocked.blockingError, "Pinned runtime 'Ollama' is unavailable for live gateway evals.");
  EXPECT_EQ(blocked.runtime, TraceRuntimeFilter::ollama);

  // The same pin as a mere preference gives the gateway runtime and a warning in place of the
  // error.
  pinned.pinStrictness = EvalPinStrictness::preferred;
  auto preferred = EvalRunner::resolveExecutionTarget(pinned, s, std::nullopt, "r", std::nullopt, std::nullopt);
  EXPECT_FALSE(preferred.blockingError);
  EXPECT_EQ(preferred.runtime, TraceRuntimeFilter::openClawGateway);
  ASSERT_TRUE(preferred.warning);
  EXPECT_TRUE(preferred.warning->ends_with(" Falling back to OpenClaw Gateway runtime."));

  // With no pin the model comes from the JSON in the request, with its spaces trimmed.
  auto plain = item("p", "{\"model\": \" m \"}", std::nullopt);
  auto fromRequest = EvalRunner::resolveExecutionTarget(plain, s, std::nullopt, plain.requestBody, std::nullopt, std::nullopt);
  EXPECT_EQ(fromRequest.model, "m");
  EXPECT_EQ(fromRequest.source, EvalPinResolutionSource::requestPayload);
  // Plain text names no model, so none is returned and the source says that nothing decided it.
  auto nothing = EvalRunner::resolveExecutionTarget(item("n", "r", std::nullopt), s, std::nullopt, "r", std::nullopt, std::nullopt);
  EXPECT_FALSE(nothing.model);
  EXPECT_EQ(nothing.source, EvalPinResolutionSource::fallback);

  auto modelPinned = item("m", "r", std::nullopt);
  modelPinned.pinnedModel = "llama3";
  // The catalog entry has a tag that the pin lacks, and that is not a match.
  EvalModelCatalog catalog{"llama3:8b"};
  auto unavailable = EvalRunner::resolveExecutionTarget(modelPinned, s, std::nullopt, "r", catalog, std::nullopt);
  EXPECT_EQ(unavailable.blockingError, "Pinned model 'llama3' is not available on the configured gateway.");
  // Without a catalog the pin cannot be checked, so it does not block.
  EXPECT_FALSE(EvalRunner::resolveExecutionTarget(modelPinned, s, std::nullopt, "r", std::nullopt, std::nullopt).blockingError);
}

TEST(EvalRunner, LiveRunCallsTheGatewayOnLoopbackWithTheToken) {
  TestHttpServer server([](const TestHttpServer::Request& request) -> TestHttpServer::Action {
    if (request.target == "/api/tags") return {TestHttpServer::response(200, "{\"models\":[{\"name\":\"llama3:8b\"}]}")};
    // The reply is chosen by the request's text, so one item succeeds and the other fails in the
    // same run.
    if (request.body.find("fail-me") != std::string::npos) return {TestHttpServer::response(503, "busy")};
    return {TestHttpServer::response(
        200, "{\"choices\":[{\"message\":{\"content\":\"Hi, see https://docs.test\"}}],\"usage\":{\"input_tokens\":\"12\",\"output_tokens\":3.9}}")};
  });
  auto s = set("s", {item("ok", "Hello model", std::nullopt), item("bad", "fail-me", std::nullopt)});
  s.items[0].pinnedModel = "llama3:8b";
  EvalRunRequest request;
  request.evalSet = s;
  request.mode = EvalRunMode::live;
  // The token is trimmed before it goes into the header, and the query of the URL has to reach the
  // server unchanged.
  request.gateway = {server.url("/v1/chat/completions?x=1"), std::string(" secret "), std::nullopt};
  const auto r = runNow(request);
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[0].responseBody, "Hi, see https://docs.test");
  // The usage numbers in the reply replace the estimates. A number sent as text is accepted, and
  // 3.9 is cut to 3.
  EXPECT_EQ(r.items[0].metrics.requestTokenEstimate, 12);
  EXPECT_EQ(r.items[0].metrics.responseTokenEstimate, 3);
  EXPECT_TRUE(r.items[0].metrics.durationMs);
  // The error joins the HTTP status and the body of the reply.
  EXPECT_EQ(r.items[1].executionError, "Live eval HTTP 503: busy");
  EXPECT_EQ(r.items[1].status, EvalItemStatus::error);
  EXPECT_EQ(r.status, EvalRunStatus::partial);
  const auto requests = server.requests();
  // One request for the model catalog comes first, then one for each of the two items.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].target, "/api/tags");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].target, "/v1/chat/completions?x=1");
  EXPECT_EQ(requests[1].headers.at("authorization"), "Bearer secret");
  auto body = platform::foundation::JsonDocument::parse(requests[1].body);
  ASSERT_TRUE(body);
  EXPECT_EQ(*platform::foundation::jsonString(body->root(), "model"), "llama3:8b");
}

TEST(EvalRunner, TokenIsNotSentOverPlainHttpToAnotherHost) {
  auto s = set("s", {item("ok", "Hello", std::nullopt)});
  EvalRunRequest request;
  request.evalSet = s;
  request.mode = EvalRunMode::live;
  // Refused before anything reaches the network.
  request.gateway = {"http://gateway.example:9/v1/chat", std::string("secret"), std::nullopt};
  const auto r = runNow(request);
  // The refusal is an error of the item; the run still completes and can be read.
  EXPECT_EQ(r.items[0].executionError, "Credentials are only sent over https or to this computer.");
  request.gateway = {"", std::nullopt, std::nullopt};
  EXPECT_EQ(runNow(request).items[0].executionError, "Invalid live eval endpoint: ");
}

TEST(EvalGateway, BodiesRepliesAndCatalogs) {
  // The path and query are both replaced; the scheme, host and port stay.
  EXPECT_EQ(EvalGateway::catalogURL("http://127.0.0.1:1234/v1/chat/completions?a=b"), "http://127.0.0.1:1234/api/tags");
  // Names are trimmed and lowercased, so the two spellings become a single entry.
  EXPECT_EQ(EvalGateway::parseModelCatalog("{\"models\":[{\"name\":\" Llama3:8B \",\"model\":\"llama3:8b\"}]}"),
            EvalModelCatalog{"llama3:8b"});
  // One entry of the wrong kind discards the whole catalog, including the valid name before it.
  EXPECT_TRUE(EvalGateway::parseModelCatalog("{\"models\":[{\"name\":\"a\"}, 3]}").empty());
  // Case is ignored, and a prefix before a colon or slash may be present on one side only. A
  // missing tag at the end is a different model, as the qwen3:4b case shows.
  EXPECT_TRUE(EvalGateway::modelIsAvailable("Qwen3", {"library:qwen3"}));
  EXPECT_TRUE(EvalGateway::modelIsAvailable("org/llama3", {"llama3"}));
  EXPECT_FALSE(EvalGateway::modelIsAvailable("qwen3", {"qwen3:4b"}));

  // Plain text is trimmed and wrapped as one user message, with a default model when none is
  // given.
  EXPECT_EQ(EvalGateway::makeLiveRequestBody("  hello  ", std::nullopt),
            "{\"model\":\"qwen3-4b-4bit\",\"stream\":false,\"messages\":[{\"role\":\"user\",\"content\":\"hello\"}]}");
  // A request of only spaces is sent as a greeting, so the message is not blank.
  EXPECT_EQ(EvalGateway::makeLiveRequestBody("  ", std::string("m")),
            "{\"model\":\"m\",\"stream\":false,\"messages\":[{\"role\":\"user\",\"content\":\"Hello\"}]}");
  // Valid JSON that is not an object is treated as plain text.
  EXPECT_EQ(EvalGateway::makeLiveRequestBody("[1,2]", std::nullopt),
            "{\"model\":\"qwen3-4b-4bit\",\"stream\":false,\"messages\":[{\"role\":\"user\",\"content\":\"[1,2]\"}]}");
  // A request that is already an object is sent as it is apart from the model. Replacing the model
  // writes the keys in sorted order; with nothing to replace, their order stays.
  EXPECT_EQ(EvalGateway::makeLiveRequestBody("{\"model\": \"a\", \"messages\": []}", std::string("b")),
            "{\"messages\":[],\"model\":\"b\"}");
  EXPECT_EQ(EvalGateway::makeLiveRequestBody("{\"model\": \"a\", \"messages\": []}", std::nullopt),
            "{\"model\":\"a\",\"messages\":[]}");

  // An empty list of choices does not end the search; the next known field supplies the text.
  EXPECT_EQ(EvalGateway::parseLiveResponse("{\"choices\":[],\"output_text\":\"x\"}").responseBody, "x");
  // When no field holds any text, the whole reply is used as the response.
  EXPECT_EQ(EvalGateway::parseLiveResponse("{\"message\":{\"a\":1}}").responseBody, "{\"message\":{\"a\":1}}");
  EXPECT_EQ(EvalGateway::parseLiveResponse("\xff\xfe").responseBody, "");
  // These are the other accepted names of the two token counts, and a negative number is passed on
  // unchanged.
  const auto usage = EvalGateway::parseLiveResponse("{\"usage\":{\"prompt_tokens\":5,\"completion_tokens\":\"-2\"}}");
  EXPECT_EQ(usage.promptTokens, 5);
  EXPECT_EQ(usage.completionTokens, -2);
}

}  // namespace
}  // namespace skorvel
