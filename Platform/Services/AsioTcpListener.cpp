/*
 * Runs a TCP listener and its connections on one io thread per listener, and hands results to the
 * caller's Executor. Requests from other threads are posted to that thread, where the sockets and
 * queues are worked on. A start binds the addresses, reports ready and begins accepting; each
 * accepted socket becomes a connection with a queue of receives and a queue of sends, worked one
 * at a time. The listener and its connections share the io core, so a connection may outlive its
 * listener, and its later requests then complete as cancelled.
 */
#include "Platform/Services/TcpListener.h"

#include <asio.hpp>

#include <atomic>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

namespace platform::services {

using namespace platform::concurrency;
using asio::ip::tcp;

namespace {

// Closing a socket ends its outstanding operation with operation_aborted, so a request in flight
// reports the same cancelled as one still waiting in a queue. End of stream is not mapped here;
// readNext handles it before calling this.
TcpError fromAsio(const std::error_code& error) {
    if (error == asio::error::address_in_use) return TcpError::addressInUse;
    if (error == asio::error::access_denied) return TcpError::permissionDenied;
    if (error == std::errc::address_not_available) return TcpError::addressNotAvailable;
    if (error == asio::error::connection_reset || error == asio::error::broken_pipe) return TcpError::connectionReset;
    if (error == asio::error::operation_aborted) return TcpError::cancelled;
    return TcpError::failed;
}

struct IoCore {
    asio::io_context io;
    // Keeps run() from returning while the listener is idle; the destructor resets it to let the
    // thread finish.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    std::thread thread;

    // Queues `handler` on the io thread unless the listener has shut it down. The check and the post
    // share one lock with the shutdown, so no handler can slip in after it: such a handler would never
    // run and, holding its connection (which holds this core), would keep both alive forever.
    template <typename Handler>
    bool post(Handler&& handler) {
        std::lock_guard lock(mutex);
        if (shutDown) return false;
        asio::post(io, std::forward<Handler>(handler));
        return true;
    }

    // After the io thread has returned: refuses further posts and runs what was queued before, so
    // every pending operation completes (as cancelled) and releases what it holds.
    void shutDownAndDrain() {
        {
            std::lock_guard lock(mutex);
            shutDown = true;
        }
        // run() has returned, which leaves the context stopped, and poll() would do nothing
        // without a restart. The lock is already released here, because a handler that called post
        // would otherwise lock the mutex a second time.
        io.restart();
        io.poll();
    }

    std::mutex mutex;
    bool shutDown = false;
};

class AsioConnection final : public TcpConnection, public std::enable_shared_from_this<AsioConnection> {
public:
    AsioConnection(std::shared_ptr<IoCore> core, tcp::socket socket, Executor& executor)
        : core_(std::move(core)), socket_(std::move(socket)), executor_(executor) {
        std::error_code error;
        // Read once and kept as text, since a socket no longer knows its peer after it closes. On
        // failure the address stays empty.
        auto endpoint = socket_.remote_endpoint(error);
        if (!error) remote_ = endpoint.address().to_string();
    }

    void receive(std::size_t minimum, std::size_t maximum, std::function<void(TcpReceiveResult)> completion) override {
        // At least one byte is always asked for, and the minimum never exceeds the maximum: (0, 0)
        // becomes minimum 0, maximum 1, and (50, 20) becomes 20, 20.
        maximum = std::max<std::size_t>(maximum, 1);
        minimum = std::min(minimum, maximum);
        // Shared between the queued handler and the refusal path below, so the completion is still
        // at hand when the post is refused.
        auto pending = std::make_shared<std::function<void(TcpReceiveResult)>>(std::move(completion));
        const bool queued = core_->post([self = shared_from_this(), minimum, maximum, pending] {
            self->receives_.push_back({minimum, maximum, std::move(*pending), {}});
            // Only the first entry starts a read. Later ones wait for the read handler to reach
            // them, which keeps one read outstanding and the bytes in request order.
            if (self->receives_.size() == 1) self->readNext();
        });
        if (!queued) deliver(std::move(*pending), {{}, false, TcpError::cancelled});
    }

