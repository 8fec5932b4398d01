#pragma once

#include "Platform/Concurrency/Executor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

enum class TcpError {
    invalidAddress,
    addressInUse,
    permissionDenied,
    addressNotAvailable,
    connectionReset,
    cancelled,
    failed,
};

constexpr std::string_view description(TcpError error) {
    switch (error) {
        case TcpError::invalidAddress: return "The address to listen on is not valid.";
        case TcpError::addressInUse: return "Address already in use";
        case TcpError::permissionDenied: return "Permission denied";
        case TcpError::addressNotAvailable: return "Can't assign requested address";
        case TcpError::connectionReset: return "Connection reset by peer";
        case TcpError::cancelled: return "Operation canceled";
        case TcpError::failed: return "The network operation failed.";
    }
    return "";
}

struct TcpListenerOptions {
    enum class Scope { loopback, allInterfaces };
    Scope scope = Scope::loopback;  // loopback: 127.0.0.1 and ::1 (when the machine has IPv6)
    std::optional<std::string> host;  // an IP address to bind exactly; overrides `scope`
    std::uint16_t port = 0;           // 0: any free port
};

struct TcpListenerEvent {
    enum class Kind { ready, failed, cancelled };
    Kind kind;
    std::uint16_t port = 0;          // the bound port, once ready
    std::optional<TcpError> error;   // for failed
};

struct TcpReceiveResult {
    std::string data;                // bytes, possibly empty
    bool isComplete = false;         // the peer has finished sending
    std::optional<TcpError> error;
};

// One accepted connection. Callbacks run on the listener's executor. Operations may be issued
// from any thread; receives and sends each complete in the order issued.
class TcpConnection {
public:
    virtual ~TcpConnection() = default;

    // Delivers between `minimum` and `maximum` bytes; fewer only when the stream ended (then
    // isComplete is set) or failed.
    virtual void receive(std::size_t minimum, std::size_t maximum, std::function<void(TcpReceiveResult)> completion) = 0;

    // Writes all of `data`. With `isFinal` the connection is closed once it is written.
    virtual void send(std::string data, bool isFinal, std::function<void(std::optional<TcpError>)> completion) = 0;

    // Closes at once; pending operations complete with `cancelled`.
    virtual void cancel() = 0;

    virtual std::string remoteAddress() const = 0;
};

// A TCP listener. Becoming ready or failing is reported asynchronously through the state callback,
// as are new connections; both run on the executor given to start().
class TcpListener {
public:
    using StateHandler = std::function<void(const TcpListenerEvent&)>;
    using ConnectionHandler = std::function<void(std::shared_ptr<TcpConnection>)>;

    virtual ~TcpListener() = default;

    virtual void start(TcpListenerOptions options, concurrency::Executor& executor, StateHandler onState,
                       ConnectionHandler onConnection) = 0;
    // Stops listening and closes the connections still open; reports `cancelled`.
    virtual void cancel() = 0;
    // The bound port once ready, 0 before.
    virtual std::uint16_t port() const = 0;

    static std::unique_ptr<TcpListener> make();

    // The addresses start() binds for these options, in order (the first decides the port).
    static std::vector<std::string> bindAddresses(const TcpListenerOptions& options);
};

}  // namespace platform::services
