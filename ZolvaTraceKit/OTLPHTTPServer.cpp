/*
 * Runs the receiver on one I/O thread that owns the listener, the timers and the connection
 * tables, which is why those carry no locks; start, stop and shutdown do their work on that
 * thread. A connection goes through the phases head, body, decoding and replying, and handlers
 * look it up again by id after a wait, so one that has been removed meanwhile is just not found. A
 * complete body goes to a worker thread, which decodes it, stores the spans, reports them and
 * posts the reply back to the I/O thread. Once the reply is written the socket leaves the active
 * table and is drained briefly before it closes.
 */
#include "ZolvaTraceKit/OTLPHTTPServer.h"

#include "Platform/Foundation/Unicode.h"

#include "otlp_trace_service.pb.h"

// Has to be defined before asio.hpp is included, because it selects the Asio that does not depend
// on Boost.
#define ASIO_STANDALONE 1
#include <asio.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>
#include <unordered_map>

namespace zolva::tracekit {
namespace {

using asio::ip::tcp;
using Bytes = std::vector<std::uint8_t>;

// Upper bound for one body read. The buffer is allocated read by read, so a large Content-Length
// alone does not make the server allocate that much up front.
constexpr std::size_t kBodyReadChunk = 65536;
// After a reply the rest of what the peer sent is read and dropped for a short while, so that
// closing with unread bytes does not reset the connection before the peer has read the reply.
constexpr std::size_t kMaxDrainBytes = 256 * 1024;
// Counts from the moment the reply has been written, however the peer paces what it still sends.
constexpr auto kDrainTime = std::chrono::milliseconds(500);

// Uses half the hardware threads but at least two: 16 give 8, while 2, or the 0 that stands for an
// unknown count, give 2.
asio::thread_pool& workerPool() {
    // Shared by every server for the life of the process; never joined.
    static auto* pool = new asio::thread_pool(std::max(2u, std::thread::hardware_concurrency() / 2));
    return *pool;
}

struct HTTPStatus {
    int code;
    const char* reasonPhrase;
};

constexpr HTTPStatus kOK{200, "OK"};
constexpr HTTPStatus kBadRequest{400, "Bad Request"};
constexpr HTTPStatus kNotFound{404, "Not Found"};
constexpr HTTPStatus kMethodNotAllowed{405, "Method Not Allowed"};
constexpr HTTPStatus kRequestTimeout{408, "Request Timeout"};
constexpr HTTPStatus kLengthRequired{411, "Length Required"};
constexpr HTTPStatus kPayloadTooLarge{413, "Payload Too Large"};
constexpr HTTPStatus kExpectationFailed{417, "Expectation Failed"};
constexpr HTTPStatus kHeadersTooLarge{431, "Request Header Fields Too Large"};
constexpr HTTPStatus kInternalError{500, "Internal Server Error"};

// Both messages are string literals because the timer handler keeps just the pointer, which must
// still be valid when the timer fires.
constexpr const char* kHeaderTimeoutMessage = "Timed out while reading request headers";
constexpr const char* kBodyTimeoutMessage = "Timed out while reading request body";

// The cast drops what is finer than a clock tick; 0.25 becomes 250 ms. Callers check that the
// value is above zero first, since zero or less means no limit.
std::chrono::steady_clock::duration seconds(double value) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(value));
}

}  // namespace

// Has to be owned by a shared_ptr: handlers capture weak_from_this() and lock it when they run, so
// pending reads, timers and decodes do not keep the server alive.
class OTLPHTTPServer::Impl : public std::enable_shared_from_this<OTLPHTTPServer::Impl> {
public:
    // Starts the I/O thread at once, but it idles until start() posts work. Nothing here may begin
    // accepting, because weak_from_this() is still empty until make_shared has finished.
    Impl(std::string host, std::uint16_t port, OTLPRequestDecoder decoder, std::shared_ptr<TraceStore> store,
         Limits limits, SpansCallback onSpans)
        : decoder_(decoder),
          traceStore_(std::move(store)),
          limits_(limits),
          host_(std::move(host)),
          configuredPort_(port),
          onSpans_(std::move(onSpans)),
          work_(asio::make_work_guard(io_)),
          thread_([this] { io_.run(); }) {}

