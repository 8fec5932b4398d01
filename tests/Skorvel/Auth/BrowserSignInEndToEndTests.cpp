// A browser sign-in from end to end: the real controller, sign-in client, PKCE authenticator and
// loopback listener, a stub control plane on 127.0.0.1 and a browser stand-in behind the host's
// URL opener that follows the redirect.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QUrl>
#include <chrono>
#include <thread>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Host/Workspace.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DesktopPKCEAuthenticator.h"
#include "Skorvel/Auth/HTTPAppAuthAPIClient.h"
#include "Skorvel/Auth/LoopbackCallbackServer.h"
#include "Skorvel/Auth/PKCEMaterialGenerator.h"
#include "tests/support/FreeLoopbackPort.h"
#include "tests/support/TestHttpServer.h"

using namespace skorvel;
using namespace std::chrono_literals;
namespace pc = platform::concurrency;

namespace {

// Returns the raw response, status line and headers included, or an empty string if the connection
// fails. It reads until the server closes, so it can be compared directly with the listener's full
// response text.
std::string get(std::uint16_t port, const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // Each recv gives up after 10 s without data, so a silent listener cannot block the browser
    // thread, and the join that waits for it, without end.
    timeval wait{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[1024];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

// Plays the control plane by exact target, whatever the method or headers. The exchange and the
// later reads describe the same user and workspace, so a signed-in state built from either agrees;
// other targets get a 404.
TestHttpServer::Action controlPlane(const TestHttpServer::Request& r) {
  auto ok = [](const std::string& body) { return TestHttpServer::Action{TestHttpServer::response(200, body)}; };
  if (r.target == "/v1/auth/session/exchange")
    return ok(R"({"user":{"id":"usr_9","email":"nine@example.test"},
                 "session":{"access_token":"acc-9","refresh_token":"ref-9","expires_at":"2099-01-01T00:00:00Z"},
                 "workspaces":[{"id":"ws-9","name":"Nine","slug":"nine","tier":"pro"}],"selected_workspace_id":"ws-9"})");
  if (r.target == "/v1/me") return ok(R"({"user":{"id":"usr_9","email":"nine@example.test"}})");
  if (r.target == "/v1/workspaces") return ok(R"({"workspaces":[{"id":"ws-9","name":"Nine","slug":"nine","tier":"pro"}]})");
  if (r.target == "/v1/entitlements") return ok(R"({"features":{"hosted_ingest":true}})");
  return {TestHttpServer::response(404, "")};
}

class BrowserSignInTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::setMainExecutor(&manual); }
  void TearDown() override {
    // The order matters. The opener goes first because it captures locals of the finished test by
    // reference. The thread is joined because destroying a joinable std::thread ends the process.
    // The controller is then destroyed while the executor is still installed, and the drain runs
    // what that leaves queued.
    platform::host::Workspace::setOpener(nullptr);
    if (browser.joinable()) browser.join();
    auth.reset();
    manual.runUntilIdle();
    pc::setMainExecutor(nullptr);
  }

  AppAuthController& make(std::uint16_t redirectPort) {
    auto configuration = DesktopPKCEConfiguration::make(
        "https://identity.example.test/oauth/authorize", "desktop-client",
        "http://127.0.0.1:" + std::to_string(redirectPort) + "/callback");
    EXPECT_TRUE(configuration);
    configuration->callbackTimeout = 20;
    auto authenticator = std::make_shared<DesktopPKCEAuthenticator>(
        *configuration, std::make_shared<SystemBrowserOpener>(), std::make_shared<LoopbackCallbackServer>(),
        std::make_shared<PKCEMaterialGenerator>());
    // The API client gets a raw HttpClient pointer from the fixture, so http has to outlive the
    // controller. TearDown sees to that by resetting auth before the members are destroyed.
    auth = std::make_unique<AppAuthController>(AppAuthController::Seams{
        .sessionStore = store, .apiClient = *HTTPAppAuthAPIClient::make(server.url(""), http.get()),
        .browserAuthenticator = authenticator});
    return *auth;
  }

  // Runs the sign-in by pumping the manual executor on the test thread, for at most 30 s.
  AuthResult<void> signIn(AppAuthController& c) {
    auto handle = pc::spawn(manual, c.completeBrowserSignIn({"nine@example.test", std::nullopt}));
    EXPECT_TRUE(manual.runUntil([&] { return handle.isFinished(); }, 30s));
    auto outcome = handle.outcome();
    // A task that did not finish or gave no value has no AuthResult to unwrap. It is reported as
    // callbackTimedOut, so callers check a single result type.
    if (!outcome || !*outcome) return std::unexpected(AuthFailure(DesktopIdentityAuthError::callbackTimedOut));
    return **outcome;
  }

  pc::ManualExecutor manual;
  TestHttpServer server{controlPlane};
  std::unique_ptr<platform::services::HttpClient> http = platform::services::HttpClient::make();
  std::shared_ptr<MemoryAppSessionStore> store = std::make_shared<MemoryAppSessionStore>();
  std::unique_ptr<AppAuthController> auth;
  std::thread browser;
  std::vector<std::string> opened;
};

