#include "Skorvel/Auth/LoopbackCallbackServer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Services/TcpListener.h"
#include "Skorvel/ControlPlane/ControlPlaneURL.h"

namespace skorvel {

namespace pc = platform::concurrency;
namespace ps = platform::services;

namespace {

// A connection that sends nothing for this long is closed; it never decides the wait.
constexpr auto connectionIdleLimit = std::chrono::seconds(10);

std::string statusOnly(std::string_view statusLine) {
  return "HTTP/1.1 " + std::string(statusLine) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// The decoded path of a request target ("/callback?x" gives "/callback"); none when an escape is broken.
std::optional<std::string> decodedPath(std::string_view target) {
  return controlplane::percentDecoded(target.substr(0, target.find_first_of("?#")));
}

class Wait final : public LoopbackCallbackWait, public std::enable_shared_from_this<Wait> {
 public:
  Wait(std::shared_ptr<pc::SerialQueue> queue, std::string host, std::string expectedPath)
      : queue_(std::move(queue)), host_(std::move(host)), expectedPath_(std::move(expectedPath)) {}

  // The listener goes first (members in reverse order): its destructor closes it and waits for its
  // network thread, which may still be reporting to the queue, while the queue is alive.
  ~Wait() override = default;

  // Binds; `done` learns whether the listener is ready. Runs on the queue.
  void start(std::uint16_t port, std::function<void(std::optional<ps::TcpError>)> done) {
    listener_ = ps::TcpListener::make();
    std::weak_ptr<Wait> weak = weak_from_this();
    // The listener keeps its handler for as long as it runs: `done` is let go once it has been
    // called, since it holds the awaiting task, whose result holds this wait.
    auto pending = std::make_shared<std::function<void(std::optional<ps::TcpError>)>>(std::move(done));
    listener_->start(
        {.scope = ps::TcpListenerOptions::Scope::loopback, .host = host_, .port = port}, *queue_,
        [weak, pending](const ps::TcpListenerEvent& event) {
          if (!*pending) return;
          std::optional<ps::TcpError> failure;
          if (event.kind == ps::TcpListenerEvent::Kind::ready) {
            if (auto self = weak.lock()) self->port_ = event.port;
          } else if (event.kind == ps::TcpListenerEvent::Kind::failed) {
            failure = event.error.value_or(ps::TcpError::failed);
          } else {
            return;
          }
          const auto report = std::exchange(*pending, nullptr);
          report(failure);
        },
        [weak](std::shared_ptr<ps::TcpConnection> connection) {
          if (auto self = weak.lock()) self->accept(std::move(connection));
          else connection->cancel();
        });
  }

  std::uint16_t port() const override { return port_; }

  pc::Task<AuthResult<std::string>> result(pc::Duration timeout) override {
    auto self = shared_from_this();
    auto starter = [self, timeout](pc::Resolver<AuthResult<std::string>> resolve) {
      self->queue_->post([self, timeout, resolve] { self->await(timeout, resolve); });
    };
    co_return co_await pc::awaitCompletion<AuthResult<std::string>>(std::move(starter));
  }

  void cancel() override {
    queue_->post([self = shared_from_this()] { self->finish(std::unexpected(DesktopIdentityAuthError::callbackTimedOut)); });
  }

 private:
  void await(pc::Duration timeout, pc::Resolver<AuthResult<std::string>> resolve) {
    if (outcome_) return resolve(*outcome_);
    resolver_ = resolve;
    std::weak_ptr<Wait> weak = weak_from_this();
    timer_ = queue_->postAfter(timeout, [weak] {
      if (auto self = weak.lock()) self->finish(std::unexpected(DesktopIdentityAuthError::callbackTimedOut));
    });
  }

  // The first outcome wins; the listener stops taking connections.
  void finish(AuthResult<std::string> outcome, bool closeListener = true) {
    if (outcome_) return;
    outcome_ = std::move(outcome);
    if (timer_) queue_->cancelDelayed(timer_);
    if (closeListener && listener_) listener_->cancel();
    if (resolver_) (*resolver_)(*outcome_);
    resolver_.reset();
  }

  struct Connection {
    std::shared_ptr<ps::TcpConnection> socket;
    std::string data;
    pc::DelayedJobId idleTimer = 0;
  };

  void accept(std::shared_ptr<ps::TcpConnection> socket) {
    if (outcome_) return socket->cancel();
    auto connection = std::make_shared<Connection>(Connection{std::move(socket), {}, 0});
    std::weak_ptr<Connection> weakConnection = connection;
    connection->idleTimer = queue_->postAfter(connectionIdleLimit, [weakConnection] {
      if (auto c = weakConnection.lock()) c->socket->cancel();
    });
    receive(connection);
  }

  void receive(const std::shared_ptr<Connection>& connection) {
    std::weak_ptr<Wait> weak = weak_from_this();
    connection->socket->receive(1, LoopbackCallbackServer::maxRequestBytes + 1 - connection->data.size(),
                                [weak, connection](ps::TcpReceiveResult received) {
                                  auto self = weak.lock();
                                  if (!self) return connection->socket->cancel();
                                  self->received(connection, std::move(received));
                                });
  }

  void close(const std::shared_ptr<Connection>& connection, std::optional<std::string> answer = std::nullopt) {
    queue_->cancelDelayed(connection->idleTimer);
    if (!answer) return connection->socket->cancel();
    connection->socket->send(std::move(*answer), true, [connection](std::optional<ps::TcpError>) {});
  }

  void received(const std::shared_ptr<Connection>& connection, ps::TcpReceiveResult received) {
    connection->data += received.data;
    if (connection->data.size() > LoopbackCallbackServer::maxRequestBytes)
      return close(connection, statusOnly("400 Bad Request"));
    const auto headEnd = connection->data.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
      if (received.error || received.isComplete) return close(connection);  // nothing to judge
      return receive(connection);
    }
    handle(connection, std::string_view(connection->data).substr(0, headEnd));
  }

  void handle(const std::shared_ptr<Connection>& connection, std::string_view head) {
    const std::string_view line = head.substr(0, head.find("\r\n"));
    if (!simdjson::validate_utf8(head.data(), head.size())) return close(connection, statusOnly("400 Bad Request"));
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= line.size();) {
      const auto space = std::min(line.find(' ', start), line.size());
      if (space > start) parts.push_back(line.substr(start, space - start));
      start = space + 1;
    }
    if (parts.size() != 3 || !parts[1].starts_with('/') || !parts[2].starts_with("HTTP/"))
      return close(connection, statusOnly("400 Bad Request"));
    const auto path = decodedPath(parts[1]);
    if (!path) return close(connection, statusOnly("400 Bad Request"));
    if (*path != expectedPath_) return close(connection, statusOnly("404 Not Found"));
    if (parts[0] != "GET") return close(connection, statusOnly("405 Method Not Allowed"));
    if (outcome_) return close(connection);
    std::string url = "http://" + (host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_) + ":" +
                      std::to_string(port_) + std::string(parts[1]);
    queue_->cancelDelayed(connection->idleTimer);
    // The listener closes once the page is out, so that closing it cannot cut the page short.
    std::weak_ptr<Wait> weak = weak_from_this();
    connection->socket->send(std::string(LoopbackCallbackServer::successResponse), true,
                             [weak, connection](std::optional<ps::TcpError>) {
                               if (auto self = weak.lock(); self && self->listener_) self->listener_->cancel();
                             });
    finish(std::move(url), false);
  }