    // Usually finds the thread already joined by the owner's destructor. A worker may hold the
    // last reference, in which case this runs on the worker and has nothing left to do.
    ~Impl() {
        if (thread_.joinable()) shutdown();
    }

    // Closes everything on the I/O thread and waits for it to end.
    void shutdown() {
        if (!thread_.joinable()) return;
        if (std::this_thread::get_id() == thread_.get_id()) {
            stopNow();
            io_.stop();
            thread_.detach();
            return;
        }
        // The tables and sockets have no locks, so closing them has to happen on the I/O thread.
        // Capturing plain this is enough because the join below waits for the block. stop() then
        // makes run() return even though the work guard is still held.
        asio::post(io_, [this] {
            stopNow();
            io_.stop();
        });
        thread_.join();
    }

    // Blocks the caller until the I/O thread has tried to bind, so the error comes back directly
    // and done outlives the posted block. It must not be called on the I/O thread, which would
    // wait for itself.
    std::expected<void, OTLPHTTPServerError> start() {
        std::promise<std::expected<void, OTLPHTTPServerError>> done;
        auto result = done.get_future();
        asio::post(io_, [this, &done] { done.set_value(startNow()); });
        return result.get();
    }

    // The posted block holds a strong reference, so the server exists until the close has run. The
    // I/O thread goes on afterwards, and start() can listen again.
    void stop() {
        asio::post(io_, [self = shared_from_this()] { self->stopNow(); });
    }

    // Callable from any thread. With a configured port of 0 the system picks one at bind time, and
    // this returns that choice while the server listens and 0 otherwise.
    std::uint16_t port() const {
        std::uint16_t bound = boundPort_.load();
        return bound != 0 ? bound : configuredPort_;
    }

private:
    // Decides which timeout message applies and whether a reply has begun. The request deadline
    // acts in head and body and is ignored in the later two.
    enum class Phase { head, body, decoding, replying };

    struct Connection {
        explicit Connection(tcp::socket s, asio::io_context& io)
            : socket(std::move(s)), readTimer(io), deadline(io) {}
        tcp::socket socket;
        asio::steady_timer readTimer;
        asio::steady_timer deadline;
        // Goes up on every arm and cancel, so a timer handler can tell whether it still belongs to
        // the current read.
        std::uint64_t readTimerGeneration = 0;
        bool readTimerArmed = false;
        Phase phase = Phase::head;
        // Shared with the worker that decodes this connection's body; true tells it to drop the
        // result. Null until a body is complete.
        std::shared_ptr<std::atomic<bool>> decodeCancelled;
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    // Tries the candidate endpoints in turn and keeps the first that opens, binds and listens. If
    // none does, the error of the last one tried is returned and the server stays stopped.
    std::expected<void, OTLPHTTPServerError> startNow() {
        if (acceptor_) return {};
        asio::error_code ec;
        auto acceptor = std::make_unique<tcp::acceptor>(io_);
        std::vector<tcp::endpoint> endpoints;
        if (shouldBindToHost(host_)) {
            tcp::resolver resolver(io_);
            // This lookup is synchronous and holds up the I/O thread while it runs.
            // numeric_service spares a service name lookup, as the port is already a number.
            auto results = resolver.resolve(host_, std::to_string(configuredPort_),
                                            tcp::resolver::passive | tcp::resolver::numeric_service, ec);
            if (ec) return std::unexpected(OTLPHTTPServerError{ec.category().name(), ec.value(), ec.message()});
            for (const auto& entry : results) endpoints.push_back(entry.endpoint());
        } else {
            // For the wildcard address IPv6 comes first, since with v6_only off its one socket
            // takes IPv4 peers too. Plain IPv4 is the fallback where that socket cannot be set up.
            endpoints.emplace_back(tcp::v6(), configuredPort_);
            endpoints.emplace_back(tcp::v4(), configuredPort_);
        }
        // Preset to an error so that an empty endpoint list counts as a failure; success clears
        // it.
        asio::error_code lastError = std::make_error_code(std::errc::address_not_available);
        for (const auto& endpoint : endpoints) {
            asio::error_code e;
            tcp::acceptor candidate(io_);
            candidate.open(endpoint.protocol(), e);
            // Has to be set before bind. A host named explicitly keeps the system's default,
            // because it asked for one particular address.
            if (!e && endpoint.protocol() == tcp::v6() && !shouldBindToHost(host_)) {
                candidate.set_option(asio::ip::v6_only(false), e);
            }
            // Each step runs only if the ones before it succeeded, so e holds the first failure
            // for this endpoint.
            if (!e) candidate.set_option(tcp::acceptor::reuse_address(true), e);
            if (!e) candidate.bind(endpoint, e);
            if (!e) candidate.listen(asio::socket_base::max_listen_connections, e);
            if (!e) {
                *acceptor = std::move(candidate);
                lastError = {};
                break;
            }
            lastError = e;
        }
        if (lastError) {
            return std::unexpected(OTLPHTTPServerError{lastError.category().name(), lastError.value(), lastError.message()});
        }
        acceptor_ = std::move(acceptor);
        // Read back from the socket because a configured port of 0 is replaced by the one the
        // system chose.
        boundPort_.store(acceptor_->local_endpoint(ec).port());
        accept();
        return {};
    }

