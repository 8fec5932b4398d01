/*
 * Exercises TcpListener and its connections over real loopback sockets. The fixture's start()
 * starts the listener and collects its events and accepted connections in vectors, which are
 * filled while the test runs the ManualExecutor. Client is the blocking peer at the other end. The
 * later tests destroy the listener while a connection is still held or in use, and check that
 * handlers are answered and nothing stays alive.
 */
#include "Platform/Services/TcpListener.h"

#include "Platform/Concurrency/ManualExecutor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace platform::concurrency;
using namespace platform::services;
using namespace std::chrono_literals;

namespace {

// A blocking client socket with bounded waits.
class Client {
public:
    // Connects to the loopback address of the given family; a family other than AF_INET is taken
    // as IPv6. Failure is only recorded, since one test expects the connection to be refused.
    Client(int family, std::uint16_t port) {
        fd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (family == AF_INET) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        } else {
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_port = htons(port);
            address.sin6_addr = in6addr_loopback;
            connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
    }
    ~Client() { ::close(fd_); }
    bool connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test program.
    void write(std::string_view data) { (void)!::send(fd_, data.data(), data.size(), MSG_NOSIGNAL); }
    // Closes only the sending half: the server sees the end of the data while this side can still
    // read.
    void finishWriting() { ::shutdown(fd_, SHUT_WR); }
    // Everything until the server closes (bounded to 10 s).
    std::string readToEnd() {
        std::string result;
        char buffer[4096];
        // 200 rounds of at most 50 ms of waiting give the 10 s. A round without data is not the
        // end; a closed or failed connection is.
        for (int i = 0; i < 200; ++i) {
            pollfd fd{fd_, POLLIN, 0};
            if (::poll(&fd, 1, 50) <= 0) continue;
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            result.append(buffer, static_cast<std::size_t>(n));
        }
        return result;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// Binds to port 0 to find out, because a system can offer IPv6 sockets and still have no ::1
// address.
bool hasIpv6Loopback() {
    int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

class TcpListenerTest : public ::testing::Test {
protected:
    // Returns once the first event is in, which may be `ready` or `failed`, so the tests can read
    // events.at(0) straight away. It waits for a non-empty vector, so a test that starts twice has
    // to clear the events first.
    void start(TcpListenerOptions options = {}) {
        listener->start(
            options, executor, [this](const TcpListenerEvent& event) { events.push_back(event); },
            [this](std::shared_ptr<TcpConnection> connection) { connections.push_back(std::move(connection)); });
        ASSERT_TRUE(executor.runUntil([&] { return !events.empty(); }));
    }
    void TearDown() override {
        listener->cancel();
        // The predicate is never true, so this simply runs the executor for 50 ms. Late callbacks
        // then arrive while the vectors they write to still exist.
        executor.runUntil([&] { return false; }, 50ms);
    }

    ManualExecutor executor;
    std::unique_ptr<TcpListener> listener = TcpListener::make();
    // Declared after the listener, so both vectors, and the connections held here, go away before
    // it does.
    std::vector<TcpListenerEvent> events;
    std::vector<std::shared_ptr<TcpConnection>> connections;
};

}  // namespace

TEST_F(TcpListenerTest, LoopbackOnAnyPortBecomesReadyAsynchronously) {
    start();
    ASSERT_EQ(events.at(0).kind, TcpListenerEvent::Kind::ready);
    // No port was asked for, so the system chose one, and the event and port() must agree on it.
    EXPECT_GT(events[0].port, 0);
    EXPECT_EQ(listener->port(), events[0].port);
    Client v4(AF_INET, events[0].port);
    EXPECT_TRUE(v4.connected());
    ASSERT_TRUE(executor.runUntil([&] { return connections.size() == 1; }));
    EXPECT_EQ(connections[0]->remoteAddress(), "127.0.0.1");
    if (hasIpv6Loopback()) {
        Client v6(AF_INET6, events[0].port);
        EXPECT_TRUE(v6.connected()) << "the IPv6 loopback shares the port";
        ASSERT_TRUE(executor.runUntil([&] { return connections.size() == 2; }));
        EXPECT_EQ(connections[1]->remoteAddress(), "::1");
    }
}

TEST_F(TcpListenerTest, ReceiveHonoursMinimumAndMaximumAndReportsTheEnd) {
    start();
    Client client(AF_INET, events.at(0).port);
    ASSERT_TRUE(executor.runUntil([&] { return connections.size() == 1; }));
    auto connection = connections[0];
    std::vector<TcpReceiveResult> results;
    auto receive = [&](std::size_t minimum, std::size_t maximum) {
        connection->receive(minimum, maximum, [&](TcpReceiveResult r) { results.push_back(std::move(r)); });
    };
    // "POST " is five bytes, one short of the minimum of 6, so the handler must stay silent until
    // the next write.
    receive(6, 100);
    client.write("POST ");
    executor.runUntil([&] { return !results.empty(); }, 100ms);
    EXPECT_TRUE(results.empty()) << "five bytes are below the minimum";
    client.write("/v1/traces HTTP/1.1\r\n");
    ASSERT_TRUE(executor.runUntil([&] { return results.size() == 1; }));
    // Only six bytes are certain: the receive may complete with anything from its minimum up to
    // 100, and the rest turns up in later results.
    EXPECT_EQ(results[0].data.substr(0, 6), "POST /");
    receive(1, 4);
    client.write("abcdefgh");
    ASSERT_TRUE(executor.runUntil([&] { return results.size() == 2; }));
    EXPECT_GE(results[1].data.size(), 1u);
    EXPECT_LE(results[1].data.size(), 4u);
    client.finishWriting();
    std::string rest;
    // The size check forces at least one receive after the client has finished writing. Each
    // receive gives one result, so round i waits for number 3 + i.
    for (int i = 0; i < 100 && (results.size() < 3 || !results.back().isComplete); ++i) {
        receive(1, 1 << 20);
        ASSERT_TRUE(executor.runUntil([&] { return results.size() == static_cast<std::size_t>(3 + i); }));
    }
    EXPECT_TRUE(results.back().isComplete);
    EXPECT_FALSE(results.back().error);
    std::string all;
    for (auto& r : results) all += r.data;
    // Joined together, the pieces must equal what was written, whatever the split, so nothing is
    // lost, repeated or reordered.
    EXPECT_EQ(all, "POST /v1/traces HTTP/1.1\r\nabcdefgh");
}

TEST_F(TcpListenerTest, FinalSendClosesTheConnection) {
    start();
    Client client(AF_INET, events.at(0).port);
    ASSERT_TRUE(executor.runUntil([&] { return connections.size() == 1; }));
    // The outer optional says that the handler has run, the inner one holds its error, if there is
    // one.
    std::optional<std::optional<TcpError>> sent;
    connections[0]->send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true, [&](auto e) { sent = e; });
    ASSERT_TRUE(executor.runUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(sent->has_value());
    EXPECT_EQ(client.readToEnd(), "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    std::optional<TcpReceiveResult> after;
    connections[0]->receive(1, 10, [&](TcpReceiveResult r) { after = std::move(r); });
    ASSERT_TRUE(executor.runUntil([&] { return after.has_value(); }));
    // After a final send the connection is finished for reading as well, and a new receive is
    // answered with `cancelled`.
    EXPECT_EQ(after->error, TcpError::cancelled);
}

TEST_F(TcpListenerTest, PortInUseFailsAsynchronously) {
    start();
    auto second = TcpListener::make();
    std::vector<TcpListenerEvent> secondEvents;
    TcpListenerOptions options;
    // The fixture's listener still holds this port. The clash is reported as a `failed` event
    // through the executor, not by start() itself.
    options.port = events.at(0).port;
    second->start(options, executor, [&](const TcpListenerEvent& e) { secondEvents.push_back(e); }, [](auto) {});
    ASSERT_TRUE(executor.runUntil([&] { return !secondEvents.empty(); }));
    EXPECT_EQ(secondEvents[0].kind, TcpListenerEvent::Kind::failed);
    EXPECT_EQ(secondEvents[0].error, TcpError::addressInUse);
    EXPECT_EQ(description(TcpError::addressInUse), "Address already in use");
}

TEST_F(TcpListenerTest, ExplicitHostMustBeAnAddress) {
    TcpListenerOptions options;
    options.host = "not an address";
    start(options);
    EXPECT_EQ(events.at(0).kind, TcpListenerEvent::Kind::failed);
    EXPECT_EQ(events[0].error, TcpError::invalidAddress);
}

TEST_F(TcpListenerTest, CancelStopsListeningAndReportsIt) {
    start();
    const auto port = events.at(0).port;
    listener->cancel();
    // The cancelled event follows `ready` as the second one. Waiting for it first makes sure that
    // listening has stopped before the client tries the port.
    ASSERT_TRUE(executor.runUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events[1].kind, TcpListenerEvent::Kind::cancelled);
    Client client(AF_INET, port);
    EXPECT_FALSE(client.connected());
}

TEST(TcpListenerAddresses, ScopeDecidesWhatIsBound) {
    // The comparison includes the order of the addresses. Without a host, the default scope gives
    // both loopback addresses.
    EXPECT_EQ(TcpListener::bindAddresses({}), (std::vector<std::string>{"127.0.0.1", "::1"}));
    TcpListenerOptions all;
    all.scope = TcpListenerOptions::Scope::allInterfaces;
    EXPECT_EQ(TcpListener::bindAddresses(all), (std::vector<std::string>{"::", "0.0.0.0"}));
    TcpListenerOptions host;
    host.host = "127.0.0.1";
    EXPECT_EQ(TcpListener::bindAddresses(host), (std::vector<std::string>{"127.0.0.1"}));
    // An empty host differs from no host: it means all interfaces, even though the scope was left
    // at its default.
    host.host = "";
    EXPECT_EQ(TcpListener::bindAddresses(host), (std::vector<std::string>{"::", "0.0.0.0"}));
    host.host = "localhost";
    EXPECT_EQ(TcpListener::bindAddresses(host), (std::vector<std::string>{"127.0.0.1", "::1"}));
}

// A connection kept past its listener answers every call at once with `cancelled` instead of
// posting into the stopped io thread, where the handler (and the connection it holds) would leak.
TEST_F(TcpListenerTest, ConnectionThatOutlivesItsListenerAnswersCancelled) {
    start();
    Client client(AF_INET, events.at(0).port);
    ASSERT_TRUE(executor.runUntil([&] { return connections.size() == 1; }));
    auto connection = connections[0];
    // Destroys the listener while the test still owns the connection.
    listener.reset();
    std::optional<TcpReceiveResult> received;
    std::optional<std::optional<TcpError>> sent;
    connection->receive(1, 10, [&](TcpReceiveResult r) { received = std::move(r); });
    connection->send("late", true, [&](std::optional<TcpError> e) { sent = e; });
    connection->cancel();
    // The calls were made after the shutdown, yet both handlers must still run, here within 2 s.
    ASSERT_TRUE(executor.runUntil([&] { return received && sent; }, 2s));
    EXPECT_EQ(received->error, TcpError::cancelled);
    EXPECT_EQ(*sent, TcpError::cancelled);
    listener = TcpListener::make();  // TearDown cancels a listener
}

// Calls racing with the listener's shutdown either run before it (and complete, cancelled) or are
// answered at once: none is left queued on the stopped io thread holding its connection alive.
TEST_F(TcpListenerTest, CallsRacingTheShutdownLeaveNothingAlive) {
    for (int round = 0; round < 10; ++round) {
        // Without this, start() would see the previous round's event, return at once and leave a
        // stale port to connect to.
        events.clear();
        connections.clear();
        listener = TcpListener::make();
        start();
        Client client(AF_INET, events.at(0).port);
        ASSERT_TRUE(executor.runUntil([&] { return connections.size() == 1; }));
        // A weak reference observes the connection without keeping it alive, so it expires only
        // when the last owner has let go.
        std::weak_ptr<TcpConnection> watched = connections[0];
        std::atomic<bool> stop{false};
        // The thread owns a copy of the connection pointer, so its calls stay valid while the
        // listener goes away.
        std::thread caller([connection = connections[0], &stop] {
            for (int i = 0; i < 20'000 && !stop.load(); ++i) {
                connection->receive(1, 16, [](TcpReceiveResult) {});
                connection->send("x", false, [](std::optional<TcpError>) {});
            }
        });
        // Gives the caller time to get going, so that the reset below lands among its calls.
        std::this_thread::sleep_for(1ms);
        listener.reset();
        stop = true;
        caller.join();
        connections.clear();
        // Runs the handlers still queued on the executor, which may hold the connection. After
        // that no owner should be left: the thread is joined and the vector is empty.
        executor.runUntil([&] { return false; }, 20ms);
        EXPECT_TRUE(watched.expired()) << "round " << round;
    }
    listener = TcpListener::make();  // TearDown cancels a listener
}