    void send(std::string data, bool isFinal, std::function<void(std::optional<TcpError>)> completion) override {
        auto pending = std::make_shared<std::function<void(std::optional<TcpError>)>>(std::move(completion));
        const bool queued = core_->post([self = shared_from_this(), data = std::move(data), isFinal, pending]() mutable {
            self->sends_.push_back({std::move(data), isFinal, std::move(*pending)});
            if (self->sends_.size() == 1) self->writeNext();
        });
        if (!queued) executor_.post([pending] { (*pending)(TcpError::cancelled); });
    }

    void cancel() override {
        // A refused post means the io thread has already been joined, so the close runs on the
        // calling thread instead.
        if (!core_->post([self = shared_from_this()] { self->close(); })) close();
    }

    std::string remoteAddress() const override { return remote_; }

    // On the io thread.
    void close() {
        // Errors are dropped so that closing twice does no harm: a final send, a cancel and the
        // listener can each close the same connection.
        std::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        closed_ = true;
    }

private:
    struct Receive {
        std::size_t minimum;
        std::size_t maximum;
        std::function<void(TcpReceiveResult)> completion;
        std::string data;
    };
    struct Send {
        std::string data;
        bool isFinal;
        std::function<void(std::optional<TcpError>)> completion;
    };

    void deliver(std::function<void(TcpReceiveResult)> completion, TcpReceiveResult result) {
        executor_.post([completion = std::move(completion), result = std::move(result)]() mutable {
            completion(std::move(result));
        });
    }

    void readNext() {
        if (receives_.empty()) return;
        Receive& current = receives_.front();
        if (closed_ || !socket_.is_open()) {
            // Bytes that came in before the close are handed over along with the error: with a
            // minimum of 10 and 4 received, the caller gets those 4 and cancelled. The call then
            // repeats until the queue is empty.
            auto done = std::move(current);
            receives_.pop_front();
            deliver(std::move(done.completion), {std::move(done.data), false, TcpError::cancelled});
            return readNext();
        }
        // A receive may take several reads. With minimum 10 and maximum 100, a first read of 4
        // bytes is too short, so the next one appends at offset 4 with room for 96.
        const std::size_t have = current.data.size();
        // Room for the read without zero-filling it; the handler cuts the text to what arrived.
        current.data.resize_and_overwrite(current.maximum, [](char*, std::size_t size) { return size; });
        socket_.async_read_some(
            asio::buffer(current.data.data() + have, current.maximum - have),
            [self = shared_from_this(), have](const std::error_code& error, std::size_t count) {
                Receive& current = self->receives_.front();
                current.data.resize(have + count);
                // End of stream is a result, not an error: it completes the receive even below its
                // minimum, with whatever arrived and the ended flag set.
                const bool ended = error == asio::error::eof;
                if (!error && current.data.size() < std::max<std::size_t>(current.minimum, 1)) {
                    return self->readNext();  // not enough yet
                }
                auto done = std::move(current);
                self->receives_.pop_front();
                TcpReceiveResult result{std::move(done.data), ended, std::nullopt};
                if (error && !ended) result.error = fromAsio(error);
                self->deliver(std::move(done.completion), std::move(result));
                self->readNext();
            });
    }

    void writeNext() {
        if (sends_.empty()) return;
        if (closed_ || !socket_.is_open()) {
            auto done = std::move(sends_.front());
            sends_.pop_front();
            executor_.post([completion = std::move(done.completion)] { completion(TcpError::cancelled); });
            return writeNext();
        }
        // Writes the whole buffer or fails, so one completion answers for the entire send. The
        // data stays in the queue entry until then because asio does not copy it.
        asio::async_write(socket_, asio::buffer(sends_.front().data),
                          [self = shared_from_this()](const std::error_code& error, std::size_t) {
                              auto done = std::move(self->sends_.front());
                              self->sends_.pop_front();
                              std::optional<TcpError> result;
                              if (error) result = fromAsio(error);
                              // Closing before the next writeNext makes the sends queued behind a
                              // final or failed one complete as cancelled instead of going out.
                              if (done.isFinal || error) self->close();
                              self->executor_.post(
                                  [completion = std::move(done.completion), result] { completion(result); });
                              self->writeNext();
                          });
    }

