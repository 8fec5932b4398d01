// The loopback callback listener over real sockets on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Auth/LoopbackCallbackServer.h"

using namespace skorvel;
using namespace std::chrono_literals;
namespace pc = platform::concurrency;

namespace {

// Returns a connected socket that the caller must close, or -1 when the port refuses; the failed
// socket is closed here.
int connectTo(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends `request` and reads until the server closes (at most 10 s).
std::string exchange(std::uint16_t port, const std::string& request) {
  const int fd = connectTo(port);
  // A refused connection gets its own text so that it can be told apart from one that was accepted
  // and closed without an answer.
  if (fd < 0) return "<no connection>";
  // With no request the sending side is shut down instead, so the server sees the end of input
  // without having read a byte.
  if (!request.empty()) ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  else ::shutdown(fd, SHUT_WR);
  std::string answer;
  char buffer[4096];
  // 200 polls of 50 ms make up the 10 s limit. A poll without data uses up one round, and a close
  // or a read error ends the loop early.
  for (int i = 0; i < 200; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

class LoopbackCallbackServerTest : public ::testing::Test {
 protected:
  // Port 0 lets the system choose; the real number then comes from wait->port(). A failed bind
  // returns null without failing the test, which the retry loop in the cancel test depends on.
  std::shared_ptr<LoopbackCallbackWait> listen(std::uint16_t port = 0) {
    auto handle = pc::spawn(executor, server.listen("127.0.0.1", port, "/callback"));
    EXPECT_TRUE(executor.runUntil([&] { return handle.isFinished(); }, 10s));
    auto outcome = handle.outcome();
    if (!outcome || !*outcome || !**outcome) return nullptr;
    return ***outcome;
  }

  // Starts waiting for the result; `finished` tells when it has arrived.
  pc::TaskHandle<AuthResult<std::string>> await(const std::shared_ptr<LoopbackCallbackWait>& wait,
                                                pc::Duration timeout = std::chrono::seconds(30)) {
    return pc::spawn(executor, wait->result(timeout));
  }

  AuthResult<std::string> resultOf(const pc::TaskHandle<AuthResult<std::string>>& handle) {
    EXPECT_TRUE(executor.runUntil([&] { return handle.isFinished(); }, 20s));
    auto outcome = handle.outcome();
    // Tests in this file do not expect invalidConfiguration, so a wait that produced no result
    // cannot pass for an expected time-out.
    if (!outcome || !*outcome) return std::unexpected(AuthFailure(DesktopIdentityAuthError::invalidConfiguration));
    return **outcome;
  }

  pc::ManualExecutor executor;
  LoopbackCallbackServer server;
};

TEST_F(LoopbackCallbackServerTest, AGetToTheCallbackGetsThePageAndDecides) {
  ASSERT_EQ(LoopbackCallbackServer::successResponse.size(), 159u);
  auto wait = listen();
  ASSERT_TRUE(wait);
  auto pending = await(wait);
  // Lets the waiting task run up to its suspension before the request is sent.
  executor.runUntilIdle();
  const std::string page =
      exchange(wait->port(), "GET /callback?code=a&state=b HTTP/1.1\r\nHost: evil.example.test\r\n\r\n");
  EXPECT_EQ(page, LoopbackCallbackServer::successResponse);
  EXPECT_NE(page.find("ZolvaViewer sign-in complete"), std::string::npos);
  auto url = resultOf(pending);
  ASSERT_TRUE(url);
  // The URL is built from the bound address and port. The foreign Host header that was sent has no
  // influence on it.
  EXPECT_EQ(*url, "http://127.0.0.1:" + std::to_string(wait->port()) + "/callback?code=a&state=b");
}

TEST_F(LoopbackCallbackServerTest, OtherRequestsAreAnsweredAndTheWaitGoesOn) {
  auto wait = listen();
  ASSERT_TRUE(wait);
  auto pending = await(wait);
  const std::uint16_t port = wait->port();
  // The oversized request has a valid callback line, so its 400 comes from the 5000-byte header
  // alone. The others cover a wrong path, a wrong method, a request line with one word and bytes
  // outside ASCII.
  struct Case {
    std::string request;
    std::string status;  // empty: closed without an answer
  } cases[] = {
      {"GET /favicon.ico HTTP/1.1\r\n\r\n", "HTTP/1.1 404"},
      {"POST /callback HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405"},
      {"GET /callback?code=a&state=b HTTP/1.1\r\nX: " + std::string(5000, 'x') + "\r\n\r\n", "HTTP/1.1 400"},
      {"GET\r\n\r\n", "HTTP/1.1 400"},
      {"GET /cal\xff\xfe HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
      {"", ""},  // opened and closed without a byte
  };
  for (const auto& c : cases) {
    const std::string answer = exchange(port, c.request);
    if (c.status.empty()) EXPECT_EQ(answer, "");
    else EXPECT_TRUE(answer.starts_with(c.status)) << c.status << " got " << answer;
    executor.runUntilIdle();
    // Checked after each case, so a failure here points at the request that ended the wait too
    // early.
    EXPECT_FALSE(pending.isFinished());
  }
  // The query is not judged here: a callback without a state still gets the success page, and
  // checking the state is up to whoever receives the URL.
  EXPECT_EQ(exchange(port, "GET /callback?code=z HTTP/1.1\r\n\r\n"), LoopbackCallbackServer::successResponse);
  auto url = resultOf(pending);
  ASSERT_TRUE(url);
  EXPECT_TRUE(url->ends_with("/callback?code=z"));
}

TEST_F(LoopbackCallbackServerTest, TimeOutZeroEndsTheWait) {
  auto wait = listen();
  ASSERT_TRUE(wait);
  // A zero time-out ends the wait through the usual callbackTimedOut result and not through a
  // special case.
  auto url = resultOf(await(wait, pc::Duration::zero()));
  ASSERT_FALSE(url);
  EXPECT_TRUE(isFailure(url.error(), DesktopIdentityAuthError::callbackTimedOut));
}

TEST_F(LoopbackCallbackServerTest, RacingGetsDeliverOneResult) {
  auto wait = listen();
  ASSERT_TRUE(wait);
  auto pending = await(wait);
  executor.runUntilIdle();
  std::string first, second;
  std::thread a([&] { first = exchange(wait->port(), "GET /callback?code=1 HTTP/1.1\r\n\r\n"); });
  std::thread b([&] { second = exchange(wait->port(), "GET /callback?code=2 HTTP/1.1\r\n\r\n"); });
  // Both threads are joined before the strings are read, since they write them without a lock.
  a.join();
  b.join();
  auto url = resultOf(pending);
  ASSERT_TRUE(url);
  // Either request may win, so the test first finds out which code was delivered and then expects
  // the success page on that connection.
  const bool firstWon = url->ends_with("code=1");
  EXPECT_TRUE(firstWon || url->ends_with("code=2")) << *url;
  EXPECT_EQ(firstWon ? first : second, LoopbackCallbackServer::successResponse);
  // The other connection was answered or closed, never left hanging; one that comes after the win
  // finds the listener closed and is refused.
  const std::string& other = firstWon ? second : first;
  EXPECT_TRUE(other.empty() || other == LoopbackCallbackServer::successResponse || other == "<no connection>")
      << other;
  // Asking again gives the same single result.
  EXPECT_EQ(resultOf(await(wait)), *url);
}

TEST_F(LoopbackCallbackServerTest, ABusyPortFailsAtOnce) {
  const int busy = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(busy, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The socket keeps listening until the attempt is over; closing it sooner would free the port
  // and let the listen succeed.
  ASSERT_EQ(::listen(busy, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(busy, reinterpret_cast<sockaddr*>(&address), &length);
  // server.listen is called directly because the fixture's helper reduces a failure to null and
  // would lose the error checked below.
  auto handle = pc::spawn(executor, server.listen("127.0.0.1", ntohs(address.sin_port), "/callback"));
  ASSERT_TRUE(executor.runUntil([&] { return handle.isFinished(); }, 10s));
  ::close(busy);
  auto outcome = handle.outcome();
  // The task itself must complete with a value; the bind failure is inside that value, one layer
  // further in.
  ASSERT_TRUE(outcome && *outcome);
  ASSERT_FALSE(**outcome);
  EXPECT_TRUE(isFailure((**outcome).error(), platform::services::TcpError::addressInUse));
}

TEST_F(LoopbackCallbackServerTest, CancelClosesTheListenerAndFreesThePort) {
  auto wait = listen();
  ASSERT_TRUE(wait);
  const std::uint16_t port = wait->port();
  auto pending = await(wait);
  wait->cancel();
  auto url = resultOf(pending);
  ASSERT_FALSE(url);
  // A cancelled wait gives the same error as one that ran out of time, so a caller cannot tell the
  // two apart by the result.
  EXPECT_TRUE(isFailure(url.error(), DesktopIdentityAuthError::callbackTimedOut));
  // The port can be taken again (the close runs on the listener's queue: bounded retries).
  std::shared_ptr<LoopbackCallbackWait> again;
  // Up to 100 tries with 20 ms pauses allow about 2 s for the port to come free; the loop ends
  // with the first listen that succeeds.
  for (int i = 0; i < 100 && !again; ++i) {
    again = listen(port);
    if (!again) std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(again);
  EXPECT_EQ(again->port(), port);
}

}  // namespace
