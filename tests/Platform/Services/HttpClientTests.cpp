/*
 * Runs an HttpClient against TestHttpServer instances and checks both what the client hands back
 * and what the server recorded. Tests call the fixture's send(), which starts a request and runs a
 * ManualExecutor until the completion has fired; the last two tests use the coroutine form,
 * perform(), inside a spawned task. An outcome holds either a response, whatever its status code,
 * or an HttpError. Each test builds its own server, whose handler decides the reply from the
 * request.
 */
#include "Platform/Services/HttpClient.h"

#include "Platform/Concurrency/ManualExecutor.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

using namespace platform::concurrency;
using namespace platform::services;
using namespace std::chrono_literals;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    // Turns the callback interface into a blocking call. The completion runs only while this
    // thread drives the executor, so the wait and the callback share the local without a lock.
    HttpOutcome send(HttpRequest request) {
        std::optional<HttpOutcome> outcome;
        client->send(std::move(request), executor, [&](HttpOutcome o) { outcome = std::move(o); });
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. If 30 s
        // pass without a completion, the test is marked failed and the caller gets networkFailure
        // in place of an outcome.
        EXPECT_TRUE(executor.runUntil([&] { return outcome.has_value(); }, 30s));
        return outcome.value_or(std::unexpected(HttpError::networkFailure));
    }

    ManualExecutor executor;
    // Declared after the executor and therefore destroyed before it, so the client does not
    // outlive the executor its completions go to.
    std::unique_ptr<HttpClient> client = HttpClient::make();
};

// Extra headers are passed as raw lines, each ending in \r\n, as the callers below do.
TestHttpServer::Action reply(int status, const std::string& body, const std::string& headers = "") {
    return {TestHttpServer::response(status, body, headers)};
}

}  // namespace

TEST_F(HttpClientTest, GetReturnsStatusHeadersAndBody) {
    // A 404 is a successful outcome with a status, not an HttpError. The header is sent as X-Trace
    // and looked up as X-TRACE, so the lookup must ignore case.
    TestHttpServer server([](const auto&) { return reply(404, "{\"status\":\"nope\"}", "X-Trace: abc\r\n"); });
    auto outcome = send({.url = server.url("/v1/me")});
    ASSERT_TRUE(outcome) << description(outcome.error());
    EXPECT_EQ(outcome->status, 404);
    EXPECT_EQ(outcome->body, "{\"status\":\"nope\"}");
    EXPECT_EQ(outcome->header("X-TRACE"), "abc");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/v1/me");
}

TEST_F(HttpClientTest, PostSendsBodyAndHeadersUnchanged) {
    TestHttpServer server([](const auto&) { return reply(200, ""); });
    // The explicit length is needed because the literal contains a zero byte, where the plain
    // pointer constructor would stop.
    std::string body("\x1f\x8b\x08\x00binary\0body", 15);
    auto outcome = send({.method = "POST",
                         .url = server.url("/v1/traces"),
                         .headers = {{"Content-Type", "application/x-protobuf"}, {"Content-Encoding", "gzip"},
                                     {"X-Workspace-ID", "  ws 1  "}},
                         .body = body});
    ASSERT_TRUE(outcome);
    // A non-const copy, because operator[] on the headers is not available on a const map. The
    // recorded names are in lower case.
    auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.headers["content-type"], "application/x-protobuf");
    EXPECT_EQ(request.headers["content-encoding"], "gzip");
    // An Expect header would ask the server for an interim reply before the body is sent, so the
    // client must not add one of its own.
    EXPECT_EQ(request.headers.count("expect"), 0u);
}

TEST_F(HttpClientTest, HeadersWithEmptyOrBlankValuesAreStillSent) {
    TestHttpServer server([](const auto&) { return reply(200, ""); });
    // Whitespace around a header value is not part of it in HTTP, so the blank and the tab value
    // reach the server as empty strings. What matters is that the header itself is not dropped.
    auto outcome = send({.url = server.url("/v1/me"), .headers = {{"X-Empty", ""}, {"X-Blank", "  "}, {"X-Tab", "\t"}}});
    ASSERT_TRUE(outcome);
    auto request = server.requests().at(0);
    for (const char* name : {"x-empty", "x-blank", "x-tab"}) {
        // Counted first, since operator[] would create a missing entry with an empty value and the
        // next check would then pass for a header that never arrived.
        ASSERT_EQ(request.headers.count(name), 1u) << name;
        EXPECT_EQ(request.headers[name], "") << name;
    }
}

