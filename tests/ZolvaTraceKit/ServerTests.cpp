/*
 * Runs a real OTLPHTTPServer on a loopback port and checks its replies, its stored spans and its
 * callback. A test starts the server through the fixture, sends raw request bytes with Client,
 * reads until the server closes, and splits the answer with parseReply. Limits are chosen per test
 * so that one size or time bound is reached at a time. The callback runs while the test thread is
 * busy elsewhere, so what it records is shared under a mutex.
 */
#include "ZolvaTraceKit/OTLPHTTPServer.h"

#include "OTLPFixtures.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace zolva::tracekit;
using namespace otlpfixtures;

namespace {

// A blocking loopback client; every read gives up after ten seconds.
class Client {
public:
    explicit Client(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Without this limit a server that neither answers nor closes would hang the whole test
        // run.
        timeval tv{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~Client() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return connected_; }

    void send(const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            // A server may reply and close before the full request is sent, as it does for
            // oversized input. MSG_NOSIGNAL turns the resulting SIGPIPE, which would end the test
            // process, into an error return; the rest of the data is then dropped and the test
            // judges by the reply.
            ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }
    void send(const Bytes& data) { send(std::string(data.begin(), data.end())); }
    // Closes the sending half alone: the server sees the end of input, yet its reply can still be
    // read.
    void finishSending() { ::shutdown(fd_, SHUT_WR); }

    // Everything until the server closes (or the read times out).
    std::string readAll() {
        std::string out;
        char buf[4096];
        for (int i = 0; i < 100000; ++i) {
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            // A close, an error and a timeout all end the loop alike, and the bytes received so
            // far are returned.
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// The defaults stand for no usable reply: a status of 0 means that no complete header block came
// back, or that its status line was too short.
struct Reply {
    int status = 0;
    std::string statusLine;
    std::map<std::string, std::string> headers;
    std::string body;
};

Reply parseReply(const std::string& raw) {
    Reply reply;
    auto headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string::npos) return reply;
    std::string head = raw.substr(0, headEnd);
    reply.body = raw.substr(headEnd + 4);
    std::size_t lineEnd = head.find("\r\n");
    reply.statusLine = head.substr(0, lineEnd);
    // In "HTTP/1.1 408 Request Timeout" the code starts at offset 9 and is three characters long.
    // The size check ensures those characters exist before stoi, which throws on text without a
    // number.
    if (reply.statusLine.size() > 12) reply.status = std::stoi(reply.statusLine.substr(9, 3));
    // A head made of the status line alone has no line break, so the scan starts at its end and
    // finds no headers.
    std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        std::size_t end = head.find("\r\n", pos);
        // The last header has no line break of its own, because head was cut in front of the blank
        // line.
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(pos, end - pos);
        auto colon = line.find(": ");
        // Names are kept exactly as sent, so lookups are case-sensitive, and a repeated header
        // keeps its last value.
        if (colon != std::string::npos) reply.headers[line.substr(0, colon)] = line.substr(colon + 2);
        pos = end + 2;
    }
    return reply;
}

// Each extra header must bring its own "\r\n". Content-Length counts the bytes as sent, so for a
// gzip body it is the compressed size.
std::string post(const Bytes& body, const std::string& extraHeaders = "") {
    return "POST /v1/traces HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body.begin(), body.end());
}

// Span ids run from 1 to the given count, so two calls with the same count describe the same
// spans; the test for repeated spans relies on this.
Bytes sampleRequest(int spans) {
    Request request;
    auto* rs = request.add_resource_spans();
    addString(rs->mutable_resource()->mutable_attributes(), "service.name", "svc");
    auto* scope = rs->add_scope_spans();
    for (int i = 0; i < spans; ++i) addSpan(scope, "span" + std::to_string(i), static_cast<std::uint64_t>(i + 1));
    return serialize(request);
}

// Times are in seconds, and a read timeout of 0 leaves that timer off. The default deadline of 30
// lies beyond the client's ten-second read limit, so it stays out of the way of tests that do not
// set it.
OTLPHTTPServer::Limits limits(std::int64_t maxHeader = 16384, std::int64_t maxBody = 1 << 20, double headerTimeout = 0,
                              double bodyTimeout = 0, double deadline = 30) {
    return OTLPHTTPServer::Limits{maxHeader, maxBody, headerTimeout, bodyTimeout, deadline};
}

class ServerTest : public ::testing::Test {
protected:
    void startServer(OTLPHTTPServer::Limits l) {
        store = std::make_shared<TraceStore>(0);
        // Port 0 lets the system pick a free port, so test runs do not collide; the real number
        // has to be read from port() after start().
        server = std::make_unique<OTLPHTTPServer>("127.0.0.1", 0, OTLPRequestDecoder(), store, l,
                                                  [this](const std::vector<SpanRecord>& spans) {
                                                      std::lock_guard lock(mutex);
                                                      callbacks.push_back(spans);
                                                  });
        auto started = server->start();
        // A fatal assertion returns from this helper alone, so the calling test carries on after a
        // failed start.
        ASSERT_TRUE(started) << started.error().description();
        ASSERT_NE(server->port(), 0);
    }

    Reply exchange(const std::string& request, bool finish = false) {
        Client client(server->port());
        // A non-fatal check is needed here, as fatal ones work only in functions that return void.
        EXPECT_TRUE(client.connected());
        client.send(request);
        if (finish) client.finishSending();
        return parseReply(client.readAll());
    }

    std::shared_ptr<TraceStore> store;
    std::unique_ptr<OTLPHTTPServer> server;
    std::mutex mutex;
    std::vector<std::vector<SpanRecord>> callbacks;
};

}  // namespace

TEST(ServerHostTests, ShouldBindToHost) {
    EXPECT_FALSE(OTLPHTTPServer::shouldBindToHost(""));
    // Surrounding white space is ignored, and the wildcard addresses, which mean every interface,
    // count as no particular host.
    EXPECT_FALSE(OTLPHTTPServer::shouldBindToHost(" 0.0.0.0 \n"));
    EXPECT_FALSE(OTLPHTTPServer::shouldBindToHost("::"));
    EXPECT_TRUE(OTLPHTTPServer::shouldBindToHost("127.0.0.1"));
    EXPECT_TRUE(OTLPHTTPServer::shouldBindToHost("localhost"));
}

TEST_F(ServerTest, DecodesStoresAndAnswersEmptyResponse) {
    startServer(limits());
    Reply reply = exchange(post(gzip(sampleRequest(3)), "Content-Encoding: gzip\r\n"));
    EXPECT_EQ(reply.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(reply.headers["Content-Type"], "application/x-protobuf");
    EXPECT_EQ(reply.headers["Connection"], "close");
    EXPECT_EQ(reply.headers["Content-Length"], "0");
    EXPECT_TRUE(reply.body.empty());
    // Checked straight after the reply, so storing and the callback must both be finished before
    // the server answers.
    EXPECT_EQ(store->snapshot().allSpans.size(), 3u);
    std::lock_guard lock(mutex);
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0].size(), 3u);
    // The service name was set on the resource, not on the span, so decoding has to copy resource
    // attributes onto each span.
    EXPECT_EQ(callbacks[0][0].attributes.string("service.name"), "svc");
}

TEST_F(ServerTest, RepeatedSpansReachTheCallbackOnlyOnce) {
    startServer(limits());
    exchange(post(sampleRequest(2)));
    Reply again = exchange(post(sampleRequest(2)));
    EXPECT_EQ(again.status, 200);
    std::lock_guard lock(mutex);
    ASSERT_EQ(callbacks.size(), 2u);
    // The callback runs for the second request too, but gets an empty list because the store
    // already holds both spans.
    EXPECT_TRUE(callbacks[1].empty());
}

TEST_F(ServerTest, EmptyBodyIsAnEmptyRequest) {
    startServer(limits());
    // Also shows that HTTP/1.0 is accepted and that no Host header is required.
    Reply reply = exchange("POST /v1/traces HTTP/1.0\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.headers["Content-Length"], "0");
    std::lock_guard lock(mutex);
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_TRUE(callbacks[0].empty());
}

TEST_F(ServerTest, BytesAfterTheDeclaredBodyAreIgnored) {
    startServer(limits());
    Bytes body = sampleRequest(1);
    std::string request = "POST /v1/traces HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                          std::string(body.begin(), body.end()) + "\x01\x02\x03\x04\x05";
    EXPECT_EQ(exchange(request).status, 200);
    EXPECT_EQ(store->snapshot().allSpans.size(), 1u);
}

TEST_F(ServerTest, BodyArrivingInPieces) {
    startServer(limits(16384, 1 << 20, 5, 5));
    Bytes body = sampleRequest(50);
    std::string request = post(body);
    Client client(server->port());
    // Pieces of 97 bytes do not line up with the request's structure: the first one holds all the
    // headers, about 70 bytes, and the start of the body. The server has to keep those early body
    // bytes and join the later ones to them.
    for (std::size_t i = 0; i < request.size(); i += 97) client.send(request.substr(i, 97));
    Reply reply = parseReply(client.readAll());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(store->snapshot().allSpans.size(), 50u);
}

// Each row is sent on its own connection to the same server, so an earlier bad request must not
// affect later ones. The body limit of 100 is what makes a declared length of 101 fail, while the
// row with exactly 100 bytes gets as far as the decoder.
TEST_F(ServerTest, ReplyTable) {
    startServer(limits(16384, 100));
    struct Case {
        std::string request;
        // Set for the two requests that stop short. With the read timers off, the server would
        // otherwise wait for the missing bytes until the deadline.
        bool finish;
        int status;
        std::string reason;
        std::string body;
    };
    // Some rows also fix the order of checks. GET without a length gives 405 and not 411,
    // Transfer-Encoding gives 411 even beside a valid length, 413 comes before any body is sent,
    // and an unknown encoding is refused even for an empty body.
    const std::vector<Case> cases = {
        {"POST /v1/traces HTTP/1.1\r\nContent-Le", true, 400, "Bad Request", "Incomplete HTTP request"},
        {"POST /v1/traces HTTP/1.1\r\nContent-Length: 50\r\n\r\nhalf", true, 400, "Bad Request",
         "Unexpected end of request body"},
        {"GET /v1/traces HTTP/1.1\r\n\r\n", false, 405, "Method Not Allowed", "Unsupported method"},
        {"POST /v1/logs HTTP/1.1\r\nContent-Length: 0\r\n\r\n", false, 404, "Not Found", "Unsupported path"},
        {"POST /v1/traces HTTP/1.1\r\nHost: x\r\n\r\n", false, 411, "Length Required", "Content-Length required"},
        {"POST /v1/traces HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n", false, 411,
         "Length Required", "Content-Length required"},
        {"POST /v1/traces HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n", false, 417,
         "Expectation Failed", "Expect: 100-continue not supported"},
        {"POST /v1/traces HTTP/1.1\r\nContent-Length: 101\r\n\r\n", false, 413, "Payload Too Large",
         "Payload exceeds max body size"},
        {"POST /v1/traces HTTP/2\r\n\r\n", false, 400, "Bad Request", "Unsupported HTTP version"},
        {"POST /v1/traces\r\n\r\n", false, 400, "Bad Request", "Malformed request line: POST /v1/traces"},
        {"POST /v1/traces HTTP/1.1\r\nbroken\r\n\r\n", false, 400, "Bad Request", "Malformed header line"},
        {"POST /v1/traces HTTP/1.1\r\nContent-Length: x\r\n\r\n", false, 400, "Bad Request", "Invalid Content-Length"},
        {"\r\n\r\n", false, 400, "Bad Request", "Missing request line"},
        {"POST /v1/traces HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 9\r\n\r\n[{\"a\":1}]", false,
         400, "Bad Request", "Invalid OTLP payload"},
        {"POST /v1/traces HTTP/1.1\r\nContent-Encoding: br\r\nContent-Length: 0\r\n\r\n", false, 400, "Bad Request",
         "Invalid OTLP payload"},
        {"POST /v1/traces HTTP/1.1\r\nContent-Length: 100\r\n\r\n" + std::string(100, '\xff'), false, 400,
         "Bad Request", "Invalid OTLP payload"},
    };
    for (const auto& c : cases) {
        Reply reply = exchange(c.request, c.finish);
        EXPECT_EQ(reply.statusLine, "HTTP/1.1 " + std::to_string(c.status) + " " + c.reason) << c.request;
        EXPECT_EQ(reply.body, c.body) << c.request;
        EXPECT_EQ(reply.headers["Content-Type"], "text/plain; charset=utf-8") << c.request;
        EXPECT_EQ(reply.headers["Connection"], "close") << c.request;
        EXPECT_EQ(reply.headers["Content-Length"], std::to_string(c.body.size())) << c.request;
        // Uses count() because operator[] would insert a missing key; in the lookups above, a
        // missing header simply compares as an empty string.
        EXPECT_EQ(reply.headers.count("Allow"), c.status == 405 ? 1u : 0u) << c.request;
        if (c.status == 405) {
            EXPECT_EQ(reply.headers["Allow"], "POST");
        }
    }
    EXPECT_TRUE(store->snapshot().allSpans.empty());
}

TEST_F(ServerTest, HeaderBudget) {
    // A budget of zero rejects any request, however small its headers.
    startServer(limits(0));
    EXPECT_EQ(exchange(post(sampleRequest(1))).body, "Request headers too large");
    server.reset();
    startServer(limits(-1));
    // Nothing is sent here: with a negative budget the server answers without waiting for a byte.
    Reply reply = exchange("");
    EXPECT_EQ(reply.statusLine, "HTTP/1.1 431 Request Header Fields Too Large");
    server.reset();
    startServer(limits(64));
    EXPECT_EQ(exchange("POST /v1/traces HTTP/1.1\r\nX-Long: " + std::string(200, 'a') + "\r\n\r\n").status, 431);
}

TEST_F(ServerTest, BodyOfExactlyTheLimitIsRead) {
    Bytes body = sampleRequest(1);
    // The limit is inclusive: a body of exactly this size passes, and one byte more gives 413, as
    // the reply table shows.
    startServer(limits(16384, static_cast<std::int64_t>(body.size())));
    EXPECT_EQ(exchange(post(body)).status, 200);
}

TEST_F(ServerTest, HeaderReadTimeout) {
    startServer(limits(16384, 1 << 20, 0.2, 0));
    Client client(server->port());
    // The blank line that ends the headers is missing, so the server keeps waiting until the 0.2
    // second header timer fires.
    client.send("POST /v1/traces HTTP/1.1\r\n");
    Reply reply = parseReply(client.readAll());
    EXPECT_EQ(reply.statusLine, "HTTP/1.1 408 Request Timeout");
    EXPECT_EQ(reply.body, "Timed out while reading request headers");
}

TEST_F(ServerTest, BodyReadTimeout) {
    startServer(limits(16384, 1 << 20, 0, 0.2));
    Client client(server->port());
    // Three of ten declared bytes arrive. The header timer is off, so the 408 can only come from
    // the body timer.
    client.send("POST /v1/traces HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
    Reply reply = parseReply(client.readAll());
    EXPECT_EQ(reply.status, 408);
    EXPECT_EQ(reply.body, "Timed out while reading request body");
}

TEST_F(ServerTest, HeaderTimerKeepsRunningWithoutBodyTimer) {
    startServer(limits(16384, 1 << 20, 0.2, 0));
    Client client(server->port());
    client.send("POST /v1/traces HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
    // The request is the same as in the body timeout test, but now just the header timer is set.
    // It still covers the wait for the body, and the message names the headers although they
    // arrived complete.
    EXPECT_EQ(parseReply(client.readAll()).body, "Timed out while reading request headers");
}

TEST_F(ServerTest, TricklingPeerMeetsTheRequestDeadline) {
    // Per-read timers alone never fire for a peer that sends a byte well within each wait.
    startServer(limits(16384, 1 << 20, 1.0, 1.0, 0.4));
    Client client(server->port());
    std::string head = "POST /v1/traces HTTP/1.1\r\nX-Slow: ";
    std::string received;
    std::thread trickle([&] {
        // One byte every 50 ms stays far below the 1 second read timers, while the 0.4 second
        // deadline passes after about eight bytes. All 20 bytes fall within the 34-byte head, so
        // the request cannot complete first.
        for (int i = 0; i < 20; ++i) {
            client.send(std::string(1, i < static_cast<int>(head.size()) ? head[static_cast<std::size_t>(i)] : 'a'));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    received = client.readAll();
    // The thread uses client and head by reference, so it has to end before they go out of scope.
    trickle.join();
    Reply reply = parseReply(received);
    EXPECT_EQ(reply.status, 408);
    EXPECT_EQ(reply.body, "Timed out while reading request headers");
}

TEST_F(ServerTest, SixtyFifthConnectionIsClosedWithoutReply) {
    startServer(limits());
    std::vector<std::unique_ptr<Client>> open;
    // These clients send nothing and still hold their slots, since the read timers are off and the
    // deadline is 30 seconds away.
    for (int i = 0; i < OTLPHTTPServer::kMaxConnections; ++i) {
        open.push_back(std::make_unique<Client>(server->port()));
        ASSERT_TRUE(open.back()->connected());
    }
    Client extra(server->port());
    // The system completes the TCP connect by itself, so the refusal shows up as a close with no
    // bytes rather than as a failed connect.
    EXPECT_EQ(extra.readAll(), "");

    // One of the 64 ends; its slot serves a new request.
    open.front()->finishSending();
    // Reading up to the server's close makes sure that this connection has ended before the next
    // request needs its slot.
    EXPECT_EQ(parseReply(open.front()->readAll()).body, "Incomplete HTTP request");
    open.erase(open.begin());
    Reply reply = exchange(post(sampleRequest(1)));
    EXPECT_EQ(reply.status, 200);
}

TEST_F(ServerTest, StartTwiceAndRestart) {
    startServer(limits());
    std::uint16_t first = server->port();
    // A second start on a running server succeeds and changes nothing, so the port stays the same.
    EXPECT_TRUE(server->start());
    EXPECT_EQ(server->port(), first);
    server->stop();
    // stop() only posts; a start after it runs on the same thread, so it opens a new listener.
    auto restarted = server->start();
    ASSERT_TRUE(restarted) << restarted.error().description();
    EXPECT_NE(server->port(), 0);
    EXPECT_EQ(exchange(post(sampleRequest(1))).status, 200);
}

TEST_F(ServerTest, StopClosesOpenConnectionsWithoutReply) {
    startServer(limits());
    Client waiting(server->port());
    waiting.send("POST /v1/traces HTTP/1.1\r\n");
    // Make sure the connection is being served before stopping.
    Reply served = exchange(post(sampleRequest(1)));
    ASSERT_EQ(served.status, 200);
    server->stop();
    EXPECT_EQ(waiting.readAll(), "");
    // Read after the close was seen: stop() only posts its work, so an earlier check could still
    // find the old port.
    EXPECT_EQ(server->port(), 0);
}

TEST_F(ServerTest, LoopbackHostWithPortZeroStaysOnLoopback) {
    startServer(limits());
    int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0) GTEST_SKIP() << "no IPv6";
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_port = htons(server->port());
    addr.sin6_addr = in6addr_loopback;
    // The server was given an IPv4 address, so the same port on ::1 must refuse. A listener on all
    // interfaces that also takes IPv6 would accept.
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    EXPECT_NE(rc, 0) << "bound to all interfaces, not to 127.0.0.1";
}

// Holds the callback in place while the server stops. The flags entered, release and left are
// guarded by gate: the test waits for entered, stops the server, sees the connection close, and
// only then sets release.
TEST(ServerStopTests, StopDuringDecodeSendsNoReply) {
    auto store = std::make_shared<TraceStore>(0);
    std::mutex gate;
    std::condition_variable changed;
    bool entered = false;
    bool release = false;
    bool left = false;
    auto server = std::make_unique<OTLPHTTPServer>(
        "127.0.0.1", 0, OTLPRequestDecoder(), store, limits(), [&](const std::vector<SpanRecord>&) {
            std::unique_lock lock(gate);
            entered = true;
            changed.notify_all();
            // Waiting gives up the lock, so the test thread can read entered and set release. The
            // time limit keeps a failed test from blocking the server's thread for good.
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
            left = true;
            changed.notify_all();
        });
    ASSERT_TRUE(server->start());
    Client client(server->port());
    client.send(post(sampleRequest(2)));
    {
        std::unique_lock lock(gate);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered; }));
    }
    server->stop();
    // The callback is still held at this point, so closing the connection must not depend on it
    // returning.
    EXPECT_EQ(client.readAll(), "");
    {
        std::lock_guard lock(gate);
        release = true;
    }
    changed.notify_all();
    {
        std::unique_lock lock(gate);
        // The callback uses the flags, the mutex and the condition variable by reference, so the
        // test must not return while it is still running.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return left; }));
    }
    // The spans were stored before the stop; only the reply is dropped.
    EXPECT_EQ(store->snapshot().allSpans.size(), 2u);
    server.reset();
}
