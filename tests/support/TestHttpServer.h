/*
 * Accepts loopback connections on one thread and serves each on a worker thread of its own, which
 * reads a request, records it, asks the handler for an action and carries that out. The threads
 * share a stop flag, which their waiting loops check at short intervals, and a mutex over the
 * recorded requests and the list of workers. stop() raises the flag and joins every thread, so no
 * handler runs after it returns.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for client tests: one request per connection, answered by
// a handler. Every wait is bounded, and stop() (or destruction) ends everything.
class TestHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        // When a header is repeated, the last value replaces the earlier ones.
        std::map<std::string, std::string> headers;  // names lower-cased
        std::string body;
    };
    // What to do with a request: `reply` is sent as is; with `stall` nothing is sent until the
    // server stops; `trickle` sends one byte of `reply` every 100 ms.
    struct Action {
        std::string reply;
        bool stall = false;
        bool trickle = false;
    };
    using Handler = std::function<Action(const Request&)>;

    explicit TestHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the port is known and the socket listens, so a client may connect as
        // soon as the constructor returns.
        thread_ = std::thread([this] { acceptLoop(); });
    }
    ~TestHttpServer() { stop(); }

    void stop() {
        // The exchange makes a second call, such as the destructor's after an explicit stop(),
        // return at once.
        if (stopping_.exchange(true)) return;
        // The accepting thread is joined first, so no worker can be added once the list is taken.
        thread_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            // Swapped out under the lock but joined outside it: a worker takes the same mutex to
            // record its request, and joining while holding it could deadlock. A handler must not
            // call stop(), as its worker would have to join itself.
            workers.swap(workers_);
        }
        for (auto& worker : workers) worker.join();
        ::close(listener_);
    }

    std::uint16_t port() const { return port_; }
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return "http://" + host + ":" + std::to_string(port_) + path;
    }
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // `extraHeaders` is inserted as given, so each header in it has to end with its own CRLF.
    static std::string response(int status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd fd{listener_, POLLIN, 0};
            // The 50 ms limit brings the loop back to the stop flag even when nobody connects.
            if (::poll(&fd, 1, 50) <= 0) continue;
            int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, connection] { serve(connection); });
        }
    }

    // Waits for readable data up to 10 s, in short steps so stop() is noticed.
    bool waitReadable(int connection) {
        // The 10 s are 200 polls of 50 ms and start afresh with each call, so a client that keeps
        // sending is not cut off. A closed connection also counts as readable; recv then returns
        // 0.
        for (int i = 0; i < 200 && !stopping_; ++i) {
            pollfd fd{connection, POLLIN, 0};
            if (::poll(&fd, 1, 50) > 0) return true;
        }
        return false;
    }

    void serve(int connection) {
        std::string data;
        char buffer[65536];
        size_t headerEnd = std::string::npos;
        while (headerEnd == std::string::npos && waitReadable(connection)) {
            ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<size_t>(n));
            // Searches everything received so far, since the blank line may be split between two
            // reads.
            headerEnd = data.find("\r\n\r\n");
        }
        // A connection that ends or goes quiet before its headers are complete is neither recorded
        // nor shown to the handler.
        if (headerEnd == std::string::npos) return closeConnection(connection);
        Request request;
        std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        request.method = requestLine.substr(0, requestLine.find(' '));
        // The target lies between the first and the last space: in "GET /a?b=1 HTTP/1.1" it starts
        // at 4 and is 10 - 3 - 1 = 6 characters long.
        request.target = requestLine.substr(request.method.size() + 1, requestLine.rfind(' ') - request.method.size() - 1);
        for (size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2; pos < head.size();) {
            size_t end = head.find("\r\n", pos);
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(pos, end - pos);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                request.headers[name] = value;
            }
            pos = end + 2;
        }
        size_t contentLength = request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
        // Part or all of the body may have arrived together with the headers; the loop below
        // fetches only the rest. If the client stops early, the handler gets the shorter body.
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < contentLength && waitReadable(connection)) {
            ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.body.append(buffer, static_cast<size_t>(n));
        }
        {
            std::lock_guard lock(mutex_);
            // Recorded before the handler runs, so a client that has its reply already finds the
            // request in requests().
            requests_.push_back(request);
        }
        // Called without the lock, and possibly from several workers at once, so a handler guards
        // any state it shares.
        Action action = handler_(request);
        if (action.stall) {
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else if (action.trickle) {
            for (size_t i = 0; i < action.reply.size() && !stopping_; ++i) {
                // MSG_NOSIGNAL turns a client that has gone away into an error here instead of a
                // SIGPIPE that would end the test program.
                if (::send(connection, action.reply.data() + i, 1, MSG_NOSIGNAL) <= 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        } else {
            ::send(connection, action.reply.data(), action.reply.size(), MSG_NOSIGNAL);
        }
        closeConnection(connection);
    }

    static void closeConnection(int connection) {
        ::shutdown(connection, SHUT_RDWR);
        ::close(connection);
    }

    Handler handler_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    // Guards workers_ and requests_; mutable so that the const requests() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<Request> requests_;
};