    // Drops every connection without a reply. It can run again when already stopped, as it then
    // finds nothing to close.
    void stopNow() {
        if (acceptor_) {
            asio::error_code ec;
            acceptor_->close(ec);
            acceptor_.reset();
        }
        boundPort_.store(0);
        // Iterates over a copy because cleanupConnection erases from the table, which would
        // invalidate the iterator of a loop over it.
        auto connections = activeConnections_;
        for (const auto& [id, connection] : connections) cleanupConnection(id);
        for (auto& [id, socket] : draining_) {
            asio::error_code ec;
            socket->close(ec);
        }
        draining_.clear();
    }

    // Keeps one accept pending: its handler takes the socket and calls accept() again.
    void accept() {
        if (!acceptor_) return;
        acceptor_->async_accept([weak = weak_from_this()](asio::error_code ec, tcp::socket socket) {
            auto self = weak.lock();
            if (!self || !self->acceptor_) return;
            // The acceptor this wait belonged to was closed. If start() has opened a new one
            // meanwhile, that one has its own accept pending, and going on here would run two
            // loops.
            if (ec == asio::error::operation_aborted) return;
            if (!ec) {
                self->handle(std::move(socket));
                self->accept();
                return;
            }
            // Accept failures such as running out of descriptors are usually brief: retry shortly
            // rather than spinning.
            auto retry = std::make_shared<asio::steady_timer>(self->io_, std::chrono::milliseconds(100));
            // The handler captures retry itself, because a timer that is destroyed cancels its
            // wait.
            retry->async_wait([weak, retry](asio::error_code waitError) {
                auto again = weak.lock();
                if (again && !waitError) again->accept();
            });
        });
    }

    void handle(tcp::socket socket) {
        // With 64 connections in the table the next is closed without a reply. Sockets being
        // drained have left the table and do not count.
        if (activeConnections_.size() > kMaxConnections - 1) {
            asio::error_code ec;
            socket.close(ec);
            return;
        }
        const std::uint64_t id = nextConnectionID_++;
        auto connection = std::make_shared<Connection>(std::move(socket), io_);
        activeConnections_.emplace(id, connection);
        // One timer covers head and body together and is not restarted by arriving bytes, unlike
        // the read timer.
        if (limits_.requestDeadline > 0) {
            connection->deadline.expires_after(seconds(limits_.requestDeadline));
            connection->deadline.async_wait([weak = weak_from_this(), id](asio::error_code ec) {
                auto self = weak.lock();
                if (!self || ec) return;
                auto connection = self->find(id);
                if (!connection) return;
                // The handler may already be queued when the timer is cancelled, so the phase is
                // checked again; once decoding has begun the deadline no longer matters.
                if (connection->phase == Phase::head) {
                    self->sendError(id, kRequestTimeout, kHeaderTimeoutMessage);
                } else if (connection->phase == Phase::body) {
                    self->sendError(id, kRequestTimeout, kBodyTimeoutMessage);
                }
            });
        }
        receiveHeaders(id, std::make_shared<Bytes>());
    }

    // Returns a shared pointer so the caller can go on using the connection after it has been
    // erased from the table.
    ConnectionPtr find(std::uint64_t id) const {
        auto it = activeConnections_.find(id);
        return it == activeConnections_.end() ? nullptr : it->second;
    }

