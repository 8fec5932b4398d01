// The receiver's HTTP/1.1 framing over real loopback sockets: chunked bodies, Content-Length rules,
// 100-continue, kept-alive connections and compressed JSON.

#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "IngestionTestSupport.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TraceDecoder.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace tk = zolva::tracekit;

// Tests build their sizes from this constant so that they follow the receiver's limit. The
// refused-head test writes its length as the literal 4194305, which has to stay above the limit if
// that changes.
constexpr std::size_t kCap = OTLPReceiver::kMaxBufferedBytes;

// Each header passed in extra must end with its own CRLF, since the one added last is the empty
// line that closes the head.
std::string chunkedHead(std::string_view extra = "") {
  return "POST /v1/traces HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-protobuf\r\n"
         "Transfer-Encoding: chunked\r\n" + std::string(extra) + "\r\n";
}

// Chunk sizes are written in hexadecimal without a prefix, so 40 bytes is announced as "28".
std::string hex(std::size_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%zx", n);
  return buf;
}

// `body` in `pieces` chunks of about equal size, then the last chunk and an empty trailer section.
std::string chunked(std::string_view body, std::size_t pieces) {
  std::string out;
  // Rounds up, so no bytes are left over: 10 bytes in 3 pieces give a step of 4 and chunks of 4, 4
  // and 2. Rounding can also give fewer chunks than asked, as 10 bytes in 6 pieces make five of 2.
  // With more pieces than bytes the step is 1. The number of pieces must not be 0, and an empty
  // body yields just the last chunk.
  const std::size_t step = (body.size() + pieces - 1) / pieces;
  for (std::size_t at = 0; at < body.size(); at += step) {
    std::string_view part = body.substr(at, step);
    out += hex(part.size()) + "\r\n" + std::string(part) + "\r\n";
  }
  return out + "0\r\n\r\n";
}

// The message is inserted without JSON escaping, so it must hold no quotes or backslashes.
std::string errorBody(std::string_view message) {
  return std::string(R"({"status":"error","message":")") + std::string(message) + "\"}";
}

class OTLPReceiverFramingTest : public ::testing::Test {
 protected:
  // Called by each test instead of SetUp, so that a test can pass its own limits and time-outs
  // first. The port and the folder are overwritten whatever the caller set.
  void startReceiver(OTLPReceiverConfiguration config = {}) {
    config.port = 0;
    config.tracesDirectoryURL = dir.path() / "traces";
    OTLPReceiverEnvironment env;
    env.mainExecutor = &main;
    env.writeLogLine = [this](std::string line) { logLines.push_back(std::move(line)); };
    receiver = OTLPReceiver::make(config, env);
    std::vector<OTLPReceiver::LifecycleState> states;
    receiver->onLifecycleStateChange = [&](const OTLPReceiver::LifecycleState& s) { states.push_back(s); };
    ASSERT_TRUE(receiver->start().has_value());
    ASSERT_TRUE(main.runUntil([&] { return !states.empty(); }));
    // The callback holds a reference to the local states vector. It has to be removed before this
    // method returns, or the state changes during TearDown would write to a vector that no longer
    // exists.
    receiver->onLifecycleStateChange = nullptr;
    port = receiver->boundPort();
    ASSERT_NE(port, 0);
  }

  void TearDown() override {
    // A test that skips itself before starting a receiver, as the curl one can, gets here with a
    // null pointer.
    if (receiver) receiver->stop();
    main.runUntilIdle();
  }

  std::vector<std::string> traceFiles() const { return dir.fileNames("traces"); }
  // Lists the folder again on each call, so the index refers to the files present now; at() throws
  // when there are fewer.
  std::string traceFile(std::size_t i) const { return readFile(dir.path() / "traces" / traceFiles().at(i)); }

  // The spans of every trace file, in file order.
  std::vector<tk::TelemetrySpan> storedSpans() const {
    std::vector<tk::TelemetrySpan> all;
    for (std::size_t i = 0; i < traceFiles().size(); ++i) {
      auto spans = tk::TraceDecoder{}.decodeSpans(traceFile(i));
      // A file that does not decode fails the test but does not end the loop, so the spans of the
      // remaining files are still returned.
      EXPECT_TRUE(spans.has_value()) << spans.error().description();
      if (spans) all.insert(all.end(), spans->begin(), spans->end());
    }
    return all;
  }