TEST_F(BrowserSignInTest, TheRedirectSignsIn) {
  const auto port = static_cast<std::uint16_t>(test::freeLoopbackPort());
  auto& c = make(port);
  std::string page;
  platform::host::Workspace::setOpener([&](const QUrl& url) {
    // The fully encoded form keeps percent escapes, so the text is the URL as a browser would
    // request it.
    const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
    opened.push_back(text);
    // The state is made anew inside the sign-in, so the test has to echo the one in the opened URL
    // to pass the state check.
    const std::string state = queryItemValue(text, "state").value_or("");
    // The opener's return value reports whether the launch worked, so the blocking fetch runs on
    // its own thread and does not hold that answer back.
    browser = std::thread([&page, port, state] { page = get(port, "/callback?code=abc&state=" + state); });
    return true;
  });
  auto outcome = signIn(c);
  ASSERT_TRUE(outcome);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].starts_with("https://identity.example.test/oauth/authorize?client_id=desktop-client&"));
  EXPECT_EQ(queryItemValue(opened[0], "login_hint"), "nine@example.test");
  // Joining comes before reading page because the browser thread writes it without a lock.
  browser.join();
  EXPECT_EQ(page, LoopbackCallbackServer::successResponse);

  ASSERT_TRUE(c.isAuthenticated());
  EXPECT_EQ(c.session()->accessToken, "acc-9");
  EXPECT_TRUE(c.currentEntitlements() && c.currentEntitlements()->hostedIngest);
  EXPECT_EQ(store->snapshot, *c.session());
  const auto requests = server.requests();
  // The count is a lower bound and only the first target is pinned, so the reads after the
  // exchange may come in any order.
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(requests[0].target, "/v1/auth/session/exchange");
  // The verifier sent is the one whose challenge the browser carried.
  const std::string body = requests[0].body;
  const auto verifierAt = body.find(R"("code_verifier":")");
  ASSERT_NE(verifierAt, std::string::npos) << body;
  // The searched marker is 17 characters long, so the verifier starts at verifierAt + 17; the next
  // 64 characters are the verifier.
  const std::string verifier = body.substr(verifierAt + 17, 64);
  EXPECT_EQ(queryItemValue(opened[0], "code_challenge"), PKCEMaterialGenerator::codeChallenge(verifier));
  EXPECT_NE(body.find(R"("authorization_code":"abc")"), std::string::npos) << body;
  // The JSON writer escapes slashes, so the expected text has them as \/ around the port that was
  // chosen at run time.
  EXPECT_NE(body.find(R"("redirect_uri":"http:\/\/127.0.0.1:)" + std::to_string(port) + R"(\/callback")"),
            std::string::npos)
      << body;
}

TEST_F(BrowserSignInTest, AWrongStateSendsNoExchange) {
  const auto port = static_cast<std::uint16_t>(test::freeLoopbackPort());
  auto& c = make(port);
  platform::host::Workspace::setOpener([&](const QUrl&) {
    // The path and the code are the same as in the successful sign-in; only the state differs, so
    // the state check alone must cause the failure.
    browser = std::thread([port] { get(port, "/callback?code=abc&state=forged"); });
    return true;
  });
  auto outcome = signIn(c);
  ASSERT_FALSE(outcome);
  EXPECT_TRUE(isFailure(outcome.error(), DesktopIdentityAuthError::callbackStateMismatch));
  // An empty request list shows that the code was dropped before the control plane heard of it.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(c.phase()));
}

TEST_F(BrowserSignInTest, ABusyPortFailsBeforeAnyBrowserOpens) {
  const int busy = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in address is still zero, so the system picks a free one; getsockname below reads
  // back which one it was.
  ASSERT_EQ(::bind(busy, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(busy, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(busy, reinterpret_cast<sockaddr*>(&address), &length);
  auto& c = make(ntohs(address.sin_port));
  // This opener would report success, so an empty opened list proves that the listener binds
  // before the browser is asked.
  platform::host::Workspace::setOpener([&](const QUrl& url) {
    opened.push_back(url.toString().toStdString());
    return true;
  });
  auto outcome = signIn(c);
  ::close(busy);
  ASSERT_FALSE(outcome);
  EXPECT_TRUE(isFailure(outcome.error(), platform::services::TcpError::addressInUse));
  EXPECT_TRUE(opened.empty());
}

TEST_F(BrowserSignInTest, ARefusingBrowserClosesTheListener) {
  const auto port = static_cast<std::uint16_t>(test::freeLoopbackPort());
  auto& c = make(port);
  platform::host::Workspace::setOpener([](const QUrl&) { return false; });
  auto outcome = signIn(c);
  ASSERT_FALSE(outcome);
  EXPECT_TRUE(isFailure(outcome.error(), DesktopIdentityAuthError::browserLaunchFailed));
  // The port is free again once the listener's queue has closed it (bounded wait).
  bool free = false;
  // Polls up to 100 times with 20 ms pauses, about 2 s in all. The assignment inside the condition
  // keeps the last answer for the check after the loop.
  for (int i = 0; i < 100 && !(free = test::loopbackPortIsFree(port)); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(free);
}

}  // namespace