    // Reads once and calls itself until the blank line that ends the head turns up. The buffer
    // holds what has arrived so far, which may include the start of the body.
    void receiveHeaders(std::uint64_t id, std::shared_ptr<Bytes> buffer) {
        auto connection = find(id);
        if (!connection) return;
        if (static_cast<std::int64_t>(buffer->size()) > limits_.maxHeaderBytes) {
            sendError(id, kHeadersTooLarge, "Request headers too large");
            return;
        }
        if (limits_.headerReadTimeout > 0) armReadTimeout(id, limits_.headerReadTimeout, kHeaderTimeoutMessage);
        const std::int64_t room = limits_.maxHeaderBytes - static_cast<std::int64_t>(buffer->size());
        // Reads at least one byte even when the buffer is exactly full. With a limit of 8192 and
        // 8192 bytes held, one more is read: if it completes the terminator the head is accepted,
        // otherwise the next round sees 8193 and answers 431.
        const std::size_t want = static_cast<std::size_t>(std::max<std::int64_t>(1, room));
        // Asio does not own the memory it reads into, so the handler holds the chunk. One read is
        // capped at 1 MiB whatever the header limit is.
        auto chunk = std::make_shared<Bytes>(std::min<std::size_t>(want, 1 << 20));
        connection->socket.async_read_some(
            asio::buffer(*chunk), [weak = weak_from_this(), id, buffer, chunk](asio::error_code ec, std::size_t n) {
                auto self = weak.lock();
                if (!self || !self->find(id)) return;
                bool finished = false;
                // End of stream is not refused right away: the buffer is searched first, and the
                // flag then tells an incomplete request from one that needs another read.
                if (ec == asio::error::eof) {
                    finished = true;
                } else if (ec) {
                    self->sendError(id, kInternalError, "Network error: " + ec.message());
                    return;
                }
                // The terminator can straddle two reads, so the search starts three bytes before
                // the new data. If 100 bytes ended in CR LF CR, it starts at 97 and finds the
                // match once LF arrives, without scanning the rest again.
                const std::size_t searchFrom = buffer->size() >= 3 ? buffer->size() - 3 : 0;
                buffer->insert(buffer->end(), chunk->begin(), chunk->begin() + static_cast<long>(n));
                static constexpr std::uint8_t kTerminator[] = {'\r', '\n', '\r', '\n'};
                auto it = std::search(buffer->begin() + static_cast<long>(searchFrom), buffer->end(),
                                      std::begin(kTerminator), std::end(kTerminator));
                if (it == buffer->end()) {
                    if (finished) {
                        self->sendError(id, kBadRequest, "Incomplete HTTP request");
                    } else {
                        self->receiveHeaders(id, buffer);
                    }
                    return;
                }
                Bytes head(buffer->begin(), it);
                auto initialBody = std::make_shared<Bytes>(it + 4, buffer->end());
                self->handleRequestHead(id, head, initialBody, finished);
            });
    }

    // Turns a parse failure into its status, refuses an oversized body before reading more of it,
    // and otherwise goes on to the body or straight to decoding if it came with the head.
    void handleRequestHead(std::uint64_t id, const Bytes& headBytes, std::shared_ptr<Bytes> initialBody,
                           bool peerFinished) {
        auto parsed = parseRequestHead(headBytes);
        if (!parsed) {
            // Has one overload for each kind of parse error, so a new kind does not compile until
            // it is given a reply.
            struct Reply {
                Impl* self;
                std::uint64_t id;
                void operator()(const HTTPParseError::UnsupportedPath&) const {
                    self->sendError(id, kNotFound, "Unsupported path");
                }
                void operator()(const HTTPParseError::UnsupportedMethod&) const {
                    self->sendError(id, kMethodNotAllowed, "Unsupported method", {{"Allow", "POST"}});
                }
                void operator()(const HTTPParseError::LengthRequired&) const {
                    self->sendError(id, kLengthRequired, "Content-Length required");
                }
                void operator()(const HTTPParseError::UnsupportedExpectation&) const {
                    self->sendError(id, kExpectationFailed, "Expect: 100-continue not supported");
                }
                void operator()(const HTTPParseError::BadRequest& e) const { self->sendError(id, kBadRequest, e.message); }
            };
            std::visit(Reply{this, id}, parsed.error().value);
            return;
        }
        auto head = std::make_shared<HTTPRequestHead>(std::move(*parsed));
        if (head->contentLength > limits_.maxBodyBytes) {
            sendError(id, kPayloadTooLarge, "Payload exceeds max body size");
            return;
        }
        const auto expected = static_cast<std::size_t>(head->contentLength);
        if (initialBody->size() < expected) {
            if (peerFinished) {
                sendError(id, kBadRequest, "Unexpected end of request body");
                return;
            }
            if (auto connection = find(id)) connection->phase = Phase::body;
            receiveBody(id, expected, initialBody, head);
            return;
        }
        // Bytes beyond Content-Length are dropped, since a connection carries a single request.
        initialBody->resize(expected);
        handleBody(id, std::move(*initialBody), head);
    }