  TempDir dir;
  platform::concurrency::ManualExecutor main;
  std::shared_ptr<OTLPReceiver> receiver;
  std::vector<std::string> logLines;
  std::uint16_t port = 0;
};

TEST_F(OTLPReceiverFramingTest, ChunkedBodiesStoreWhatTheSizedBodyStores) {
  startReceiver();
  const std::string body = exportRequest(40);
  std::string reply = roundTrip(port, {post(body, "Content-Type: application/x-protobuf\r\nConnection: close\r\n")});
  ASSERT_EQ(protobufAnswer(reply), "ok");
  ASSERT_EQ(storedSpans().size(), 40u);
  // The file stored from the sized body is the reference; the chunked versions of the same request
  // must match it byte for byte.
  const std::string expected = traceFile(0);

  for (std::size_t pieces : {1u, 3u, 1000u}) {
    // Removing the folder makes traceFile(0) the file of this round and not an earlier one. The
    // receiver is still running, so it has to create the folder again.
    std::filesystem::remove_all(dir.path() / "traces");
    reply = roundTrip(port, {chunkedHead("Connection: close\r\n") + chunked(body, pieces)});
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 200 OK") << pieces;
    ASSERT_EQ(traceFiles().size(), 1u) << pieces;
    EXPECT_EQ(traceFile(0), expected) << pieces;
  }
}

TEST_F(OTLPReceiverFramingTest, ChunkExtensionsAndTrailersAreReadAndDropped) {
  startReceiver();
  const std::string body = exportRequest(2);
  const std::string half = body.substr(0, 10);
  const std::string rest = body.substr(10);
  // The first size line reads "a;name=value;flag", since the first chunk holds 10 bytes.
  // Extensions follow on the other size lines too, one with spaces around the semicolon, and two
  // trailer fields stand between the last chunk and the empty line that ends the body.
  const std::string request = chunkedHead() + hex(half.size()) + ";name=value;flag\r\n" + half + "\r\n" +
                              hex(rest.size()) + " ; x=\"y\"\r\n" + rest + "\r\n" +
                              "0;last\r\nX-Checksum: abc\r\nX-Other: d\r\n\r\n";
  // Sent a few bytes at a time, so that every boundary falls inside a read somewhere.
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < request.size(); i += 5) pieces.push_back(request.substr(i, 5));
  std::string reply = roundTrip(port, pieces);
  EXPECT_EQ(protobufAnswer(reply), "ok");
  EXPECT_EQ(traceFiles().size(), 1u);
  EXPECT_EQ(storedSpans().size(), 2u);
}

TEST_F(OTLPReceiverFramingTest, ChunkedBodyOverTheCapIsRefusedWithoutReadingTheRest) {
  startReceiver();
  // The limit is on the de-chunked size: four full chunks fit, one byte more does not. The 413
  // comes before that byte (or the rest of the body) is sent.
  int fd = connectLoopback(port);
  ASSERT_GE(fd, 0);
  sendAll(fd, chunkedHead());
  // Four quarters add up to exactly the limit. The size lines and CRLFs around them do not count
  // towards it, or the fourth chunk would already be refused.
  const std::string quarter(kCap / 4, 'a');
  for (int i = 0; i < 4; ++i) sendAll(fd, hex(quarter.size()) + "\r\n" + quarter + "\r\n");
  // Just the size line of a fifth chunk is sent. The answer has to come from the announced size,
  // because the byte itself never follows.
  sendAll(fd, "1\r\n");
  std::string reply = readToEnd(fd, 1);
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 413 Payload Too Large");
  EXPECT_EQ(replyBody(reply), errorBody("Request too large"));
  EXPECT_TRUE(peerClosed(fd));
  ::close(fd);

  // One chunk that announces more than the cap is refused on its size line.
  reply = roundTrip(port, {chunkedHead() + hex(kCap + 1) + "\r\n"});
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 413 Payload Too Large");
  EXPECT_TRUE(traceFiles().empty());
}