    // Declared before the socket so that it is destroyed after it: the socket needs its io context
    // to the end.
    std::shared_ptr<IoCore> core_;
    tcp::socket socket_;
    // Held by reference, so the executor has to outlive the connection.
    Executor& executor_;
    std::string remote_;
    bool closed_ = false;
    // A deque keeps its elements in place when more are pushed at the back, which the asio buffers
    // pointing into the front entry rely on.
    std::deque<Receive> receives_;
    std::deque<Send> sends_;
};

class AsioTcpListener final : public TcpListener {
public:
    AsioTcpListener() : core_(std::make_shared<IoCore>()) {
        // The thread takes a plain pointer and does not keep the core alive; the destructor joins
        // it before letting go of the core.
        core_->thread = std::thread([core = core_.get()] { core->io.run(); });
    }

    ~AsioTcpListener() override {
        // The order matters. The close is queued while the work guard still holds run() open, then
        // the guard goes, and the join waits until the aborted operations have completed. Handlers
        // that use this listener are thus finished before its fields are destroyed.
        asio::post(core_->io, [this] { closeAll(false); });
        core_->work.reset();
        core_->thread.join();
        core_->shutDownAndDrain();
    }

    void start(TcpListenerOptions options, Executor& executor, StateHandler onState,
               ConnectionHandler onConnection) override {
        asio::post(core_->io, [this, options = std::move(options), &executor, onState = std::move(onState),
                               onConnection = std::move(onConnection)]() mutable {
            // A listener starts once: a second start is ignored, even after a failure or a cancel.
            if (started_) return;
            started_ = true;
            executor_ = &executor;
            onState_ = std::move(onState);
            onConnection_ = std::move(onConnection);
            open(options);
        });
    }

    void cancel() override {
        asio::post(core_->io, [this] { closeAll(true); });
    }

    std::uint16_t port() const override { return port_.load(); }

private:
    void report(TcpListenerEvent event) {
        // The executor is set together with this handler, so passing this check also means that
        // the executor is there. The posted task holds a copy of the handler and does not refer to
        // the listener.
        if (!onState_) return;
        executor_->post([handler = onState_, event] { handler(event); });
    }

    // Binds one address; the error is left in `error`.
    std::unique_ptr<tcp::acceptor> bindOne(const std::string& text, std::uint16_t port, std::error_code& error) {
        auto address = asio::ip::make_address(text, error);
        if (error) return nullptr;
        auto acceptor = std::make_unique<tcp::acceptor>(core_->io);
        tcp::endpoint endpoint(address, port);
        acceptor->open(endpoint.protocol(), error);
        // Lets a restarted listener bind a port that still has old connections in TIME_WAIT. Each
        // step runs only if the one before succeeded, so the first failure is the one left in the
        // error.
        if (!error) acceptor->set_option(asio::socket_base::reuse_address(true), error);
        if (!error && address.is_v6()) {
            // "::" also takes IPv4 connections; "::1" is the IPv6 half of loopback only.
            acceptor->set_option(asio::ip::v6_only(!address.is_unspecified()), error);
        }
        if (!error) acceptor->bind(endpoint, error);
        if (!error) acceptor->listen(asio::socket_base::max_listen_connections, error);
        if (error) return nullptr;
        return acceptor;
    }