    void receiveBody(std::uint64_t id, std::size_t expected, std::shared_ptr<Bytes> buffer,
                     std::shared_ptr<HTTPRequestHead> head) {
        auto connection = find(id);
        if (!connection) return;
        if (buffer->size() >= expected) {
            buffer->resize(expected);
            handleBody(id, std::move(*buffer), head);
            return;
        }
        if (limits_.bodyReadTimeout > 0) armReadTimeout(id, limits_.bodyReadTimeout, kBodyTimeoutMessage);
        // Asks for no more than is missing. With 149000 bytes to go and full reads, that is 65536,
        // 65536 and then 17928.
        auto chunk = std::make_shared<Bytes>(std::min(expected - buffer->size(), kBodyReadChunk));
        connection->socket.async_read_some(
            asio::buffer(*chunk),
            [weak = weak_from_this(), id, expected, buffer, chunk, head](asio::error_code ec, std::size_t n) {
                auto self = weak.lock();
                if (!self || !self->find(id)) return;
                bool finished = false;
                if (ec == asio::error::eof) {
                    finished = true;
                } else if (ec) {
                    self->sendError(id, kInternalError, "Network error: " + ec.message());
                    return;
                }
                buffer->insert(buffer->end(), chunk->begin(), chunk->begin() + static_cast<long>(n));
                if (buffer->size() >= expected) {
                    buffer->resize(expected);
                    self->handleBody(id, std::move(*buffer), head);
                } else if (finished) {
                    self->sendError(id, kBadRequest, "Unexpected end of request body");
                } else {
                    self->receiveBody(id, expected, buffer, head);
                }
            });
    }

    // Hands the body to a worker. Both timers are cancelled first, because they measure how long
    // the peer takes to send and not how long decoding takes.
    void handleBody(std::uint64_t id, Bytes body, std::shared_ptr<HTTPRequestHead> head) {
        auto connection = find(id);
        if (!connection) return;
        cancelReadTimeout(*connection);
        connection->phase = Phase::decoding;
        connection->deadline.cancel();
        if (connection->decodeCancelled) connection->decodeCancelled->store(true);
        // Every decode gets a flag of its own, so cancelling an earlier one cannot be undone by
        // starting the next.
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        connection->decodeCancelled = cancelled;

        asio::post(workerPool(), [weak = weak_from_this(), id, cancelled, head, body = std::move(body)] {
            std::shared_ptr<Impl> self = weak.lock();
            // The locked pointer keeps the server, and with it io_, alive until this block ends,
            // even if the owner lets go during the decode.
            if (!self || cancelled->load()) return;
            auto spans = self->decoder_.decode(body, head->headers);
            // Replies go back to the I/O thread; the posted blocks hold the server weakly so a
            // server that ends meanwhile is not kept alive by its own queue.
            if (!spans) {
                asio::post(self->io_, [weak, id, cancelled] {
                    auto server = weak.lock();
                    if (server && !cancelled->load() && server->find(id)) {
                        server->sendError(id, kBadRequest, "Invalid OTLP payload");
                    }
                });
                return;
            }
            if (cancelled->load()) return;
            auto stored = self->traceStore_->ingest(*spans);
            // The spans are in the store by now. Cancelling at this point skips the callback and
            // the reply but takes nothing back out.
            if (cancelled->load()) return;
            // Runs before the reply is posted, so a slow callback delays the answer to the peer
            // and holds a worker.
            if (self->onSpans_) self->onSpans_(stored);
            asio::post(self->io_, [weak, id, cancelled] {
                auto server = weak.lock();
                if (server && !cancelled->load() && server->find(id)) server->sendSuccess(id);
            });
        });
    }