  std::shared_ptr<pc::SerialQueue> queue_;
  std::string host_, expectedPath_;
  std::unique_ptr<ps::TcpListener> listener_;
  std::uint16_t port_ = 0;
  std::optional<AuthResult<std::string>> outcome_;
  std::optional<pc::Resolver<AuthResult<std::string>>> resolver_;
  pc::DelayedJobId timer_ = 0;
};

}  // namespace

LoopbackCallbackServer::LoopbackCallbackServer()
    : queue_(std::make_shared<pc::SerialQueue>("skorvel.auth.loopback-callback")) {}

pc::Task<AuthResult<std::shared_ptr<LoopbackCallbackWait>>> LoopbackCallbackServer::listen(std::string host,
                                                                                           std::uint16_t port,
                                                                                           std::string expectedPath) {
  auto wait = std::make_shared<Wait>(queue_, std::move(host), std::move(expectedPath));
  auto queue = queue_;
  auto starter = [wait, queue, port](pc::Resolver<std::optional<ps::TcpError>> resolve) {
    queue->post([wait, port, resolve] { wait->start(port, [resolve](std::optional<ps::TcpError> e) { resolve(e); }); });
  };
  auto failure = co_await pc::awaitCompletion<std::optional<ps::TcpError>>(std::move(starter));
  if (failure) co_return std::unexpected(AuthFailure(*failure));
  co_return std::shared_ptr<LoopbackCallbackWait>(wait);
}

}  // namespace skorvel
