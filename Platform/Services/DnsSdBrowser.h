#pragma once

#include "Platform/Concurrency/Executor.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::services {

struct DnsSdEvent {
    enum class Kind {
        found,          // a service instance appeared; resolution starts by itself
        resolved,       // host name, port and TXT record are known (again, when they change)
        removed,        // the instance went away
        resolveFailed,  // resolution failed; `errorMessage` says why
        browseFailed,   // the search itself failed (no daemon, daemon gone); `errorMessage` says why
    };
    Kind kind;
    std::string name;  // service instance name
    std::string type;
    std::string domain;
    std::optional<std::string> hostName;
    std::optional<std::uint16_t> port;
    std::map<std::string, std::string> txt;  // key to raw value bytes; keys compared case-sensitively
    std::string errorMessage;
    int errorCode = 0;
};

enum class DnsSdError { invalidServiceType, alreadyBrowsing };

constexpr std::string_view description(DnsSdError error) {
    switch (error) {
        case DnsSdError::invalidServiceType: return "The service type is not valid.";
        case DnsSdError::alreadyBrowsing: return "The browser is already searching.";
    }
    return "";
}

// DNS service discovery: browses one service type in one domain and resolves every instance it
// finds. Events are delivered on the executor given to start(). Values from the network are
// bounded: at most 64 TXT entries of at most 255 bytes each are kept.
class DnsSdBrowser {
public:
    using Handler = std::function<void(const DnsSdEvent&)>;

    virtual ~DnsSdBrowser() = default;

    // `type` like "_zolva-metrics._tcp." and `domain` like "local." (trailing dots optional).
    // Failures of the search itself arrive as browseFailed events.
    virtual std::expected<void, DnsSdError> start(std::string type, std::string domain, concurrency::Executor& executor,
                                                  Handler handler) = 0;
    // No event is delivered after stop() returns (when called on the handler's executor).
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // The system's browser (the Avahi daemon).
    static std::unique_ptr<DnsSdBrowser> make();
};

}  // namespace platform::services