    // Replaces the connection's read timer, so the limit applies afresh to each read.
    void armReadTimeout(std::uint64_t id, double timeout, const char* message) {
        auto connection = find(id);
        if (!connection) return;
        cancelReadTimeout(*connection);
        const std::uint64_t generation = ++connection->readTimerGeneration;
        connection->readTimerArmed = true;
        connection->readTimer.expires_after(seconds(timeout));
        connection->readTimer.async_wait([weak = weak_from_this(), id, generation, message](asio::error_code ec) {
            auto self = weak.lock();
            if (!self || ec) return;
            auto connection = self->find(id);
            // Cancelling cannot recall a handler that is already queued. The first arm is
            // generation 1, and the next read cancels to 2 and arms as 3, so a late handler
            // carrying 1 stops here.
            if (!connection || !connection->readTimerArmed || connection->readTimerGeneration != generation) return;
            self->sendError(id, kRequestTimeout, message);
        });
    }

    static void cancelReadTimeout(Connection& connection) {
        if (!connection.readTimerArmed) return;
        connection.readTimerArmed = false;
        ++connection.readTimerGeneration;
        connection.readTimer.cancel();
    }

    // Closes a connection at once, without reply or drain. Unknown ids are ignored, and the local
    // pointer keeps the connection alive after the erase.
    void cleanupConnection(std::uint64_t id) {
        auto it = activeConnections_.find(id);
        if (it == activeConnections_.end()) return;
        auto connection = it->second;
        activeConnections_.erase(it);
        cancelReadTimeout(*connection);
        connection->deadline.cancel();
        if (connection->decodeCancelled) connection->decodeCancelled->store(true);
        asio::error_code ec;
        connection->socket.close(ec);
    }

    // An empty response message serializes to zero bytes, so the reply has Content-Length 0 and no
    // body.
    void sendSuccess(std::uint64_t id) {
        opentelemetry::proto::collector::trace::v1::ExportTraceServiceResponse response;
        std::string body;
        if (!response.SerializeToString(&body)) body.clear();
        sendResponse(id, kOK,
                     {{"Content-Type", "application/x-protobuf"}, {"Connection", "close"},
                      {"Content-Length", std::to_string(body.size())}},
                     body);
    }

    // The three fixed headers are written last and so win over equal names in extraHeaders.
    // Content-Length counts bytes, which is what size() gives.
    void sendError(std::uint64_t id, HTTPStatus status, const std::string& message,
                   std::map<std::string, std::string> extraHeaders = {}) {
        extraHeaders["Content-Type"] = "text/plain; charset=utf-8";
        extraHeaders["Connection"] = "close";
        extraHeaders["Content-Length"] = std::to_string(message.size());
        sendResponse(id, status, extraHeaders, message);
    }

    void sendResponse(std::uint64_t id, HTTPStatus status, const std::map<std::string, std::string>& headers,
                      const std::string& body) {
        auto connection = find(id);
        // The read timeout and the request deadline can both fire for one connection; the first to
        // get here sets the phase and the other returns.
        if (!connection || connection->phase == Phase::replying) return;
        connection->phase = Phase::replying;
        cancelReadTimeout(*connection);
        connection->deadline.cancel();
        auto bytes = std::make_shared<std::string>(fmt::format("HTTP/1.1 {} {}\r\n", status.code, status.reasonPhrase));
        for (const auto& [name, value] : headers) *bytes += name + ": " + value + "\r\n";
        *bytes += "\r\n";
        *bytes += body;
        // The handler captures bytes because async_write reads from that string until it
        // completes.
        asio::async_write(connection->socket, asio::buffer(*bytes),
                          [weak = weak_from_this(), id, bytes](asio::error_code ec, std::size_t) {
                              auto self = weak.lock();
                              if (!self) return;
                              self->finishConnection(id, !ec);
                          });
    }