TEST_F(HttpClientTest, HeadersWithLineBreaksOrNulAreRefusedBeforeSending) {
    TestHttpServer server([](const auto&) { return reply(200, ""); });
    // A line break in a value could start a second header line, and the third case needs its
    // length of 3 to keep the NUL. The last three cases have unusable names: one with a space, one
    // with a colon and an empty one.
    const std::vector<HttpHeader> bad[] = {
        {{"X-Token", "abc\r\nX-Injected: 1"}},
        {{"X-Token", "abc\ndef"}},
        {{"X-Token", std::string("a\0b", 3)}},
        {{"Bad Name", "v"}},
        {{"X-A:B", "v"}},
        {{"", "v"}},
    };
    for (const auto& headers : bad) {
        auto outcome = send({.url = server.url("/"), .headers = headers});
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), HttpError::invalidHeader);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrls) {
    // A well-formed URL with another scheme is told apart from text that is no URL at all. A line
    // break inside the path counts as the second kind, as does the empty string.
    const std::pair<const char*, HttpError> cases[] = {
        {"ftp://127.0.0.1/file", HttpError::unsupportedScheme},
        {"file:///etc/passwd", HttpError::unsupportedScheme},
        {"gopher://127.0.0.1/", HttpError::unsupportedScheme},
        {"not a url", HttpError::invalidURL},
        {"http://127.0.0.1/a\r\nb", HttpError::invalidURL},
        {"", HttpError::invalidURL},
    };
    for (const auto& [url, error] : cases) {
        auto outcome = send({.url = url});
        ASSERT_FALSE(outcome) << url;
        EXPECT_EQ(outcome.error(), error) << url;
    }
}

TEST_F(HttpClientTest, BearerTokensAreNotSentOverPlainHttpToOtherMachines) {
    // Refused before any connection is attempted, so no traffic leaves the machine.
    auto outcome = send({.url = "http://control-plane.invalid/v1/me", .headers = {{"Authorization", "Bearer t"}}});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), HttpError::insecureCredentials);
    TestHttpServer server([](const auto&) { return reply(200, "ok"); });
    // The loopback host is the exception: the same header over plain HTTP to "localhost" is
    // accepted and arrives unchanged.
    EXPECT_TRUE(send({.url = server.url("/v1/me", "localhost"), .headers = {{"Authorization", "Bearer t"}}}));
    EXPECT_EQ(server.requests().at(0).headers["authorization"], "Bearer t");
}

TEST_F(HttpClientTest, RedirectKeepsAuthorizationOnTheSameOriginOnly) {
    // Declared before the first server because that server's handler refers to it, so it is also
    // destroyed later.
    TestHttpServer other([](const auto&) { return reply(200, "other"); });
    TestHttpServer server([&](const TestHttpServer::Request& request) {
        if (request.target == "/start") return reply(302, "", "Location: /same\r\n");
        // The second hop changes both host name and port, hence the origin. The first hop, /start
        // to /same, stays on one origin and must keep the token.
        if (request.target == "/same") return reply(307, "", "Location: " + other.url("/elsewhere", "localhost") + "\r\n");
        return reply(500, "");
    });
    auto outcome = send({.url = server.url("/start"), .headers = {{"Authorization", "Bearer secret"}, {"X-Keep", "1"}}});
    ASSERT_TRUE(outcome) << description(outcome.error());
    EXPECT_EQ(outcome->status, 200);
    EXPECT_EQ(outcome->body, "other");
    // The outcome reports the address that finally answered, not the one requested.
    EXPECT_EQ(outcome->url, other.url("/elsewhere", "localhost"));
    auto first = server.requests();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].headers["authorization"], "Bearer secret");
    auto second = other.requests();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].headers.count("authorization"), 0u);
    EXPECT_EQ(second[0].headers["x-keep"], "1");
}

