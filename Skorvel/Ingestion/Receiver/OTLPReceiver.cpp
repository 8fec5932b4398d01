/*
 * Accepts OTLP trace exports over HTTP, stores their spans in trace files and passes the payloads
 * on to configured endpoints. Bytes read from a socket go into the connection's framer; a complete
 * request is handed to a shared worker pool, which decodes, stores and forwards it, and the reply
 * is posted back to queue_ to be sent. Connection state is changed from the listener's callbacks
 * and from jobs on queue_, not by the workers, and the next request of a connection is taken up
 * only after the reply to the one before. Callbacks hold the receiver weakly, so it can be
 * released while work is pending.
 */
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/LogField.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Services/FreeMemory.h"
#include "Skorvel/Ingestion/Receiver/FreeMemoryPacer.h"
#include "ZolvaTraceKit/AttributeTextSlabs.h"
#include "ZolvaTraceKit/OTLPDecompressor.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace skorvel {

namespace tk = zolva::tracekit;
namespace ps = platform::services;
namespace pc = platform::concurrency;
namespace pf = platform::foundation;

// What the receiver knows about one socket. Pending reads and sends hold it strongly while it owns
// the socket object that holds them, a cycle that ends when `connection` is moved out or reset.
struct OTLPReceiver::Connection {
  std::shared_ptr<ps::TcpConnection> connection;
  HTTPRequestFramer framer;
  // Bumped by every read; an idle check that finds another value has been overtaken.
  std::uint64_t readGeneration = 0;
  // Bumped when a request starts arriving and when it is complete, for the deadline check.
  std::uint64_t requestGeneration = 0;
  // The pending idle check and request deadline (0: none). Each is withdrawn once overtaken: left
  // to lapse, every read and request would keep a timer, and the connection's memory, for the
  // whole delay (at a thousand requests a second, tens of thousands of them).
  pc::DelayedJobId idleCheck = 0;
  pc::DelayedJobId deadlineCheck = 0;
  std::uint64_t idleKey = 0;  // its entry among the idle connections, 0 when not idle
  // Set once, by closeConnection. Callbacks that arrive later test it and leave the connection
  // alone.
  bool closed = false;
};