    // The reply is out: forget the connection, then close its socket after a short drain.
    void finishConnection(std::uint64_t id, bool wrote) {
        auto connection = find(id);
        if (!connection) return;
        // Frees the connection's slot before the drain, so a peer that lingers does not keep a new
        // one out.
        activeConnections_.erase(id);
        cancelReadTimeout(*connection);
        connection->deadline.cancel();
        if (connection->decodeCancelled) connection->decodeCancelled->store(true);
        asio::error_code ec;
        if (!wrote) {
            connection->socket.close(ec);
            return;
        }
        // Closing just the sending side tells the peer the reply is complete while its remaining
        // bytes can still be read.
        connection->socket.shutdown(tcp::socket::shutdown_send, ec);
        auto socket = std::make_shared<tcp::socket>(std::move(connection->socket));
        draining_.emplace(id, socket);
        auto timer = std::make_shared<asio::steady_timer>(io_, kDrainTime);
        // Runs on expiry and on cancel alike, since closeDrained does nothing for an id that is
        // already gone.
        timer->async_wait([weak = weak_from_this(), id](asio::error_code) {
            if (auto self = weak.lock()) self->closeDrained(id);
        });
        drain(id, socket, timer, 0);
    }

    // Reads and discards until the peer closes, the byte cap is passed or the timer closes the
    // socket. The handler also holds the timer, which nothing else keeps alive.
    void drain(std::uint64_t id, std::shared_ptr<tcp::socket> socket, std::shared_ptr<asio::steady_timer> timer,
               std::size_t total) {
        auto scratch = std::make_shared<std::array<std::uint8_t, 4096>>();
        socket->async_read_some(asio::buffer(*scratch), [weak = weak_from_this(), id, socket, timer, scratch,
                                                         total](asio::error_code ec, std::size_t n) {
            auto self = weak.lock();
            if (!self) return;
            // 64 full reads of 4096 bytes reach the 262144 cap exactly and still go on; the next
            // byte ends the drain.
            if (ec || total + n > kMaxDrainBytes) {
                timer->cancel();
                self->closeDrained(id);
                return;
            }
            self->drain(id, socket, timer, total + n);
        });
    }

    void closeDrained(std::uint64_t id) {
        auto it = draining_.find(id);
        if (it == draining_.end()) return;
        asio::error_code ec;
        it->second->close(ec);
        draining_.erase(it);
    }

    const OTLPRequestDecoder decoder_;
    const std::shared_ptr<TraceStore> traceStore_;
    const Limits limits_;
    const std::string host_;
    const std::uint16_t configuredPort_;
    const SpansCallback onSpans_;

    // Declared before the acceptor and the tables so that it is destroyed after them, as their
    // sockets and timers refer to it.
    asio::io_context io_;
    // Keeps run() from returning while no work is pending, for instance before start() or after
    // stop().
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::unique_ptr<tcp::acceptor> acceptor_;
    // Written on the I/O thread and read by port() on others, hence atomic. 0 means not listening.
    std::atomic<std::uint16_t> boundPort_{0};
    std::unordered_map<std::uint64_t, ConnectionPtr> activeConnections_;
    std::unordered_map<std::uint64_t, std::shared_ptr<tcp::socket>> draining_;
    // Ids are not reused, so a late handler cannot mistake a newer connection for its own.
    std::uint64_t nextConnectionID_ = 1;
    // Declared last because the thread starts running in the constructor and uses members that
    // must already exist.
    std::thread thread_;
};

OTLPHTTPServer::OTLPHTTPServer(std::string host, std::uint16_t port, OTLPRequestDecoder decoder,
                               std::shared_ptr<TraceStore> traceStore, Limits limits, SpansCallback onSpans)
    : impl_(std::make_shared<Impl>(std::move(host), port, decoder, std::move(traceStore), limits, std::move(onSpans))) {}

// Does not wait for workers. One that is past its last look at the cancel flag may still be
// calling onSpans after this returns, so what the callback captures must outlive that call.
OTLPHTTPServer::~OTLPHTTPServer() { impl_->shutdown(); }

std::expected<void, OTLPHTTPServerError> OTLPHTTPServer::start() { return impl_->start(); }

void OTLPHTTPServer::stop() { impl_->stop(); }

std::uint16_t OTLPHTTPServer::port() const { return impl_->port(); }

bool OTLPHTTPServer::shouldBindToHost(std::string_view host) {
    std::string trimmed = platform::foundation::lowercased(platform::foundation::trimWhitespace(host));
    return !(trimmed.empty() || trimmed == "0.0.0.0" || trimmed == "::");
}

}  // namespace zolva::tracekit