TEST_F(OTLPReceiverFramingTest, MalformedChunkingIsABadRequestAndStoresNothing) {
  startReceiver();
  const std::string body = exportRequest(1);
  struct Case {
    const char* name;
    std::string chunks;
    // Set for bodies that are valid so far but stop early: closing the sending side tells the
    // receiver that no more will come. The other cases must be refused while the client still
    // holds its side open.
    bool halfClose;
  };
  // The size "2^64" is a 1 and sixteen zeros in hex, one more than 64 bits can hold; if it wrapped
  // to 0 it would pass for the last chunk. The endless size line has no CRLF at all, so it must be
  // refused for its length and not wait for a line end. The trailer case cuts off the final empty
  // line and adds a field, leaving the section open.
  const std::vector<Case> cases = {
      {"not hex", "zz\r\n" + body + "\r\n0\r\n\r\n", false},
      {"negative", "-5\r\nabcde\r\n0\r\n\r\n", false},
      {"2^64", "10000000000000000\r\n", false},
      {"no size", ";ext\r\n", false},
      {"missing CRLF after data", hex(body.size()) + "\r\n" + body + "XX0\r\n\r\n", false},
      {"ends inside a chunk", hex(body.size()) + "\r\n" + body.substr(0, body.size() / 2), true},
      {"ends before the last chunk", hex(body.size()) + "\r\n" + body + "\r\n", true},
      {"ends inside the trailers", chunked(body, 2).substr(0, chunked(body, 2).size() - 2) + "X-T: 1\r\n", true},
      {"endless size line", std::string(5'000, '0'), false},
  };
  for (const auto& c : cases) {
    std::string reply = roundTrip(port, {chunkedHead() + c.chunks}, c.halfClose);
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request") << c.name;
    EXPECT_EQ(replyBody(reply), errorBody("Malformed chunked body")) << c.name;
  }
  EXPECT_TRUE(traceFiles().empty());
}

TEST_F(OTLPReceiverFramingTest, ChunkedWinsOverALengthAndTheConnectionCloses) {
  startReceiver();
  const std::string body = exportRequest(3);
  // The length would cut the body short; the chunked coding frames it, and what follows is not
  // taken as a second request.
  std::string reply = roundTrip(port, {chunkedHead("Content-Length: 4\r\n") + chunked(body, 2) +
                                       post("[]", "Content-Type: application/json\r\n")});
  EXPECT_EQ(protobufAnswer(reply), "ok");
  // All three spans are stored, although a length of 4 would have ended the body after four bytes.
  EXPECT_EQ(storedSpans().size(), 3u);
  EXPECT_NE(reply.find("Connection: close\r\n"), std::string::npos);
  // The search starts at 1 to pass over the first status line, so a match would be a second reply,
  // made from the bytes after the chunked body.
  EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos);
}

TEST_F(OTLPReceiverFramingTest, ExpectContinueGetsTheInterimAnswerBeforeTheBody) {
  startReceiver();
  const std::string body = exportRequest(4);
  int fd = connectLoopback(port);
  ASSERT_GE(fd, 0);
  sendAll(fd, "POST /v1/traces HTTP/1.1\r\nContent-Type: application/x-protobuf\r\nExpect: 100-continue\r\n"
              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n");
  std::string interim;
  char c;
  // Reads one byte at a time and stops at the empty line, so nothing of the final reply is taken
  // from the socket. The 200-byte limit ends the loop if some longer reply arrives instead.
  while (interim.find("\r\n\r\n") == std::string::npos && interim.size() < 200 && ::recv(fd, &c, 1, 0) == 1) {
    interim.push_back(c);
  }
  EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
  sendAll(fd, body);
  std::string reply = readToEnd(fd, 1);
  EXPECT_EQ(protobufAnswer(reply), "ok");
  EXPECT_EQ(storedSpans().size(), 4u);
  ::close(fd);

  // Chunked bodies are waited for the same way.
  fd = connectLoopback(port);
  sendAll(fd, chunkedHead("Expect: 100-continue\r\n"));
  interim.clear();
  while (interim.find("\r\n\r\n") == std::string::npos && interim.size() < 200 && ::recv(fd, &c, 1, 0) == 1) {
    interim.push_back(c);
  }
  EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
  // Sent only after the interim answer was read, so a receiver that waited for the body first
  // would leave the loop above without its text.
  sendAll(fd, chunked(body, 3));
  EXPECT_EQ(statusLine(readToEnd(fd, 1)), "HTTP/1.1 200 OK");
  ::close(fd);
  EXPECT_EQ(traceFiles().size(), 2u);
}

TEST_F(OTLPReceiverFramingTest, ExpectContinueForARefusedHeadGetsTheFinalAnswerAtOnce) {
  startReceiver();
  struct Case {
    const char* name;
    std::string head;
    const char* status;
  };
  // Each head is refused for a different reason that can be known before the body: its announced
  // length of 4 MiB plus one byte, its path, or its method.
  const std::vector<Case> cases = {
      {"too large", "POST /v1/traces HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4194305\r\n\r\n",
       "HTTP/1.1 413 Payload Too Large"},
      {"wrong path", "POST /v1/logs HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 10\r\n\r\n",
       "HTTP/1.1 404 Not Found"},
      {"wrong method", "PUT /v1/traces HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 10\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
  };
  for (const auto& c : cases) {
    // No body is ever sent: the answer must not wait for one.
    int fd = connectLoopback(port);
    ASSERT_GE(fd, 0);
    sendAll(fd, c.head);
    std::string reply = readToEnd(fd, 1);
    EXPECT_EQ(statusLine(reply), c.status) << c.name;
    EXPECT_EQ(reply.find("100 Continue"), std::string::npos) << c.name;
    // The client may or may not send the body after a refusal, so the receiver could not tell
    // where a next request begins; the connection has to end here.
    EXPECT_TRUE(peerClosed(fd)) << c.name;
    ::close(fd);
  }
}

TEST_F(OTLPReceiverFramingTest, RequestsOnOneKeptAliveConnectionAreAnsweredInOrder) {
  startReceiver();
  int fd = connectLoopback(port);
  ASSERT_GE(fd, 0);
  // Sent together (pipelined), with sized, chunked and sized bodies. The sized ones name no
  // content type, so their JSON answers carry their counts; the chunked one is answered in protobuf.
  sendAll(fd, post(exportRequest(1, 1), "") + chunkedHead() + chunked(exportRequest(2, 2), 3) +
                  post(exportRequest(3, 3), ""));
  std::string replies = readToEnd(fd, 3);
  ASSERT_EQ(completeFinalReplies(replies).first, 3) << replies;
  // Each reply is found by something only it contains: the two JSON ones by their span counts, the
  // protobuf one by its content type. Their positions in the stream then show the order.
  std::size_t first = replies.find("Ingested 1 span(s)");
  std::size_t second = replies.find("Content-Type: application/x-protobuf\r\n");
  std::size_t third = replies.find("Ingested 3 span(s)");
  // npos is the largest value, so a missing first or second reply fails the comparisons below by
  // itself. A missing third would pass them and needs its own check.
  ASSERT_NE(third, std::string::npos) << replies;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(traceFiles().size(), 3u);
  // Still open for a fourth, after a pause.
  EXPECT_FALSE(peerClosed(fd, std::chrono::milliseconds(200)));
  sendAll(fd, post("[]", "Content-Type: application/json\r\n"));
  EXPECT_EQ(statusLine(readToEnd(fd, 1)), "HTTP/1.1 200 OK");
  ::close(fd);
}

TEST_F(OTLPReceiverFramingTest, PersistenceFollowsTheVersionAndConnectionHeader) {
  startReceiver();
  struct Case {
    const char* name;
    std::string request;
    bool staysOpen;
  };
  const std::string json = "Content-Type: application/json\r\n";
  // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless asked to stay, and a request
  // line without a version closes as well. "TE, Close" checks that the option is found within a
  // list and in any letter case. The refused route stays open because its two-byte body was
  // received in full, so the next request's start is known.
  const std::vector<Case> cases = {
      {"1.1 default", post("[]", json), true},
      {"1.1 close", post("[]", json + "Connection: close\r\n"), false},
      {"1.1 close among options", post("[]", json + "Connection: TE, Close\r\n"), false},
      {"1.0 default", "POST /v1/traces HTTP/1.0\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n[]",
       false},
      {"1.0 keep-alive",
       "POST /v1/traces HTTP/1.0\r\nConnection: keep-alive\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n[]",
       true},
      {"no version", "POST /v1/traces\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n[]", false},
      {"refused route stays open", post("[]", json, "/v1/metrics"), true},
  };
  for (const auto& c : cases) {
    int fd = connectLoopback(port);
    ASSERT_GE(fd, 0);
    sendAll(fd, c.request);
    std::string reply = readToEnd(fd, 1);
    EXPECT_NE(reply.find(c.staysOpen ? "Connection: keep-alive\r\n" : "Connection: close\r\n"), std::string::npos)
        << c.name << reply;
    // The header is a promise and this checks the socket itself. Staying open can only be shown by
    // waiting, so that wait is kept to 200 ms, while a close is given up to 5 s to arrive.
    EXPECT_EQ(peerClosed(fd, std::chrono::milliseconds(c.staysOpen ? 200 : 5'000)), !c.staysOpen) << c.name;
    ::close(fd);
  }
}

TEST_F(OTLPReceiverFramingTest, AnIdleKeptAliveConnectionGivesWayToANewClient) {
  OTLPReceiverConfiguration config;
  config.maxOpenConnections = 2;
  startReceiver(config);
  const std::string request = post("[]", "Content-Type: application/json\r\n");
  int older = connectLoopback(port);
  int newer = connectLoopback(port);
  ASSERT_GE(older, 0);
  ASSERT_GE(newer, 0);
  sendAll(older, request);
  // Reading this reply before the newer connection sends anything fixes which of the two has been
  // idle longer.
  ASSERT_EQ(statusLine(readToEnd(older, 1)), "HTTP/1.1 200 OK");
  sendAll(newer, request);
  ASSERT_EQ(statusLine(readToEnd(newer, 1)), "HTTP/1.1 200 OK");
  // Both idle now; a third client takes the slot of the one idle the longest.
  EXPECT_EQ(statusLine(roundTrip(port, {post("[]", "Content-Type: application/json\r\nConnection: close\r\n")})),
            "HTTP/1.1 200 OK");
  EXPECT_TRUE(peerClosed(older));
  EXPECT_FALSE(peerClosed(newer, std::chrono::milliseconds(200)));
  ::close(older);
  ::close(newer);
}

TEST_F(OTLPReceiverFramingTest, ConnectionsInsideARequestAreNotTakenForIdle) {
  OTLPReceiverConfiguration config;
  config.maxOpenConnections = 1;
  startReceiver(config);
  int busy = connectLoopback(port);
  ASSERT_GE(busy, 0);
  // One byte of a two-byte body: the connection holds the only slot and is in the middle of a
  // request, so it must not be dropped in favour of a new client.
  sendAll(busy, "POST /v1/traces HTTP/1.1\r\nContent-Length: 2\r\n\r\n[");
  std::string refused;
  // A new client is tried up to 50 times until one reads a 503, so a single attempt that ends
  // without that reply does not fail the test.
  for (int attempt = 0; attempt < 50 && refused.find("503") == std::string::npos; ++attempt) {
    refused = roundTrip(port, {post("[]", "Content-Type: application/json\r\n")});
  }
  EXPECT_EQ(statusLine(refused), "HTTP/1.1 503 Service Unavailable");
  // Completes the body to "[]". The 200 shows that the refused clients did not disturb the request
  // in progress.
  sendAll(busy, "]");
  EXPECT_EQ(statusLine(readToEnd(busy, 1)), "HTTP/1.1 200 OK");
  ::close(busy);
}

TEST_F(OTLPReceiverFramingTest, IdleAndDeadlineLimitsHoldOnKeptAliveConnections) {
  OTLPReceiverConfiguration config;
  // The idle limit is half the deadline, so the two can be told apart: a silent connection meets
  // the first, and one that keeps sending can meet only the second.
  config.idleReadTimeout = std::chrono::milliseconds(300);
  config.requestDeadline = std::chrono::milliseconds(600);
  startReceiver(config);
  // Idle after a reply: closed without another.
  int fd = connectLoopback(port);
  ASSERT_GE(fd, 0);
  sendAll(fd, post("[]", "Content-Type: application/json\r\n"));
  ASSERT_EQ(statusLine(readToEnd(fd, 1)), "HTTP/1.1 200 OK");
  EXPECT_TRUE(peerClosed(fd));
  ::close(fd);

  // A second request trickled a byte at a time, never idle long, still meets the deadline.
  fd = connectLoopback(port);
  sendAll(fd, post("[]", "Content-Type: application/json\r\n"));
  ASSERT_EQ(statusLine(readToEnd(fd, 1)), "HTTP/1.1 200 OK");
  std::string reply;
  // The head has no final empty line, so it can never become a complete request that would be
  // answered before the deadline.
  const std::string slow = "POST /v1/traces HTTP/1.1\r\nX-Slow: " + std::string(200, 'a');
  for (std::size_t i = 0; i < slow.size() && reply.empty(); ++i) {
    sendAll(fd, slow.substr(i, 1));
    pollfd p{fd, POLLIN, 0};
    // The poll is both the pause between bytes and the watch for a reply. Each pause is at most
    // 100 ms, below the 300 ms idle limit, so the 600 ms deadline ends the request after a handful
    // of bytes, long before the 234 bytes run out.
    if (::poll(&p, 1, 100) > 0) reply = readToEnd(fd, 1);
  }
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 408 Request Timeout");
  EXPECT_EQ(replyBody(reply), errorBody("Request timed out"));
  ::close(fd);
}

TEST_F(OTLPReceiverFramingTest, GzipAndDeflateJsonBodiesAreDecodedUnderTheCaps) {
  startReceiver();
  tk::TelemetrySpan span;
  span.traceId = {7, 8};
  span.spanId = {9};
  span.name = "compressed-json";
  span.hasEnded = true;
  const std::string array = *tk::encodeTelemetrySpans({span});
  // The ids are in upper-case hex here, which the decoder must accept as well as lower case.
  const std::string otlp = R"({"resourceSpans":[{"scopeSpans":[{"spans":[{"traceId":"5B8EFFF798038103D269B633813FC60C",)"
                           R"("spanId":"EEE19B7EC3C1B174","name":"otlp-json","startTimeUnixNano":"1","endTimeUnixNano":"2"}]}]}]})";
  struct Case {
    const char* name;
    std::string body;
    std::string encoding;
    // Empty stands for a case that must be refused; the loop then checks the status and the start
    // of the message instead of the whole body.
    std::string message;
  };
  const std::vector<Case> cases = {
      {"gzip array", gzip(array), "gzip", R"j({"status":"ok","message":"Ingested 1 span(s)"})j"},
      {"gzip export", gzip(otlp), "gzip", R"j({"status":"ok","message":"Ingested 1 span(s)"})j"},
      {"deflate export", deflateData(otlp, 15), "deflate", R"j({"status":"ok","message":"Ingested 1 span(s)"})j"},
      {"not gzip", "plain", "gzip", ""},
      {"unknown coding", array, "br", ""},
  };
  for (const auto& c : cases) {
    std::string reply = roundTrip(
        port, {post(c.body, "Content-Type: application/json\r\nContent-Encoding: " + c.encoding + "\r\n")});
    if (c.message.empty()) {
      EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request") << c.name;
      EXPECT_TRUE(replyBody(reply).starts_with(R"({"status":"error","message":"Failed to decode spans: )")) << reply;
    } else {
      EXPECT_EQ(replyBody(reply), c.message) << c.name;
    }
  }
  auto spans = storedSpans();
  // Three of the five cases succeed with one span each, so a refused one that left something
  // behind would raise the count.
  ASSERT_EQ(spans.size(), 3u);

  // A bomb: a small body that inflates past the decompressed cap is refused, nothing stored.
  const std::string bomb = gzip("[" + std::string(60'000'000, ' ') + "]");
  // The compressed body must be under the receive limit, or the refusal would be for that and the
  // test would prove nothing about decompression.
  ASSERT_LT(bomb.size(), kCap);
  std::string reply = roundTrip(port, {post(bomb, "Content-Type: application/json\r\nContent-Encoding: gzip\r\n")});
  EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(storedSpans().size(), 3u);
}

TEST_F(OTLPReceiverFramingTest, CurlWithATwoMegabyteBodyGetsTheInterimAnswer) {
  if (std::system("command -v curl >/dev/null 2>&1") != 0) GTEST_SKIP() << "curl is not installed";
  startReceiver();
  const auto body = dir.path() / "big.pb";
  const auto trace = dir.path() / "curl.log";
  const auto out = dir.path() / "reply.json";
  {
    std::string bytes = exportRequest(20'000);
    // Both bounds matter: the body must be large enough for curl to ask before sending, yet small
    // enough to be accepted.
    ASSERT_GT(bytes.size(), 2'000'000u);
    ASSERT_LT(bytes.size(), kCap);
    FILE* f = std::fopen(body.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // curl asks for 100-continue before a body this large; without the interim answer it would
  // wait its time-out before sending.
  const std::string command = "curl -s -v --max-time 60 -o '" + out.string() + "' -H 'Content-Type: application/x-protobuf' "
                              "--data-binary @'" + body.string() + "' http://127.0.0.1:" + std::to_string(port) +
                              "/v1/traces 2>'" + trace.string() + "'";
  // curl exits with 0 for an HTTP error status too, so this shows only that the transfer finished.
  // The status is checked in the verbose log, which curl writes to stderr and the command sends to
  // a file.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string log = readFile(trace);
  EXPECT_NE(log.find("Expect: 100-continue"), std::string::npos) << log;
  EXPECT_NE(log.find("HTTP/1.1 100 Continue"), std::string::npos) << log;
  EXPECT_NE(log.find("HTTP/1.1 200 OK"), std::string::npos) << log;
  // Full success in protobuf is the empty ExportTraceServiceResponse.
  EXPECT_NE(log.find("< Content-Type: application/x-protobuf"), std::string::npos) << log;
  EXPECT_EQ(readFile(out), "");
  EXPECT_EQ(traceFiles().size(), 1u);
  EXPECT_EQ(storedSpans().size(), 20000u);
}

// Feeds bytes straight to exchange, with no socket and without starting the receiver, so the
// replies can be compared as whole strings.
TEST(OTLPReceiverExchange, RepliesFollowTheBytesOfOneConnection) {
  TempDir dir;
  OTLPReceiverConfiguration config;
  config.tracesDirectoryURL = dir.path();
  platform::concurrency::ManualExecutor main;
  auto receiver = OTLPReceiver::make(config, {&main, nullptr, [](std::string) {}});
  const std::string json = "Content-Type: application/json\r\n";
  // Two complete requests and the start of a third. The input counts as ended after it, so the
  // unfinished "GET /" is answered with a 400 and not waited for.
  auto replies = receiver->exchange(post("[]", json) + post("[]", json + "Expect: 100-continue\r\n") + "GET /");
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0], OTLPReceiver::keepingAlive(OTLPReceiver::successResponse("No spans to ingest")));
  // The body came with the head, so no interim answer was needed.
  EXPECT_EQ(replies[1], replies[0]);
  EXPECT_EQ(replies[2], OTLPReceiver::errorResponse(400, "Incomplete request"));

  // With false the input is not taken as ended: the missing body is no error yet, and the interim
  // answer is the only reply.
  replies = receiver->exchange("POST /v1/traces HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n", false);
  EXPECT_EQ(replies, std::vector<std::string>{std::string(OTLPReceiver::kContinueReply)});
  main.runUntilIdle();
}

}  // namespace
}  // namespace skorvel