    void open(const TcpListenerOptions& options) {
        const auto addresses = bindAddresses(options);
        const bool allInterfaces = addresses.front() == "::";
        std::error_code error;
        // Parses a literal address and looks up no names, so a host name other than localhost is
        // reported as invalidAddress.
        asio::ip::make_address(addresses.front(), error);
        if (error) return report({TcpListenerEvent::Kind::failed, 0, TcpError::invalidAddress});
        auto first = bindOne(addresses.front(), options.port, error);
        if (!first && allInterfaces && addresses.size() > 1) {
            // No IPv6 on this machine: IPv4 alone.
            first = bindOne(addresses[1], options.port, error);
        }
        if (!first) return report({TcpListenerEvent::Kind::failed, 0, fromAsio(error)});
        const std::uint16_t port = first->local_endpoint().port();
        acceptors_.push_back(std::move(first));
        if (!allInterfaces) {
            // The IPv6 half of loopback, on the same port, where the machine has it.
            for (std::size_t i = 1; i < addresses.size(); ++i) {
                // A failure here is left out of the result: the listener is ready with the first
                // address alone.
                std::error_code ignored;
                if (auto extra = bindOne(addresses[i], port, ignored)) acceptors_.push_back(std::move(extra));
            }
        }
        port_ = port;
        // Posted before the first accept begins, so the ready event is queued ahead of any
        // connection.
        report({TcpListenerEvent::Kind::ready, port, std::nullopt});
        for (auto& acceptor : acceptors_) accept(*acceptor);
    }

    void accept(tcp::acceptor& acceptor) {
        acceptor.async_accept([this, &acceptor](const std::error_code& error, tcp::socket socket) {
            if (error) return;  // closed
            auto connection = std::make_shared<AsioConnection>(core_, std::move(socket), *executor_);
            connections_.push_back(connection);
            // Clears out connections that have since gone, so the list does not grow with every
            // client ever served. The new one survives because it is still held here.
            std::erase_if(connections_, [](const std::weak_ptr<AsioConnection>& c) { return c.expired(); });
            // Without a handler nothing else owns the connection, so it is released and its socket
            // closes.
            if (onConnection_) {
                executor_->post([handler = onConnection_, connection] { handler(connection); });
            }
            accept(acceptor);
        });
    }

    void closeAcceptors() {
        std::error_code ignored;
        for (auto& acceptor : acceptors_) acceptor->close(ignored);
        acceptors_.clear();
    }

    void closeAll(bool notify) {
        // Taken before the acceptors are cleared. A cancel before start, after a failed start or
        // after an earlier cancel therefore reports nothing.
        const bool wasListening = !acceptors_.empty();
        closeAcceptors();
        // An open connection with a read outstanding would keep run() from returning, and the join
        // in the destructor would wait on it.
        for (auto& weak : connections_)
            if (auto connection = weak.lock()) connection->close();
        connections_.clear();
        port_ = 0;
        if (notify && wasListening) report({TcpListenerEvent::Kind::cancelled, 0, std::nullopt});
    }

    std::shared_ptr<IoCore> core_;
    // The fields below are touched on the io thread only.
    bool started_ = false;
    Executor* executor_ = nullptr;
    StateHandler onState_;
    ConnectionHandler onConnection_;
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors_;
    std::vector<std::weak_ptr<AsioConnection>> connections_;
    // Atomic because port() may be called from other threads. It is 0 until the listener is bound
    // and again after it closes.
    std::atomic<std::uint16_t> port_{0};
};

}  // namespace

std::vector<std::string> TcpListener::bindAddresses(const TcpListenerOptions& options) {
    if (options.host) {
        if (*options.host == "localhost") return {"127.0.0.1", "::1"};
        if (options.host->empty() || *options.host == "0.0.0.0" || *options.host == "::") return {"::", "0.0.0.0"};
        return {*options.host};
    }
    if (options.scope == TcpListenerOptions::Scope::allInterfaces) return {"::", "0.0.0.0"};
    return {"127.0.0.1", "::1"};
}

std::unique_ptr<TcpListener> TcpListener::make() { return std::make_unique<AsioTcpListener>(); }

}  // namespace platform::services
