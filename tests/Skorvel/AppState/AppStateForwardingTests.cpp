// Where a received batch goes besides the traces folder: nowhere on a fresh settings domain, even
// with something listening on the port an OTLP forwarder would use; to a forwarding address once
// the user has stored one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/Skorvel/AppState/AppStateTestSupport.h"
#include "tests/support/FreeLoopbackPort.h"
#include "tests/support/LoopbackClient.h"
#include "tests/support/TestHttpServer.h"

namespace skorvel::test {
namespace {

using AppStateForwardingTest = AppStateFixture;

// A listening socket on the loopback address of one family at `port`, or -1 when it cannot bind.
int listenOnLoopback(int family, std::uint16_t port) {
  int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  int bound = -1;
  if (family == AF_INET) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  } else {
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    address.sin6_addr = in6addr_loopback;
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  if (bound != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether any of `listeners` gets a connection within `wait`.
bool anyConnectionWithin(const std::vector<int>& listeners, std::chrono::milliseconds wait) {
  std::vector<pollfd> polled;
  for (int fd : listeners) polled.push_back({fd, POLLIN, 0});
  return ::poll(polled.data(), polled.size(), static_cast<int>(wait.count())) > 0;
}

// One JSON span batch posted to the receiver at `port`; the reply's status line.
std::string postBatch(std::uint16_t port) {
  const std::string body = *tk::encodeTelemetrySpans({span(0x77, 1, 1'700'000'000, 1'700'000'001)});
  const std::string request = "POST /v1/traces HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                              "Connection: close\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  int fd = connectLoopback(port, std::chrono::seconds(20));
  if (fd < 0) return "<connect failed>";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  for (int reads = 0; reads < 1000; ++reads) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return reply.substr(0, reply.find("\r\n"));
}

TEST_F(AppStateForwardingTest, AFreshDomainForwardsNothing) {
  constexpr std::uint16_t forwarderPort = 4319;
  std::vector<int> listeners;
  for (int family : {AF_INET, AF_INET6}) {
    if (int fd = listenOnLoopback(family, forwarderPort); fd >= 0) listeners.push_back(fd);
  }
  if (listeners.empty()) GTEST_SKIP() << "port 4319 is taken on this machine: no listener of ours can watch it";
  defaults.set(SettingsKey::otlpReceiverPort, freeLoopbackPort());
  AppState& s = make();
  s.startOTLPReceiver();
  ASSERT_TRUE(manual.runUntil([&] { return s.isReceiverRunning(); }));

  EXPECT_EQ(postBatch(AppSettings::otlpReceiverPort()), "HTTP/1.1 200 OK");
  // Forwarding starts before the reply is sent, so a forwarded copy would be on its way by now.
  EXPECT_FALSE(anyConnectionWithin(listeners, std::chrono::milliseconds(1500)));
  manual.runUntilIdle();
  EXPECT_EQ(countLogs("[ERROR] otlp.forward"), 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(tracesFolder), fs::directory_iterator()), 1);
  for (int fd : listeners) ::close(fd);
}

TEST_F(AppStateForwardingTest, AStoredAddressGetsEveryBatch) {
  TestHttpServer forwarder([](const TestHttpServer::Request&) {
    return TestHttpServer::Action{TestHttpServer::response(200, "{}")};
  });
  defaults.set(SettingsKey::otlpForwardingEndpoints, std::vector<std::string>{forwarder.url("/v1/traces")});
  defaults.set(SettingsKey::otlpReceiverPort, freeLoopbackPort());
  AppState& s = make();
  s.startOTLPReceiver();
  ASSERT_TRUE(manual.runUntil([&] { return s.isReceiverRunning(); }));

  EXPECT_EQ(postBatch(AppSettings::otlpReceiverPort()), "HTTP/1.1 200 OK");
  ASSERT_TRUE(manual.runUntil([&] { return !forwarder.requests().empty(); }, 20s));
  const auto forwarded = forwarder.requests().front();
  EXPECT_EQ(forwarded.target, "/v1/traces");
  EXPECT_NE(forwarded.body.find("\"traceId\""), std::string::npos) << forwarded.body;
  EXPECT_EQ(countLogs("[ERROR] otlp.forward"), 0u);
}

}  // namespace
}  // namespace skorvel::test