TEST_F(HttpClientTest, SeeOtherTurnsAPostIntoAGet) {
    TestHttpServer server([](const TestHttpServer::Request& request) {
        if (request.target == "/submit") return reply(303, "", "Location: /result\r\n");
        // The server echoes the method it saw, so a body of "GET" proves that the redirected
        // request changed its method.
        return reply(200, request.method);
    });
    auto outcome = send({.method = "POST", .url = server.url("/submit"), .body = "payload"});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->body, "GET");
    EXPECT_TRUE(server.requests().at(1).body.empty());
}

TEST_F(HttpClientTest, RedirectLoopsEnd) {
    TestHttpServer server([](const auto&) { return reply(302, "", "Location: /again\r\n"); });
    auto outcome = send({.url = server.url("/again")});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), HttpError::tooManyRedirects);
    // The original request plus ten followed redirects; the redirect in the eleventh reply is the
    // one refused.
    EXPECT_EQ(server.requests().size(), 11u);
}

TEST_F(HttpClientTest, RedirectsCanBeLeftToTheCaller) {
    TestHttpServer server([](const auto&) { return reply(301, "", "Location: /moved\r\n"); });
    auto outcome = send({.url = server.url("/"), .followRedirects = false});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, 301);
    // The Location value is returned as the server sent it, still relative.
    EXPECT_EQ(outcome->header("location"), "/moved");
}

TEST_F(HttpClientTest, SilentServerHitsTheIdleTimeOut) {
    TestHttpServer server([](const auto&) { return TestHttpServer::Action{.stall = true}; });
    auto outcome = send({.url = server.url("/"), .idleTimeout = 1s});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), HttpError::timedOut);
}

TEST_F(HttpClientTest, TricklingServerHitsTheOverallTimeOut) {
    TestHttpServer server([](const auto&) {
        return TestHttpServer::Action{.reply = TestHttpServer::response(200, std::string(200, 'x')), .trickle = true};
    });
    // The idle limit is longer than the overall one, so the 1500 ms limit is the one that must end
    // this request.
    auto outcome = send({.url = server.url("/"), .timeout = 1500ms, .idleTimeout = 5s});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), HttpError::timedOut);
}

TEST_F(HttpClientTest, OversizedResponseIsAnError) {
    TestHttpServer server([](const auto&) { return reply(200, std::string(10000, 'x')); });
    // 10000 bytes against a limit of 4096: the result is an error, not a body cut to size.
    auto outcome = send({.url = server.url("/"), .maxResponseBytes = 4096});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), HttpError::responseTooLarge);
}

TEST_F(HttpClientTest, ClosedPortCannotConnect) {
    std::uint16_t port;
    {
        // Starting a server and destroying it yields a port number that was free a moment ago and
        // has no listener now.
        TestHttpServer server([](const auto&) { return reply(200, ""); });
        port = server.port();
    }
    auto outcome = send({.url = "http://127.0.0.1:" + std::to_string(port) + "/", .idleTimeout = 5s});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), HttpError::cannotConnect);
}

TEST_F(HttpClientTest, CancellingTheTaskCancelsTheRequest) {
    TestHttpServer server([](const auto&) { return TestHttpServer::Action{.stall = true}; });
    HttpRequest request{.url = server.url("/slow")};
    // The closure must stay a named local for as long as the task runs: a coroutine lambda reaches
    // its captures through the closure object, not through copies of its own.
    auto body = [&]() -> Task<void> { co_await client->perform(request); };
    auto handle = spawn(executor, body());
    executor.runUntilIdle();
    // Waits until the server has seen the request, so that the cancel hits one in flight and not
    // one still to be sent.
    ASSERT_TRUE(executor.runUntil([&] { return !server.requests().empty(); }, 20s) || !server.requests().empty());
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::cancelled);
}

TEST_F(HttpClientTest, TaskFormReturnsTheResponse) {
    TestHttpServer server([](const auto&) { return reply(201, "created"); });
    HttpRequest request{.method = "POST", .url = server.url("/v1/projects"), .body = "{}"};
    auto body = [&]() -> Task<int> {
        HttpOutcome outcome = co_await client->perform(request);
        // -1 stands for a failed outcome and cannot be mistaken for a status.
        co_return outcome ? outcome->status : -1;
    };
    auto handle = spawn(executor, body());
    ASSERT_TRUE(executor.runUntil([&] { return handle.isFinished(); }));
    EXPECT_EQ(**handle.outcome(), 201);
}