namespace {

std::string_view reasonPhrase(int code) {
  switch (code) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// Every reply is first written as the last one of its connection; keepingAlive rewrites that
// header when the socket stays open. Content-Length counts the bytes of the encoded body.
std::string reply(std::string_view statusLine, const OTLPReplyBody& body) {
  return fmt::format("HTTP/1.1 {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                     statusLine, body.contentType, body.bytes.size(), body.bytes);
}

// Must match, line breaks included, what reply() writes. If the two differed, keepingAlive would
// find nothing to replace and would announce a close on a socket that stays open.
constexpr std::string_view kCloseHeader = "\r\nConnection: close\r\n";

bool holdsLineBreakOrNul(std::string_view value) {
  // The explicit length 3 keeps the NUL in the set; built from the literal alone, the view would
  // end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}


// `valid` is set last, so a URL refused halfway may leave some of the other fields filled. Read
// them only when it is true.
struct ParsedURL {
  std::string scheme;    // lower case
  std::string host;      // lower case, without brackets
  std::optional<std::uint16_t> port;
  bool valid = false;
};

ParsedURL parseURL(std::string_view url) {
  ParsedURL out;
  std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return out;
  out.scheme = pf::lowercased(url.substr(0, schemeEnd));
  std::string_view rest = url.substr(schemeEnd + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // The last '@' ends the user part, since a password may itself contain one.
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view portText;
  // Brackets are handled first because an IPv6 address is full of colons, and the search for the
  // last colon would take its final group for a port.
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return out;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return out;
      portText = after.substr(1);
    }
  } else if (std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    portText = authority.substr(colon + 1);
  }
  if (host.empty()) return out;
  out.host = pf::lowercased(host);
  // "host:" with nothing after the colon is accepted and leaves the port unset, so the caller's
  // default for the scheme applies. Text that is not a number, or a number such as 70000, makes
  // the URL invalid.
  if (!portText.empty()) {
    auto p = pf::parseUInt64(portText);
    if (!p || *p > 65535) return out;
    out.port = static_cast<std::uint16_t>(*p);
  }
  out.valid = true;
  return out;
}

// Decoding is work for the cores, storing mostly waits for the disk: more threads than cores let
// the flushes of many requests overlap. Process-wide, so that no receiver ever joins the thread it
// is released on.
pc::WorkerPool& requestWorkers() {
  // Two cores give 16, raised to 32; six give 48; sixteen give 128, lowered to 64.
  // hardware_concurrency() may return 0 when the count is unknown, and the lower bound covers that
  // as well.
  static pc::WorkerPool pool(std::clamp(8u * std::thread::hardware_concurrency(), 32u, 64u));
  return pool;
}

// Request jobs allocate on many pool threads, each freeing into an arena of its own; handing the
// free pages back after each burst (and now and then under steady load) keeps resident memory at
// what the receiver holds, not at its busiest moment.
FreeMemoryPacer& requestMemoryPacer() {
  static FreeMemoryPacer pacer(std::chrono::seconds(1), std::chrono::seconds(10));
  return pacer;
}

// Compares text and resolves no names. The host must come as parseURL leaves it, in lower case and
// without brackets.
bool isLocalHostName(std::string_view host) {
  if (host == "localhost" || host == "localhost." || host == "::1" || host == "0.0.0.0" || host == "::" ||
      host == "0:0:0:0:0:0:0:1") {
    return true;
  }
  return host.starts_with("127.");
}

}  // namespace

// A negative file limit becomes 0 before the cast, which would otherwise turn it into an enormous
// size.
OTLPReceiver::OTLPReceiver(OTLPReceiverConfiguration configuration, OTLPReceiverEnvironment environment)
    : configuration_(std::move(configuration)),
      environment_(std::move(environment)),
      richOTLPDecoder_(RichOTLPRequestDecoder::Limits{10'485'760, 52'428'800}),
      otlpDecoder_(tk::OTLPRequestDecoder::Limits::defaults()),
      queue_("com.zolva.otlp-receiver"),
      fileWriter_(configuration_.tracesDirectoryURL,
                  static_cast<std::size_t>(std::max<std::int64_t>(configuration_.maxTraceFileBytes, 0))) {}

// weak_from_this() works only on an object that a shared_ptr owns, and start() and the callbacks
// depend on it, so receivers are created here.
std::shared_ptr<OTLPReceiver> OTLPReceiver::make(OTLPReceiverConfiguration configuration,
                                                 OTLPReceiverEnvironment environment) {
  return std::shared_ptr<OTLPReceiver>(new OTLPReceiver(std::move(configuration), std::move(environment)));
}

// By now no weak reference can be locked, so callbacks still arriving during stop() find no
// receiver and only let go of their connection.
OTLPReceiver::~OTLPReceiver() { stop(); }

// Success means that the listener was handed its work, not that the port is open. That is reported
// later through onLifecycleStateChange as ready or failed, and isRunning() stays false until the
// ready event.
std::expected<void, OTLPReceiverStartError> OTLPReceiver::start() {
  std::unique_ptr<ps::TcpListener> listener = ps::TcpListener::make();
  if (!listener) return std::unexpected(OTLPReceiverStartError{"The listener could not be created."});
  ps::TcpListenerOptions options;
  options.scope = configuration_.bindAllAddresses ? ps::TcpListenerOptions::Scope::allInterfaces
                                                  : ps::TcpListenerOptions::Scope::loopback;
  options.port = configuration_.port;

  // The receiver owns the listener and the listener owns these callbacks; a strong reference in
  // them would keep the receiver alive forever.
  std::weak_ptr<OTLPReceiver> weak = weak_from_this();
  const std::uint16_t configuredPort = configuration_.port;
  auto onState = [weak, configuredPort](const ps::TcpListenerEvent& event) {
    auto self = weak.lock();
    if (!self) return;
    pc::Executor& main = self->environment_.mainExecutor ? *self->environment_.mainExecutor : pc::mainExecutor();
    auto log = self->environment_.writeLogLine;
    switch (event.kind) {
      case ps::TcpListenerEvent::Kind::ready: {
        // The port the listener reports wins; the configured one stands in when the event carries
        // 0.
        const std::uint16_t port = event.port != 0 ? event.port : configuredPort;
        // Stored before ready_, so a thread that sees isRunning() return true also reads the right
        // port from boundPort().
        self->boundPort_ = port;
        self->ready_ = true;
        // The log function is copied into the job, so the line is written even if the receiver is
        // gone by then; the state callback is called only while it still exists.
        main.post([weak, log, port] {
          std::string line = fmt::format("[INFO] otlp.receiver started on port {}", port);
          if (log) log(line); else std::fprintf(stderr, "%s\n", line.c_str());
          if (auto receiver = weak.lock(); receiver && receiver->onLifecycleStateChange) {
            receiver->onLifecycleStateChange(LifecycleState::ready(port));
          }
        });
        break;
      }
      case ps::TcpListenerEvent::Kind::failed: {
        self->ready_ = false;
        std::string message(event.error ? ps::description(*event.error) : ps::description(ps::TcpError::failed));
        main.post([weak, log, configuredPort, message] {
          std::string line = "[ERROR] otlp.receiver failed: " + message;
          if (log) log(line); else std::fprintf(stderr, "%s\n", line.c_str());
          if (auto receiver = weak.lock(); receiver && receiver->onLifecycleStateChange) {
            receiver->onLifecycleStateChange(LifecycleState::failed(configuredPort, message));
          }
        });
        break;
      }
      case ps::TcpListenerEvent::Kind::cancelled: break;
    }
  };
  auto onConnection = [weak](std::shared_ptr<ps::TcpConnection> connection) {
    if (auto self = weak.lock()) {
      self->handleConnection(std::move(connection));
    } else {
      // A client accepted while the receiver is going away has nobody to serve it, so its socket
      // is closed at once.
      connection->cancel();
    }
  };

  // Taken before the move below, which leaves `listener` empty.
  ps::TcpListener* raw = listener.get();
  {
    std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
  }
  raw->start(options, queue_, std::move(onState), std::move(onConnection));
  return {};
}

// May be called repeatedly, as the destructor does after an explicit stop. The listener is moved
// out under the lock, so one caller gets it and the rest return early, and the wait for its I/O
// thread happens with the mutex free.
void OTLPReceiver::stop() {
  std::unique_ptr<ps::TcpListener> listener;
  {
    std::lock_guard lock(listenerMutex_);
    listener = std::move(listener_);
  }
  // Both flags change before the listener is cancelled. Callbacks set off by the cancellation then
  // see stopped_ and neither log the broken reads as errors nor cancel their sockets again.
  ready_ = false;
  stopped_ = true;
  if (!listener) return;
  // Closes every open connection; destroying it waits for its I/O thread, so nothing of it
  // outlives this call.
  listener->cancel();
  listener.reset();
  // The parsers kept warm for the next request are not needed while nothing arrives.
  tk::releaseIdleJsonParsers();
}

// Needs the ready event as well as a listener; isStarted() is already true between start() and
// that event, and stays true after a failed one until stop().
bool OTLPReceiver::isRunning() const {
  std::lock_guard lock(listenerMutex_);
  return listener_ != nullptr && ready_.load();
}

bool OTLPReceiver::isStarted() const {
  std::lock_guard lock(listenerMutex_);
  return listener_ != nullptr;
}

std::uint16_t OTLPReceiver::boundPort() const { return boundPort_.load(); }

void OTLPReceiver::postLogLine(std::string line) {
  pc::Executor& main = environment_.mainExecutor ? *environment_.mainExecutor : pc::mainExecutor();
  main.post([log = environment_.writeLogLine, line = std::move(line)] {
    if (log) log(line); else std::fprintf(stderr, "%s\n", line.c_str());
  });
}

void OTLPReceiver::postTracesReceived() {
  pc::Executor& main = environment_.mainExecutor ? *environment_.mainExecutor : pc::mainExecutor();
  // The callback is looked up when the job runs on the main executor, not when it is posted, so
  // the one set at that moment is called.
  main.post([weak = weak_from_this()] {
    if (auto self = weak.lock(); self && self->onTracesReceived) self->onTracesReceived();
  });
}

// MARK: connections

void OTLPReceiver::handleConnection(std::shared_ptr<ps::TcpConnection> tcp) {
  // With a limit of 100 and 100 open, closing an idle connection brings the count to 99 and the
  // newcomer makes it 100 again. With none idle the count becomes 101 and the newcomer is answered
  // 503. It is counted all the same, because closeConnection takes one off for refused connections
  // too.
  auto connection = std::make_shared<Connection>();
  connection->connection = std::move(tcp);
  // An idle kept-alive connection never holds the slot a new client needs.
  if (openConnections_ >= configuration_.maxOpenConnections) closeOldestIdleConnection();
  ++openConnections_;
  if (openConnections_ > configuration_.maxOpenConnections) {
    sendResponse(connection, errorResponse(503, "Too many open connections"));
    return;
  }
  receiveHTTPRequest(connection);
}

void OTLPReceiver::withdraw(pc::DelayedJobId& check) {
  // The id is set to 0 before the cancellation, so withdrawing twice does nothing the second time.
  if (check != 0) queue_.cancelDelayed(std::exchange(check, 0));
}

// The one place where a connection ends. The `closed` test makes further calls harmless, which
// matters because a timer, a read and a send may each ask for it and openConnections_ must go down
// only once. Pass false for cancelSocket when the socket is already closed.
void OTLPReceiver::closeConnection(const std::shared_ptr<Connection>& connection, bool cancelSocket) {
  if (connection->closed) return;
  connection->closed = true;
  withdraw(connection->idleCheck);
  withdraw(connection->deadlineCheck);
  unmarkIdle(*connection);
  // Dropping our reference breaks the cycle through the completion the connection still holds.
  auto tcp = std::move(connection->connection);
  // Once stopped, the listener has closed its connections and takes no more work.
  if (tcp && cancelSocket && !stopped_) tcp->cancel();
  --openConnections_;
}

void OTLPReceiver::markIdle(const std::shared_ptr<Connection>& connection) {
  // A connection already marked keeps its key and with it its place in the queue. Keys only grow,
  // and closeOldestIdleConnection relies on that when it takes the first entry as the oldest; 0 is
  // kept for "not idle".
  if (connection->idleKey != 0) return;
  connection->idleKey = nextIdleKey_++;
  idleConnections_.emplace(connection->idleKey, connection);
}

void OTLPReceiver::unmarkIdle(Connection& connection) {
  if (connection.idleKey == 0) return;
  idleConnections_.erase(connection.idleKey);
  connection.idleKey = 0;
}

bool OTLPReceiver::closeOldestIdleConnection() {
  // Entries are weak, so some may belong to connections that are gone or closed. These are dropped
  // without counting as a freed slot, and the search goes on to the next.
  while (!idleConnections_.empty()) {
    auto oldest = idleConnections_.begin()->second.lock();
    idleConnections_.erase(idleConnections_.begin());
    if (!oldest || oldest->closed) continue;
    // The entry is erased already; clearing the key keeps unmarkIdle, called from closeConnection,
    // from looking for it again.
    oldest->idleKey = 0;
    closeConnection(oldest);
    return true;
  }
  return false;
}

// Restarted by every read, so it measures silence, not the length of a request. A timeout of zero
// or less turns it off.
void OTLPReceiver::armIdleTimer(const std::shared_ptr<Connection>& connection) {
  withdraw(connection->idleCheck);
  if (configuration_.idleReadTimeout.count() <= 0) return;
  const std::uint64_t generation = ++connection->readGeneration;
  // The generation still decides: a check already due may be on its way when it is withdrawn.
  connection->idleCheck = queue_.postAfter(
      configuration_.idleReadTimeout,
      [weak = weak_from_this(), weakConnection = std::weak_ptr<Connection>(connection), generation] {
        auto self = weak.lock();
        auto c = weakConnection.lock();
        // If this check was armed as generation 5 and another read has begun since, the connection
        // stands at 6 and the late check does nothing.
        if (self && c && c->readGeneration == generation) {
          // This job is the pending check, so its id is cleared before closeConnection would try
          // to cancel it.
          c->idleCheck = 0;
          self->closeConnection(c);
        }
      });
}

void OTLPReceiver::armRequestDeadline(const std::shared_ptr<Connection>& connection) {
  withdraw(connection->deadlineCheck);
  // Raised even when the deadline is turned off, because receiveHTTPRequest takes a value other
  // than 0 as the sign that the connection has already sent something.
  const std::uint64_t generation = ++connection->requestGeneration;
  if (configuration_.requestDeadline.count() <= 0) return;
  connection->deadlineCheck = queue_.postAfter(
      configuration_.requestDeadline,
      [weak = weak_from_this(), weakConnection = std::weak_ptr<Connection>(connection), generation] {
        auto self = weak.lock();
        auto c = weakConnection.lock();
        if (!self || !c || c->closed || c->requestGeneration != generation) return;
        c->deadlineCheck = 0;
        // Unlike the idle check, which closes silently, an overdue request is told why. Reads that
        // trickle in renew the idle timer but not this one, so a slow sender cannot hold its slot
        // without end.
        self->sendResponse(c, errorResponse(408, "Request timed out"));
      });
}

void OTLPReceiver::receiveHTTPRequest(std::shared_ptr<Connection> connection) {
  // One turn of the reading loop: wait for bytes, give them to the framer, then let advance()
  // decide whether to read again, answer or close.
  armIdleTimer(connection);
  // Between requests the connection is idle: it gives way to a new client when slots run out.
  if (connection->framer.isBetweenRequests() && connection->requestGeneration != 0) markIdle(connection);
  std::weak_ptr<OTLPReceiver> weak = weak_from_this();
  // Small requests are read in small pieces (a read's buffer is allocated at its full size); the
  // piece grows with what has arrived, up to the largest read.
  const std::size_t maximum =
      std::clamp<std::size_t>(connection->framer.unreadBytes(), 65'536, kMaxReadBytes);
  connection->connection->receive(1, maximum, [weak, connection](ps::TcpReceiveResult result) {
    auto self = weak.lock();
    if (!self) {
      // Without a receiver nobody will call closeConnection, so the cycle between the connection
      // and this completion is broken here.
      connection->connection.reset();
      return;
    }
    if (connection->closed) return;
    self->unmarkIdle(*connection);
    // Asked before the new bytes are appended, since they may start a request and change the
    // answer. Both the error handling and the deadline need the state as it was while waiting.
    const bool betweenRequests = connection->framer.isBetweenRequests();
    if (result.error) {
      // A peer that drops a kept-alive connection between requests loses nothing.
      if (self->stopped_ || (betweenRequests && result.data.empty())) {
        self->closeConnection(connection, !self->stopped_);
        return;
      }
      self->postLogLine(std::string("[ERROR] otlp.receiver connection error: ") +
                        std::string(ps::description(*result.error)));
      self->closeConnection(connection);
      return;
    }
    // The deadline runs from the first bytes of a request; later pieces of the same request do not
    // move it.
    if (betweenRequests && !result.data.empty()) self->armRequestDeadline(connection);
    connection->framer.append(result.data);
    if (result.isComplete) connection->framer.finish();
    self->advance(connection);
  });
}

void OTLPReceiver::advance(const std::shared_ptr<Connection>& connection) {
  // Takes one step from the framer and acts on it. It runs again after an interim or kept-alive
  // reply has been sent, so bytes that arrived early are used up before the socket is read again.
  HTTPRequestFramer::Step step = connection->framer.next();
  if (std::holds_alternative<HTTPRequestFramer::Continue>(step)) {
    std::weak_ptr<OTLPReceiver> weak = weak_from_this();
    connection->connection->send(std::string(kContinueReply), false,
                                 [weak, connection](std::optional<ps::TcpError> error) {
                                   auto self = weak.lock();
                                   if (!self) {
                                     connection->connection.reset();
                                   } else if (!connection->closed) {
                                     // The rest of the request may already be in the framer, so
                                     // the next step is tried before any further read.
                                     if (error) self->closeConnection(connection); else self->advance(connection);
                                   }
                                 });
  } else if (auto* request = std::get_if<HTTPRequestFramer::Request>(&step)) {
    // Withdrawing alone would not do: a deadline check already on its way is stopped by the
    // changed number.
    ++connection->requestGeneration;  // complete: the deadline no longer applies
    withdraw(connection->deadlineCheck);
    dispatchRequest(connection, std::move(*request));
  } else if (auto* rejection = std::get_if<HTTPRequestFramer::Reject>(&step)) {
    sendResponse(connection, replyTo(*rejection));
  } else if (connection->framer.isFinished()) {
    closeConnection(connection);  // the peer is done between requests
  } else {
    receiveHTTPRequest(connection);
  }
}

// If a peer sends two requests together and then finishes, the first reply keeps the connection,
// because the second request is still unread; after the second nothing is left and its reply is
// the last.
bool OTLPReceiver::keepsAlive(const HTTPRequestFramer::Request& request, const HTTPRequestFramer& framer) {
  // A peer that has finished sending, with nothing of it left unanswered, gets its reply as the last.
  return request.keepAlive && !(framer.isFinished() && framer.unreadBytes() == 0);
}

void OTLPReceiver::dispatchRequest(const std::shared_ptr<Connection>& connection, HTTPRequestFramer::Request request) {
  // No more reads: the idle check must not close the connection while its request is processed.
  ++connection->readGeneration;
  withdraw(connection->idleCheck);
  // Decided here, while the framer is at hand; the worker gets only the result and never touches
  // the framer.
  const bool keepAlive = keepsAlive(request, connection->framer) && !stopped_;
  // Counted before the job is posted, so requests waiting for a thread count as under way. The
  // matching requestEnded is the job's last step, also when the receiver is gone.
  requestMemoryPacer().requestStarted();
  requestWorkers().post([weak = weak_from_this(), connection, request = std::move(request), keepAlive] {
    if (auto self = weak.lock()) {
      std::string response = self->replyTo(request, keepAlive);
      // Connection state belongs to queue_, so the worker only builds the text and the sending
      // happens there. The connection may have been closed in the meantime, hence the test before
      // the send.
      self->queue_.post([weak, connection, response = std::move(response), keepAlive]() mutable {
        if (auto self = weak.lock()) {
          if (!connection->closed) self->sendResponse(connection, std::move(response), !keepAlive);
        } else {
          connection->connection.reset();
        }
      });
    }
    // The request's decoded spans are gone by now; their texts' slab goes with them instead of
    // staying with this thread, which may idle for long (64 such threads held 2 MB after a stop).
    tk::releaseThreadTextSlab();
    if (requestMemoryPacer().requestEnded(FreeMemoryPacer::Clock::now())) ps::returnFreeMemoryToSystem();
  });
}

// A final reply closes the socket once it is written. After any other the framer is asked for the
// next step, which keeps the replies in the order of the requests.
void OTLPReceiver::sendResponse(std::shared_ptr<Connection> connection, std::string response, bool isFinal) {
  // Nothing is read while the reply goes out, so a pending idle check must not mistake that for
  // silence and cut the reply off.
  ++connection->readGeneration;
  withdraw(connection->idleCheck);
  std::weak_ptr<OTLPReceiver> weak = weak_from_this();
  connection->connection->send(std::move(response), isFinal,
                               [weak, connection, isFinal](std::optional<ps::TcpError> error) {
                                 auto self = weak.lock();
                                 if (!self) {
                                   connection->connection.reset();
                                 } else if (isFinal) {
                                   // The final write closed the socket already.
                                   self->closeConnection(connection, false);
                                 } else if (!connection->closed) {
                                   if (error) self->closeConnection(connection); else self->advance(connection);
                                 }
                               });
}

// MARK: framing

std::optional<std::size_t> OTLPReceiver::findHTTPHeaderEnd(std::string_view buffer) {
  if (buffer.size() < 4) return std::nullopt;
  std::size_t pos = buffer.find("\r\n\r\n");
  if (pos == std::string_view::npos) return std::nullopt;
  // The position of the blank line's first byte, so the body starts four bytes later: for "GET /
  // HTTP/1.1" followed by the blank line this is 14 and the body begins at 18.
  return pos;
}

std::string OTLPReceiver::replyTo(const HTTPRequestFramer::Request& request, bool keepAlive) {
  std::string response = processRequest(request.method, request.path, request.headers, request.body);
  return keepAlive ? keepingAlive(std::move(response)) : response;
}

std::string OTLPReceiver::replyTo(const HTTPRequestFramer::Reject& rejection) {
  return errorResponse(rejection.status, rejection.message);
}

// Answers one request held in a buffer, without a socket but with the full effect: the spans are
// stored and forwarded. An empty result means that more bytes are needed.
std::optional<std::string> OTLPReceiver::tryParseAndRespond(std::string_view buffer) {
  HTTPRequestFramer framer;
  framer.append(buffer);
  // Two steps are enough: the first may be the interim "continue" step, the second then brings the
  // request or its rejection.
  for (int step = 0; step < 2; ++step) {
    HTTPRequestFramer::Step next = framer.next();
    if (auto* request = std::get_if<HTTPRequestFramer::Request>(&next)) return replyTo(*request, false);
    if (auto* rejection = std::get_if<HTTPRequestFramer::Reject>(&next)) return replyTo(*rejection);
    if (!std::holds_alternative<HTTPRequestFramer::Continue>(next)) break;
  }
  return std::nullopt;
}

// Plays a whole byte stream through the framer and collects the replies a connection would send,
// interim ones included. It ends at the first reply that closes, at a rejection, or when the
// framer needs more bytes.
std::vector<std::string> OTLPReceiver::exchange(std::string_view bytes, bool peerFinished) {
  HTTPRequestFramer framer;
  framer.append(bytes);
  if (peerFinished) framer.finish();
  std::vector<std::string> replies;
  // Each step consumes bytes or ends the exchange, so the loop is bounded by the input.
  for (std::size_t round = 0; round <= bytes.size() + 1; ++round) {
    HTTPRequestFramer::Step step = framer.next();
    if (std::holds_alternative<HTTPRequestFramer::Continue>(step)) {
      replies.emplace_back(kContinueReply);
    } else if (auto* request = std::get_if<HTTPRequestFramer::Request>(&step)) {
      const bool keepAlive = keepsAlive(*request, framer);
      replies.push_back(replyTo(*request, keepAlive));
      if (!keepAlive) break;
    } else {
      if (auto* rejection = std::get_if<HTTPRequestFramer::Reject>(&step)) replies.push_back(replyTo(*rejection));
      break;
    }
  }
  return replies;
}

// MARK: routing and decoding

std::string OTLPReceiver::processRequest(std::string_view method, std::string_view path, const Headers& headers,
                                         std::string_view body) {
  std::string contentType;
  if (auto it = headers.find("content-type"); it != headers.end()) contentType = pf::lowercased(it->second);
  // Exporters read the reply in the encoding they sent.
  const OTLPReplyEncoding encoding = OTLPReplyBody::encodingFor(contentType);
  // The route is checked before the body is looked at, so a wrong path or method costs no
  // decoding.
  if (auto refusal = tracesRouteRejection(method, path)) return errorResponse(refusal->status, refusal->message, encoding);

  // A search, not a comparison, so parameters after the type, as in "application/json;
  // charset=utf-8", do no harm.
  if (contentType.find("application/json") != std::string::npos) {
    // Exporters may compress JSON as they do protobuf; the same decompressed-size cap holds.
    std::vector<std::uint8_t> inflated;
    // Forwarding sends the content-encoding header as it came, so it needs the bytes as they came.
    // `body` is replaced below by the decompressed text, which would contradict that header.
    const std::string_view encodedBody = body;
    if (auto compression = RichOTLPRequestDecoder::parseEncoding(headers); !compression) {
      return errorResponse(400, "Failed to decode spans: " + compression.error().description(), encoding);
    } else if (*compression != tk::OTLPContentEncoding::identity) {
      auto data = tk::OTLPDecompressor::decompress(
          std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), *compression,
          richOTLPDecoder_.limits.maxDecompressedBytes);
      if (!data) return errorResponse(400, "Failed to decode spans: " + data.error().description(), encoding);
      inflated = std::move(*data);
      // `body` now points into `inflated`, which is declared outside this block so that it lives
      // as long as the decoding does.
      body = std::string_view(reinterpret_cast<const char*>(inflated.data()), inflated.size());
    }
    auto spans = tk::decodeTelemetrySpans(body);
    if (!spans) {
      // SDK exporters send OTLP/JSON: an export-request object rather than an array of records.
      std::string_view trimmed = pf::trimWhitespace(body);
      if (!trimmed.empty() && trimmed.front() == '{') {
        std::string parserDetail;
        auto records = richOTLPDecoder_.decodeJsonExport(body, &parserDetail);
        if (records) {
          auto response = ingestPersistedSpans(*records, encoding);
          if (!response) return ingestFailureResponse(response.error(), encoding);
          forwardPayload(encodedBody, headers);
          return *response;
        }
        // The sender gets only the first text. The parser's detail and the reason why the body is
        // no array of span records go to the log.
        return refusal("Failed to decode spans: " + records.error().description(), encoding,
                       "OTLP/JSON: " + parserDetail +
                           "; span records: " + spans.error().description());
      }
      return refusal("Failed to decode spans: " + spans.error().plainText(), encoding, spans.error().description());
    }
    std::string response = ingestSpanData(*spans, encoding);
    forwardPayload(encodedBody, headers);
    return response;
  }

  // Each decoder's technical text, for the log; the answer says what the sender can mend.
  std::vector<std::string> failures;
  std::optional<std::string> answer;
  {
    // Without a JSON content type three decoders are tried in turn, and the first whose spans are
    // stored gives the reply. Each block either returns or adds exactly one entry to `failures`.
    auto records = richOTLPDecoder_.decode(headers, body);
    if (records) {
      auto response = ingestPersistedSpans(*records, encoding);
      if (response) {
        forwardPayload(body, headers);
        return *response;
      }
      // Every decoder would make the same oversized file.
      if (response.error() == std::errc::file_too_large) return ingestFailureResponse(response.error(), encoding);
      // Set on both ways out of this block that do not return, so `answer` holds a text at the end
      // even if no later block replaces it.
      answer = "Failed to ingest spans: " + response.error().message();
      failures.push_back("rich OTLP decode failed: " + response.error().message());
    } else {
      answer = "Failed to decode spans: " + records.error().description();
      failures.push_back("rich OTLP decode failed: " + records.error().description());
    }
  }
  {
    auto records = otlpDecoder_.decode(body, headers);
    if (records) {
      std::vector<PersistedSpanData> converted;
      converted.reserve(records->size());
      // Records of one resource share its list; it is converted once and its block shared.
      const std::vector<tk::Attribute>* lastResource = nullptr;
      tk::TelemetryAttributes resourceAttributes;
      for (const auto& record : *records) {
        // Compares addresses, not contents: 500 successive records that share one resource list
        // convert it once. The addresses stay valid because `records` outlives the loop.
        if (&record.resource.attributes.items() != lastResource) {
          lastResource = &record.resource.attributes.items();
          resourceAttributes = convertAttributes(record.resource.attributes);
        }
        converted.push_back(persistedSpan(record, resourceAttributes));
      }
      auto response = ingestPersistedSpans(converted, encoding);
      if (response) {
        forwardPayload(body, headers);
        return *response;
      }
      if (response.error() == std::errc::file_too_large) return ingestFailureResponse(response.error(), encoding);
      failures.push_back("legacy OTLP decode failed: " + response.error().message());
    } else {
      // `answer` is left alone, so the sender reads the first decoder's reason and this one
      // appears in the log only.
      failures.push_back("legacy OTLP decode failed: " + records.error().description());
    }
  }
  {
    auto spans = tk::decodeTelemetrySpans(body);
    if (spans) {
      std::string response = ingestSpanData(*spans, encoding);
      forwardPayload(body, headers);
      return response;
    }
    failures.push_back("JSON fallback failed: " + spans.error().description());
    // A body that is JSON was most likely sent without its content type.
    std::string_view trimmed = pf::trimWhitespace(body);
    // The first character tells what the sender meant: '[' is an array of span records, so that
    // decoder's complaint is the useful one, while '{' is an export object that needs the JSON
    // content type to reach its decoder.
    if (!trimmed.empty() && trimmed.front() == '[') {
      answer = "Failed to decode spans: " + spans.error().plainText();
    } else if (!trimmed.empty() && trimmed.front() == '{') {
      answer = "Failed to decode spans: the body is JSON but was not sent as JSON: send it with the header "
               "Content-Type: application/json";
    }
  }
  // The three indexes hold because each block above that did not return added one entry.
  return refusal(*answer, encoding, fmt::format("{}; {}; {}", failures[0], failures[1], failures[2]));
}

std::string OTLPReceiver::refusal(const std::string& message, OTLPReplyEncoding encoding, std::string_view detail) {
  postLogLine(fmt::format("[ERROR] otlp.receiver refused status=400 message={} detail={}", pf::logLineField(message),
                          pf::logLineField(detail)));
  return errorResponse(400, message, encoding);
}

// MARK: ingestion

// The run joins the runs of the requests stored at the same time in one file, flushed with them.
// Only once that file and its name are durable is the request answered, so a 200 means its spans
// survive a crash.
std::expected<void, std::error_code> OTLPReceiver::writeRun(const std::vector<PersistedSpanData>& spans) {
  auto content = encodePersistedSpanRun(spans);
  if (!content) return std::unexpected(std::make_error_code(std::errc::invalid_argument));
  // std::cmp_greater compares by value across signed and unsigned types. A plain > would turn a
  // limit of -1 into the largest unsigned number and let every run through. A run of exactly the
  // limit is accepted.
  if (std::cmp_greater(content->size(), configuration_.maxTraceFileBytes)) {
    return std::unexpected(std::make_error_code(std::errc::file_too_large));
  }
  return fileWriter_.write(std::move(*content));
}

std::string OTLPReceiver::ingestFailureResponse(const std::error_code& error, OTLPReplyEncoding encoding) const {
  // Size has a status of its own because the sender can act on it by sending less at a time; other
  // failures are answered 400 with the system's text.
  if (error == std::errc::file_too_large) {
    return errorResponse(413,
                         fmt::format("Failed to ingest spans: their trace file would be larger than the {} bytes "
                                     "the application reads; send smaller batches",
                                     configuration_.maxTraceFileBytes),
                         encoding);
  }
  return errorResponse(400, "Failed to ingest spans: " + error.message(), encoding);
}

std::string OTLPReceiver::ingestSpanData(const std::vector<tk::TelemetrySpan>& spans, OTLPReplyEncoding encoding) {
  // An empty list is a success, but it writes no file and notifies nobody.
  if (spans.empty()) return successResponse("No spans to ingest", encoding);
  if (auto written = writeRun(spans); !written) return ingestFailureResponse(written.error(), encoding);
  postTracesReceived();
  return successResponse(fmt::format("Ingested {} span(s)", spans.size()), encoding);
}

std::expected<std::string, std::error_code> OTLPReceiver::ingestPersistedSpans(
    const std::vector<PersistedSpanData>& spans, OTLPReplyEncoding encoding) {
  // Works like ingestSpanData but hands the error back instead of turning it into a reply, so that
  // processRequest can still try another decoder.
  if (spans.empty()) return successResponse("No spans to ingest", encoding);
  if (auto written = writeRun(spans); !written) {
    return std::unexpected(written.error());
  }
  postTracesReceived();
  return successResponse(fmt::format("Ingested {} span(s)", spans.size()), encoding);
}

// MARK: forwarding

std::string OTLPReceiver::redactedURL(std::string_view url) {
  std::string_view rest = url;
  std::string out;
  std::size_t schemeEnd = url.find("://");
  if (schemeEnd != std::string_view::npos) {
    out.append(url.substr(0, schemeEnd + 3));
    rest = url.substr(schemeEnd + 3);
  }
  std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  out.append(authority);
  if (authorityEnd != std::string_view::npos) {
    std::string_view tail = rest.substr(authorityEnd);
    out.append(tail.substr(0, tail.find_first_of("?#")));
  }
  return out;
}

bool OTLPReceiver::isForwardableEndpoint(std::string_view url) const {
  ParsedURL parsed = parseURL(url);
  if (!parsed.valid || (parsed.scheme != "http" && parsed.scheme != "https")) return false;
  const std::uint16_t port = parsed.port.value_or(parsed.scheme == "https" ? 443 : 80);
  const std::uint16_t own = boundPort_.load() != 0 ? boundPort_.load() : configuration_.port;
  return !(port == own && isLocalHostName(parsed.host));
}

void OTLPReceiver::forwardPayload(std::string_view body, const Headers& headers) {
  // Sends to the endpoints without waiting: the reply to the exporter does not depend on the
  // outcome, and failures appear only in the log.
  if (configuration_.forwardingEndpoints.empty()) return;
  ps::HttpClient& client = environment_.forwardingClient ? *environment_.forwardingClient : ps::HttpClient::shared();
  for (const std::string& endpoint : configuration_.forwardingEndpoints) {
    if (!isForwardableEndpoint(endpoint)) {
      postLogLine(fmt::format("[ERROR] otlp.forward failed to {}: only http and https endpoints other than this "
                              "receiver are forwarded to",
                              redactedURL(endpoint)));
      continue;
    }
    ps::HttpRequest request;
    request.method = "POST";
    request.url = endpoint;
    // A copy, because `body` only points into the request, which may be gone before the client has
    // finished sending.
    request.body = std::string(body);
    for (const char* name : {"content-type", "content-encoding"}) {
      auto it = headers.find(name);
      // A line break in a copied value would end the header early and begin another, so such a
      // header is left out and the payload goes on without it.
      if (it == headers.end() || holdsLineBreakOrNul(it->second)) continue;
      request.headers.push_back({name == std::string_view("content-type") ? "Content-Type" : "Content-Encoding",
                                 it->second});
    }
    request.timeout = std::chrono::seconds(60);
    request.idleTimeout = std::chrono::seconds(5);
    // A redirect could lead back to this receiver, past the check above. Its 3xx status is logged
    // as a failure instead.
    request.followRedirects = false;
    request.maxResponseBytes = 1024 * 1024;
    std::weak_ptr<OTLPReceiver> weak = weak_from_this();
    auto log = environment_.writeLogLine;
    pc::Executor* main = environment_.mainExecutor ? environment_.mainExecutor : &pc::mainExecutor();
    std::string shown = redactedURL(endpoint);
    // Holds the log function and the shortened URL but not the receiver, so a failure is logged
    // even if the receiver has been released. Success stays silent.
    client.send(std::move(request), *main, [log, shown](ps::HttpOutcome outcome) {
      std::string line;
      if (!outcome) {
        line = fmt::format("[ERROR] otlp.forward failed to {}: {}", shown, ps::description(outcome.error()));
      } else if (outcome->status < 200 || outcome->status > 299) {
        line = fmt::format("[ERROR] otlp.forward failed to {}: HTTP status {}", shown, outcome->status);
      } else {
        return;
      }
      if (log) log(line); else std::fprintf(stderr, "%s\n", line.c_str());
    });
  }
}

// MARK: replies

std::string OTLPReceiver::jsonBody(std::string_view status, std::string_view message) {
  return OTLPReplyBody::jsonObject(status, message);
}

std::string OTLPReceiver::successResponse(std::string_view message, OTLPReplyEncoding encoding) {
  return reply("200 OK", OTLPReplyBody::success(encoding, message));
}

std::string OTLPReceiver::errorResponse(int code, std::string_view message, OTLPReplyEncoding encoding) {
  return reply(fmt::format("{} {}", code, reasonPhrase(code)), OTLPReplyBody::error(encoding, code, message));
}

std::string OTLPReceiver::keepingAlive(std::string reply) {
  const std::size_t headEnd = reply.find("\r\n\r\n");
  const std::size_t at = reply.find(kCloseHeader);
  // Only a match before the blank line counts, so the same text inside a body is never rewritten.
  // The body keeps its length, and Content-Length stays right.
  if (at != std::string::npos && at < headEnd) {
    reply.replace(at, kCloseHeader.size(), "\r\nConnection: keep-alive\r\n");
  }
  return reply;
}

// MARK: the fallback path

tk::TelemetryAttributeValue OTLPReceiver::convertAttributeValue(const tk::AttributeValue& value) {
  using TV = tk::TelemetryAttributeValue;
  // The kind is tested before each accessor's result is dereferenced. Arrays and key lists call
  // this function again for their members, so nesting is kept.
  switch (value.kind()) {
    case tk::AttributeValue::Kind::string: return TV::makeString(*value.asString());
    case tk::AttributeValue::Kind::boolean: return TV::makeBool(*value.asBool());
    case tk::AttributeValue::Kind::integer: return TV::makeInt(*value.asInt());
    case tk::AttributeValue::Kind::floating: return TV::makeDouble(*value.asDouble());
    // Bytes become lower-case hex text: 0x0A 0xFF is stored as "0aff".
    case tk::AttributeValue::Kind::bytes: return TV::makeString(pf::hexLower(*value.asBytes()));
    case tk::AttributeValue::Kind::array: {
      std::vector<TV> values;
      values.reserve(value.asArray()->size());
      for (const auto& element : *value.asArray()) values.push_back(convertAttributeValue(element));
      return TV::makeArray(std::move(values));
    }
    case tk::AttributeValue::Kind::kvlist: {
      tk::TelemetryAttributes labels;
      for (const auto& pair : *value.asKvlist()) labels.insert_or_assign(pair.key, convertAttributeValue(pair.value));
      return TV::makeSet(std::move(labels));
    }
    case tk::AttributeValue::Kind::null: break;
  }
  // A null is kept as the text "null" rather than dropped, so its key still appears among the
  // attributes.
  return TV::makeString("null");
}

tk::TelemetryAttributes OTLPReceiver::convertAttributes(const tk::AttributeMap& attributes) {
  tk::TelemetryAttributes out;
  for (const auto& [key, value] : attributes) out.insert_or_assign(key, convertAttributeValue(value));
  return out;
}

tk::TelemetryAttributes OTLPReceiver::convertAttributes(const tk::Attributes& attributes) {
  tk::TelemetryAttributes out;
  const auto& items = attributes.items();
  out.reserve(items.size());
  // Neighbouring items with equal keys form a run, and only its last value is converted: a=1, a=2,
  // b=3 gives a=2, b=3. The key comes from the first item of the run.
  for (std::size_t first = 0; first < items.size();) {
    std::size_t last = first;
    while (last + 1 < items.size() && pf::compareCanonical(items[first].key, items[last + 1].key) == 0) ++last;
    out.insert_or_assign(items[first].key, convertAttributeValue(items[last].value));
    first = last + 1;
  }
  return out;
}

// For a single record. Callers with many records of one resource convert its attributes once and
// use the overload below.
PersistedSpanData OTLPReceiver::persistedSpan(const tk::SpanRecord& record) {
  return persistedSpan(record, convertAttributes(record.resource.attributes));
}

PersistedSpanData OTLPReceiver::persistedSpan(const tk::SpanRecord& record,
                                              const tk::TelemetryAttributes& resourceAttributes) {
  PersistedSpanData out;
  out.traceId = {record.traceID.hi, record.traceID.lo};
  out.spanId = {record.spanID.rawValue};
  out.traceFlags = {1};
  if (record.parentSpanID) out.parentSpanId = tk::TelemetrySpanId{record.parentSpanID->rawValue};
  out.resource.attributes = resourceAttributes;
  out.name = record.name;
  switch (record.kind) {
    // The stored form gets no "unspecified" kind from here; such spans are kept as internal.
    case tk::SpanKind::unspecified:
    case tk::SpanKind::internal: out.kind = tk::TelemetrySpanKind::internal; break;
    case tk::SpanKind::server: out.kind = tk::TelemetrySpanKind::server; break;
    case tk::SpanKind::client: out.kind = tk::TelemetrySpanKind::client; break;
    case tk::SpanKind::producer: out.kind = tk::TelemetrySpanKind::producer; break;
    case tk::SpanKind::consumer: out.kind = tk::TelemetrySpanKind::consumer; break;
  }
  // Unix nanoseconds become seconds counted from the reference date. A double near 1.7e9 seconds
  // has steps of about 0.24 microseconds, so the last digits of the nanoseconds are rounded.
  out.startTime = static_cast<double>(record.startTimeUnixNano) / 1e9 - pf::kReferenceDateUnixSeconds;
  out.endTime = static_cast<double>(record.endTimeUnixNano) / 1e9 - pf::kReferenceDateUnixSeconds;
  out.attributes = convertAttributes(record.attributes);
  switch (record.status) {
    case tk::StatusCode::unset: out.status = tk::TelemetryStatus::unset(); break;
    case tk::StatusCode::ok: out.status = tk::TelemetryStatus::ok(); break;
    // The status read here is only a code, so the stored error gets a fixed text.
    case tk::StatusCode::error: out.status = tk::TelemetryStatus::error("error"); break;
  }
  out.hasEnded = true;
  // Counted after the conversion, so keys that were merged there count once.
  out.totalAttributeCount = static_cast<std::int64_t>(out.attributes.size());
  return out;
}

}  // namespace skorvel
